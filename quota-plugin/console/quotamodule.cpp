// Base of the quota plugin's modules: routes the user and group quota operations to tasks.
#include "quotamodule.h"

#include "quotaelementtypes.h"
#include "readgroupdata.h"
#include "readuserdata.h"
#include "updategroupdata.h"
#include "updateuserdata.h"

#include <ovk/contextoperation.h>
#include <ovk/element.h>
#include <ovk/taskobserver.h>

// Turns reads and updates of user and group quotas into tasks, and attaches or removes the quota
// elements under the console's accounts. Each operation builds its task first, passes through
// Module and then hands the task to the observer. Derived modules add their own routing around
// performOperation and call it for the rest.
QuotaModule::QuotaModule(const QString &id, QObject *parent)
    : Module(id, parent, false)
{}

QuotaModule::~QuotaModule() = default;

void QuotaModule::performOperation(ContextOperation *context, OperationType operation,
                                   ElementData *data, int flag)
{
    AbstractTask *task = accountTask(contextElement(context), operation, data);
    // The chain gets nullptr in place of the data, which goes to the update task alone.
    Module::performOperation(context, operation, nullptr, flag);
    handOver(task);
}

Element *QuotaModule::contextElement(ContextOperation *context)
{
    // The type is checked first because a context can also stand for a page, which has no element
    // to route by.
    if (!context || context->contextType() != ContextOperation::ElementContextType)
        return nullptr;
    return context->elementContext();
}

void QuotaModule::handOver(AbstractTask *task)
{
    if (task)
        TaskObserver::instance(nullptr)->performTask(task);
}

// List rows and supplements share the same tasks, so a quota is read and written alike from either
// place.
AbstractTask *QuotaModule::accountTask(Element *element, OperationType operation, ElementData *data)
{
    if (!element)
        return nullptr;
    const QString type = element->elementType();
    if (type == QuotaElementTypes::userRow() || type == QuotaElementTypes::userSupplement()) {
        if (operation == ReadOperation)
            return new ReadUserData(element);
        if (operation == UpdateOperation)
            return new UpdateUserData(element, data);
    } else if (type == QuotaElementTypes::groupRow()
               || type == QuotaElementTypes::groupSupplement()) {
        if (operation == ReadOperation)
            return new ReadGroupData(element);
        if (operation == UpdateOperation)
            return new UpdateGroupData(element, data);
    }
    return nullptr;
}

bool QuotaModule::attachOrRemoveSupplement(Element *element, OperationType operation,
                                           const QString &hostType, const QString &supplementType,
                                           SupplementFactory makeSupplement)
{
    if (!element)
        return false;
    if (operation == AttachSupplementOperation && element->elementType() == hostType) {
        // Every request attaches one more; the host asks once per account element.
        Element *supplement = makeSupplement(*this);
        // The account name, which the user and group tasks read.
        supplement->setTitle(element->title());
        // Appended only after the title is set, so the supplement has its account name when it
        // joins the tree.
        element->append(supplement);
        return false;
    }
    if (operation == RemoveSupplementOperation && element->elementType() == supplementType) {
        // The caller's element pointer is dangling from here on, which is what the true result
        // warns of.
        delete element;
        return true;
    }
    return false;
}
