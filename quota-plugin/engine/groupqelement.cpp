// A row of the groups list: one group's quota.
#include "groupqelement.h"

#include "groupdata.h"

#include <QIcon>

// Shows one group's quota by answering the name and icon cells itself and leaving the other cells
// to AbstractElement. Without a fitting record, data() returns an empty value for every cell.
GroupQElement::GroupQElement(Module &module, AccessPredicate predicate, ElementData *record)
    : AbstractElement(module, predicate, record)
{
    setElementType(QStringLiteral("QuotaGroupElement"));
}

GroupQElement::~GroupQElement() = default;

QVariant GroupQElement::data(int column, int role) const
{
    // Static, so the theme lookup happens once for all rows.
    static const QIcon icon = QIcon::fromTheme(QStringLiteral("ovk-user-group"));
    const AbstractElementData *record = fittingRecord();
    if (!record)
        return QVariant();
    if (column == 1 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return record->name;
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return icon;
    return AbstractElement::data(column, role);
}

QString GroupQElement::caption() const
{
    return tr("Group quota settings: %1").arg(title());
}

// Accepts GroupData and types derived from it.
bool GroupQElement::fitsRecord(const AbstractElementData &record) const
{
    return dynamic_cast<const GroupData *>(&record) != nullptr;
}
