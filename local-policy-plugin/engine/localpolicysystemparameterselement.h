// The system lock parameters node.
#pragma once

#include <ovk/element.h>

// Declares a tree node that overrides only its cell data and its caption and leaves the rest to
// OrdinaryElement.
class LocalPolicySystemParametersElement : public OrdinaryElement
{
    Q_OBJECT
public:
    LocalPolicySystemParametersElement(Module &module, AccessPredicate predicate);
    ~LocalPolicySystemParametersElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
