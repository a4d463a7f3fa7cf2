// The "Quota" page attached under a local group of the console.
#pragma once

#include <ovk/element.h>

class LocalGroupQuotaElement : public SupplementElement
{
    Q_OBJECT
public:
    LocalGroupQuotaElement(Module &module, AccessPredicate predicate);
    ~LocalGroupQuotaElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
