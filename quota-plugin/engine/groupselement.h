// The list of every group's quota, one row per account.
#pragma once

#include "abstractcontainerelement.h"

class GroupsElement : public AbstractContainerElement
{
    Q_OBJECT
public:
    GroupsElement(Module &module, AccessPredicate predicate);
    ~GroupsElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
