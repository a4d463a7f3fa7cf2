// A row of the users list: one user's quota.
#pragma once

#include "abstractelement.h"

class UserElement : public AbstractElement
{
    Q_OBJECT
public:
    UserElement(Module &module, AccessPredicate predicate, ElementData *record);
    ~UserElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;

protected:
    bool fitsRecord(const AbstractElementData &record) const override;
};
