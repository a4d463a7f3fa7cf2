// The password complexity policy node.
#pragma once

#include <ovk/element.h>

// A tree node with a fixed place under the password policy, which supplies its own icon and
// caption.
class LocalPolicyPasswordComplexityElement : public OrdinaryElement
{
    Q_OBJECT
public:
    LocalPolicyPasswordComplexityElement(Module &module, AccessPredicate predicate);
    ~LocalPolicyPasswordComplexityElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
