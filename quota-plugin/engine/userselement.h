// The list of every user's quota, one row per account.
#pragma once

#include "abstractcontainerelement.h"

class UsersElement : public AbstractContainerElement
{
    Q_OBJECT
public:
    UsersElement(Module &module, AccessPredicate predicate);
    ~UsersElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
