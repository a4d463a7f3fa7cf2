// The steps every policy module takes to route an operation to its task.
#include "localpolicyrouting.h"

#include <ovk/element.h>
#include <ovk/module.h>
#include <ovk/taskobserver.h>

namespace LocalPolicyRouting {

// Holds the routing steps shared by the policy modules: finding the element of a context,
// refreshing the templates and passing an operation on. They keep no state, and what they need
// comes in as arguments.
Element *elementOf(ContextOperation *context, const QString &elementType)
{
    if (!context || context->contextType() != ContextOperation::ElementContextType)
        return nullptr;
    Element *element = context->elementContext();
    return element && element->elementType() == elementType ? element : nullptr;
}

void refreshTemplates(const Module &module, Element *container)
{
    // Rows that are already complete are not read again unless the module is paranoid.
    if (container && (container->canFetchMore() || module.isParanoid()))
        container->performOperation(ReadChildrenOperation, nullptr, 1);
}

void passOn(Module &module, AbstractTask *task, ContextOperation *context, OperationType operation,
            int flag)
{
    // The qualified name bypasses virtual dispatch. A plain call would enter the module's own
    // override, which calls passOn, and recurse without end.
    module.Module::performOperation(context, operation, nullptr, flag);
    if (task)
        TaskObserver::instance(nullptr)->performTask(task);
}

} // namespace LocalPolicyRouting
