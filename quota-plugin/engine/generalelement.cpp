// The "Quota management" branch under the local computer.
#include "generalelement.h"

#include <QIcon>

// Places a node with a fixed id under the parent id "LocalComputer" and supplies its icon and
// caption. data answers the icon roles of column 0 and leaves other requests to Element.
GeneralElement::GeneralElement(Module &module, AccessPredicate predicate)
    : OrdinaryElement(module, predicate)
{
    setElementType(QStringLiteral("QuotaGeneralElement"));
    setId(QStringLiteral("QuotaGeneralElement"));
    setParentId(QStringLiteral("LocalComputer"));
    setLevel(2);
    setTitle(tr("Quota management"));
}

GeneralElement::~GeneralElement() = default;

QVariant GeneralElement::data(int column, int role) const
{
    // Static, so the theme lookup runs on the first call and later calls share its result.
    static const QIcon icon = QIcon::fromTheme(QStringLiteral("drive-harddisk"));
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return icon;
    return Element::data(column, role);
}

QString GeneralElement::caption() const
{
    return tr("General quota management settings");
}
