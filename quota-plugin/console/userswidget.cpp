// The page of the users quota list.
#include "userswidget.h"

UsersWidget::UsersWidget(const QString &elementType, Module &module, AccessPredicate predicate,
                         QWidget *parent)
    : AbstractUsersGroupsWidget(elementType, module, predicate, parent)
{
    setWindowTitle(tr("Users"));
    widgetNumber = 900;
    setWarningText(tr("*To display all information enable quotas for users on this device"));
}

UsersWidget::~UsersWidget() = default;
