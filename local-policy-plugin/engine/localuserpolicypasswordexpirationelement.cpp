// The password expiration page attached under each local user of the console.
#include "localuserpolicypasswordexpirationelement.h"

#include "localpolicyicons.h"

LocalUserPolicyPasswordExpirationElement::LocalUserPolicyPasswordExpirationElement(
    Module &module, AccessPredicate predicate)
    : SupplementElement(module, predicate)
{
    // The misspelling is the type string the console knows.
    setElementType(QStringLiteral("LocalUserPolicyPasswordExpiaration"));
}

LocalUserPolicyPasswordExpirationElement::~LocalUserPolicyPasswordExpirationElement() = default;

QVariant LocalUserPolicyPasswordExpirationElement::data(int column, int role) const
{
    if (column == 0) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return tr("User password policy");
        if (role == Qt::DecorationRole || role == ElementIconRole)
            return LocalPolicyIcons::icon(LocalPolicyIcons::ExpirationUser);
    }
    return Element::data(column, role);
}

QString LocalUserPolicyPasswordExpirationElement::caption() const
{
    return tr("User password expiration policy: %1").arg(title());
}
