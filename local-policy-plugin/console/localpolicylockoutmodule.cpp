// The account lockout branch under the local computer.
#include "localpolicylockoutmodule.h"

#include "localpolicyhostids.h"
#include "localpolicylockoutelementwidget.h"
#include "localpolicyrouting.h"

#include <localpolicylockoutelement.h>
#include <localpolicylockoutreadtask.h>
#include <localpolicylockoutupdatetask.h>
#include <localpolicyrecordkeys.h>

LocalPolicyLockoutModule::LocalPolicyLockoutModule(QObject *parent)
    : Module(QStringLiteral("LocalPolicyLockoutModule"), parent, false)
{
    // Places the branch under the computer module by its id, so the constant must match the id the
    // host's module uses.
    parentId = LocalPolicyHostIds::computerModule;
    level = 2;
    setData(QStringLiteral("description"), tr("Support account lockout policy"));
    // The node and its page both refer to this module and use the same access predicate, so a
    // change of who may see the branch has to be made in both calls.
    elementNodes().append(new LocalPolicyLockoutElement(*this, Module::isAdministratorHierarchy));
    insertElementWidget(
        new LocalPolicyLockoutElementWidget(*this, Module::isAdministratorHierarchy, nullptr));
    // Comes after the page has been inserted, so there is a page to connect.
    connectElementWidgets();
}

LocalPolicyLockoutModule::~LocalPolicyLockoutModule() = default;

void LocalPolicyLockoutModule::performOperation(ContextOperation *context, OperationType operation,
                                                ElementData *data, int flag)
{
    // The element is looked up from the context by the lockout type. The operation then selects
    // the read or the update task for it, and data goes into that choice only: passOn() receives
    // the task with the original context, operation and flag.
    Element *element = LocalPolicyRouting::elementOf(context, LocalPolicyElementTypes::lockout);
    AbstractTask *task
        = LocalPolicyRouting::readOrUpdate<LocalPolicyLockoutReadTask,
                                           LocalPolicyLockoutUpdateTask>(element, operation, data);
    LocalPolicyRouting::passOn(*this, task, context, operation, flag);
}
