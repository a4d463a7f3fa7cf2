// The password complexity policy node.
#include "localpolicypasswordcomplexityelement.h"

#include "localpolicyicons.h"

// Sets up a tree node for the password complexity policy: its id, parent id, level and title are
// fixed here, while the icon and the caption are worked out each time they are asked for.
LocalPolicyPasswordComplexityElement::LocalPolicyPasswordComplexityElement(
    Module &module, AccessPredicate predicate)
    : OrdinaryElement(module, predicate)
{
    setId(QStringLiteral("LocalPolicyPasswordComplexity"));
    setParentId(QStringLiteral("LocalPolicyPassword"));
    setLevel(4);
    // Uses the id as the type, so setId() has to run first.
    setElementType(id());
    setTitle(tr("Complexity"));
}

LocalPolicyPasswordComplexityElement::~LocalPolicyPasswordComplexityElement() = default;

QVariant LocalPolicyPasswordComplexityElement::data(int column, int role) const
{
    // Other columns and roles go on to Element::data().
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return LocalPolicyIcons::icon(LocalPolicyIcons::Complexity);
    return Element::data(column, role);
}

QString LocalPolicyPasswordComplexityElement::caption() const
{
    return tr("Password complexity policy: pam_cracklib settings");
}
