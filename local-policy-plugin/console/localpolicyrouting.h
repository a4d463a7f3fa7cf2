// The steps every policy module takes to route an operation to its task.
#pragma once

#include <ovk/codes.h>

class AbstractTask;
class ContextOperation;
class Element;
class ElementData;
class Module;
class QString;

namespace LocalPolicyRouting {

// The element of an element context when it has the type; otherwise null.
Element *elementOf(ContextOperation *context, const QString &elementType);

// The read task for operation 32, the update task (taking the record) for 64, otherwise null.
template<class ReadTask, class UpdateTask>
AbstractTask *readOrUpdate(Element *element, OperationType operation, ElementData *data)
{
    if (!element)
        return nullptr;
    if (operation == ReadOperation)
        return new ReadTask(element);
    if (operation == UpdateOperation)
        return new UpdateTask(element, data);
    return nullptr;
}

// Reads the templates container's rows again while it has rows to fetch or the module is
// paranoid; the read is nested (flag 1), so it never refreshes again.
void refreshTemplates(const Module &module, Element *container);

// Passes the operation to the framework's base without the record, then hands the task over.
void passOn(Module &module, AbstractTask *task, ContextOperation *context, OperationType operation,
            int flag);

} // namespace LocalPolicyRouting
