// The account lockout policy node.
#pragma once

#include <ovk/element.h>

// A tree node with a fixed place in the policy tree, which supplies its own icon and caption.
class LocalPolicyLockoutElement : public OrdinaryElement
{
    Q_OBJECT
public:
    LocalPolicyLockoutElement(Module &module, AccessPredicate predicate);
    ~LocalPolicyLockoutElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
