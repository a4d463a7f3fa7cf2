// The password policy node that groups the password elements.
#pragma once

#include <ovk/element.h>

class LocalPolicyPasswordElement : public Element
{
    Q_OBJECT
public:
    LocalPolicyPasswordElement(Module &module, AccessPredicate predicate);
    ~LocalPolicyPasswordElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
