// The system lock parameters node.
#include "localpolicysystemparameterselement.h"

#include "localpolicyicons.h"

// Describes the system parameters node to the console: the constructor gives it its id, its parent
// "LocalSecurity", level 3 and its title, and data() adds the icon. Nothing here reads or changes
// the locks themselves.
LocalPolicySystemParametersElement::LocalPolicySystemParametersElement(Module &module,
                                                                       AccessPredicate predicate)
    : OrdinaryElement(module, predicate)
{
    setId(QStringLiteral("LocalPolicySystemParameters"));
    setParentId(QStringLiteral("LocalSecurity"));
    setLevel(3);
    // Takes the id set above as the element type, so it has to follow setId().
    setElementType(id());
    setTitle(tr("System parameters"));
}

LocalPolicySystemParametersElement::~LocalPolicySystemParametersElement() = default;

QVariant LocalPolicySystemParametersElement::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return LocalPolicyIcons::icon(LocalPolicyIcons::Mavel);
    // Everything except the icon of column 0 comes from the base element.
    return Element::data(column, role);
}

QString LocalPolicySystemParametersElement::caption() const
{
    return tr("System parameters");
}
