// The page of the users quota list.
#pragma once

#include "abstractusersgroupswidget.h"

class UsersWidget : public AbstractUsersGroupsWidget
{
    Q_OBJECT
public:
    UsersWidget(const QString &elementType, Module &module, AccessPredicate predicate,
                QWidget *parent = nullptr);
    ~UsersWidget() override;
};
