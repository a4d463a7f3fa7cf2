// The default password expiration policy node.
#include "localpolicypasswordexpirationelement.h"

#include "localpolicyicons.h"

// Builds the level 4 node that hangs under LocalPolicyPassword and stands for the default
// expiration settings. It holds no policy values itself: it supplies an icon and a caption, and
// passes other data requests to the base.
LocalPolicyPasswordExpirationElement::LocalPolicyPasswordExpirationElement(
    Module &module, AccessPredicate predicate)
    : OrdinaryElement(module, predicate)
{
    setId(QStringLiteral("LocalPolicyPasswordExpiration"));
    setParentId(QStringLiteral("LocalPolicyPassword"));
    setLevel(4);
    // Type and id are the same string, so this must follow setId().
    setElementType(id());
    setTitle(tr("Expiration"));
}

LocalPolicyPasswordExpirationElement::~LocalPolicyPasswordExpirationElement() = default;

QVariant LocalPolicyPasswordExpirationElement::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return LocalPolicyIcons::icon(LocalPolicyIcons::Expiration);
    return Element::data(column, role);
}

QString LocalPolicyPasswordExpirationElement::caption() const
{
    return tr("Password expiration policy: passwd settings");
}
