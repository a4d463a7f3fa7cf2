// The page of the groups quota list.
#pragma once

#include "abstractusersgroupswidget.h"

class GroupsWidget : public AbstractUsersGroupsWidget
{
    Q_OBJECT
public:
    GroupsWidget(const QString &elementType, Module &module, AccessPredicate predicate,
                 QWidget *parent = nullptr);
    ~GroupsWidget() override;
};
