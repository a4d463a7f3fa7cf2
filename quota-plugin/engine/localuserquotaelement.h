// The "Quota" page attached under a local user of the console.
#pragma once

#include <ovk/element.h>

class LocalUserQuotaElement : public SupplementElement
{
    Q_OBJECT
public:
    LocalUserQuotaElement(Module &module, AccessPredicate predicate);
    ~LocalUserQuotaElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
