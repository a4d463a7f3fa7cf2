// A row of the groups list: one group's quota.
#pragma once

#include "abstractelement.h"

class GroupQElement : public AbstractElement
{
    Q_OBJECT
public:
    GroupQElement(Module &module, AccessPredicate predicate, ElementData *record);
    ~GroupQElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;

protected:
    bool fitsRecord(const AbstractElementData &record) const override;
};
