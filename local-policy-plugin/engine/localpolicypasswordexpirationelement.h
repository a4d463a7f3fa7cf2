// The default password expiration policy node.
#pragma once

#include <ovk/element.h>

// Declares the tree node for the default expiration settings, which overrides only its icon and
// caption and stores no values.
class LocalPolicyPasswordExpirationElement : public OrdinaryElement
{
    Q_OBJECT
public:
    LocalPolicyPasswordExpirationElement(Module &module, AccessPredicate predicate);
    ~LocalPolicyPasswordExpirationElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
