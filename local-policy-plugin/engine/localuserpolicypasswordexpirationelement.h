// The password expiration page attached under each local user of the console.
#pragma once

#include <ovk/element.h>

class LocalUserPolicyPasswordExpirationElement : public SupplementElement
{
    Q_OBJECT
public:
    LocalUserPolicyPasswordExpirationElement(Module &module, AccessPredicate predicate);
    ~LocalUserPolicyPasswordExpirationElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
