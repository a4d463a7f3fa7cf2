// The page of the groups quota list.
#include "groupswidget.h"

// Gives the shared list page its groups title, number and warning text; loading, filters and rows
// are left to the base class.
GroupsWidget::GroupsWidget(const QString &elementType, Module &module, AccessPredicate predicate,
                           QWidget *parent)
    : AbstractUsersGroupsWidget(elementType, module, predicate, parent)
{
    setWindowTitle(tr("Groups"));
    widgetNumber = 600;
    setWarningText(tr("*To display all information enable quotas for groups on this device"));
}

GroupsWidget::~GroupsWidget() = default;
