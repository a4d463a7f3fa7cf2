// The password policy node that groups the password elements.
#include "localpolicypasswordelement.h"

#include "localpolicyicons.h"

// Builds a fixed tree node at level 3 under LocalPolicyAccount; the expiration node names this
// node's id as its parent. Only the column 0 icon and the caption are supplied here, and other
// data requests go to Element.
LocalPolicyPasswordElement::LocalPolicyPasswordElement(Module &module, AccessPredicate predicate)
    : Element(module, predicate)
{
    setId(QStringLiteral("LocalPolicyPassword"));
    setParentId(QStringLiteral("LocalPolicyAccount"));
    setLevel(3);
    // Reads the id back, so setId() has to run first.
    setElementType(id());
    setTitle(tr("Password policy"));
}

LocalPolicyPasswordElement::~LocalPolicyPasswordElement() = default;

QVariant LocalPolicyPasswordElement::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return LocalPolicyIcons::icon(LocalPolicyIcons::PasswordPolicies);
    return Element::data(column, role);
}

QString LocalPolicyPasswordElement::caption() const
{
    return tr("Password policy");
}
