// The "Quota" page attached under a local group of the console.
#include "localgroupquotaelement.h"

#include <QIcon>

// Presents the quota page of a group as a node labelled "Quota" with a disk icon, both in column
// 0. Its caption inserts title() into the group wording.
LocalGroupQuotaElement::LocalGroupQuotaElement(Module &module, AccessPredicate predicate)
    : SupplementElement(module, predicate)
{
    setElementType(QStringLiteral("LocalGroupQuotaElement"));
}

LocalGroupQuotaElement::~LocalGroupQuotaElement() = default;

QVariant LocalGroupQuotaElement::data(int column, int role) const
{
    static const QIcon icon = QIcon::fromTheme(QStringLiteral("drive-harddisk"));
    if (column == 0) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return tr("Quota");
        if (role == Qt::DecorationRole || role == ElementIconRole)
            return icon;
    }
    // Reached by the other columns and also by column 0 for roles not handled above.
    return Element::data(column, role);
}

QString LocalGroupQuotaElement::caption() const
{
    return tr("Group quota settings: %1").arg(title());
}
