// One row under the templates container: a named password expiration template.
#pragma once

#include <ovk/element.h>

class LocalPolicyPasswordExpirationTemplateElement : public OrdinaryElement
{
    Q_OBJECT
public:
    LocalPolicyPasswordExpirationTemplateElement(Module &module, AccessPredicate predicate);
    ~LocalPolicyPasswordExpirationTemplateElement() override;

    // Columns 1 to 6 show the template record: name, the four ages and the expiry date.
    QVariant data(int column, int role) const override;
    QString caption() const override;
};
