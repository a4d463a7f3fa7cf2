// The "Quota management" branch under the local computer, with its lists and pages.
#include "quotageneralmodule.h"

#include "generalelement.h"
#include "generalwidget.h"
#include "groupselement.h"
#include "groupswidget.h"
#include "groupwidget.h"
#include "notificationselement.h"
#include "notificationswidget.h"
#include "quotaelementtypes.h"
#include "readallgroups.h"
#include "readallusers.h"
#include "readgeneraldata.h"
#include "readnotificationsdata.h"
#include "updategeneraldata.h"
#include "updatenotificationsdata.h"
#include "userselement.h"
#include "userswidget.h"
#include "userwidget.h"

#include <ovk/element.h>

// Builds the quota branch and turns operations on its elements into tasks. The constructor creates
// the four fixed elements and the pages, then connects the pages once all are inserted. The user
// and group editors have no fixed element here, as they serve the rows of the two lists. An
// operation first goes to branchTask, then to the base class, which covers the user and group
// rows, and the branch task is handed over last.
QuotaGeneralModule::QuotaGeneralModule(QObject *parent)
    : QuotaModule(QStringLiteral("QuotaGeneralModule"), parent)
{
    parentId = QStringLiteral("LocalComputerModule");
    level = 2;
    setData(QStringLiteral("description"), tr("Support system quota"));
    setData(QStringLiteral("administrator"), Module::isAdministrator(*this));

    elementNodes().append(new GeneralElement(*this, Module::isAdministratorHierarchy));
    elementNodes().append(new NotificationsElement(*this, Module::isAdministratorHierarchy));
    elementNodes().append(new UsersElement(*this, Module::isAdministratorHierarchy));
    elementNodes().append(new GroupsElement(*this, Module::isAdministratorHierarchy));

    insertElementWidget(new GeneralWidget(*this, Module::isAdministratorHierarchy, nullptr));
    insertElementWidget(new NotificationsWidget(*this, Module::isAdministratorHierarchy, nullptr));
    insertElementWidget(new UsersWidget(QuotaElementTypes::users(), *this,
                                        Module::isAdministratorHierarchy, nullptr));
    insertElementWidget(new GroupsWidget(QuotaElementTypes::groups(), *this,
                                         Module::isAdministratorHierarchy, nullptr));
    insertElementWidget(new UserWidget(*this, Module::isAdministratorHierarchy, nullptr));
    insertElementWidget(new GroupWidget(*this, Module::isAdministratorHierarchy, nullptr));
    connectElementWidgets();
}

QuotaGeneralModule::~QuotaGeneralModule() = default;

void QuotaGeneralModule::performOperation(ContextOperation *context, OperationType operation,
                                          ElementData *data, int flag)
{
    // The task is built from the element and data before the base class runs, but performed only
    // after the call has gone along the chain. branchTask and accountTask test different element
    // types, so one operation yields at most one task.
    AbstractTask *task = branchTask(contextElement(context), operation, data);
    QuotaModule::performOperation(context, operation, data, flag);
    handOver(task);
}

// Chooses by element type first, then by operation. Settings pages have a read and an update task,
// while the lists only load their children; for example, a ReadOperation on the users list gives
// nullptr and starts nothing here. Only update tasks receive the data.
AbstractTask *QuotaGeneralModule::branchTask(Element *element, OperationType operation,
                                             ElementData *data)
{
    if (!element)
        return nullptr;
    const QString type = element->elementType();
    if (type == QuotaElementTypes::general()) {
        if (operation == ReadOperation)
            return new ReadGeneralData(element);
        if (operation == UpdateOperation)
            return new UpdateGeneralData(element, data);
    } else if (type == QuotaElementTypes::notifications()) {
        if (operation == ReadOperation)
            return new ReadNotificationsData(element);
        if (operation == UpdateOperation)
            return new UpdateNotificationsData(element, data);
    } else if (type == QuotaElementTypes::users()) {
        if (operation == ReadChildrenOperation)
            return new ReadAllUsers(element);
    } else if (type == QuotaElementTypes::groups()) {
        if (operation == ReadChildrenOperation)
            return new ReadAllGroups(element);
    }
    return nullptr;
}
