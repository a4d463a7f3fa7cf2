// The account lockout policy node.
#include "localpolicylockoutelement.h"

#include "localpolicyicons.h"

// Sets up a tree node for the lockout policy: its id, parent id, level and title are fixed here,
// while the icon and the caption are worked out each time they are asked for.
LocalPolicyLockoutElement::LocalPolicyLockoutElement(Module &module, AccessPredicate predicate)
    : OrdinaryElement(module, predicate)
{
    setId(QStringLiteral("LocalPolicyLockout"));
    setParentId(QStringLiteral("LocalPolicyAccount"));
    setLevel(3);
    // Reads the id back, so it must come after setId().
    setElementType(id());
    setTitle(tr("Lockout"));
}

LocalPolicyLockoutElement::~LocalPolicyLockoutElement() = default;

QVariant LocalPolicyLockoutElement::data(int column, int role) const
{
    // Both icon roles share one icon, in column 0 only.
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return LocalPolicyIcons::icon(LocalPolicyIcons::BlockUsers);
    return Element::data(column, role);
}

QString LocalPolicyLockoutElement::caption() const
{
    return tr("Lockout account policy: pam_tally settings");
}
