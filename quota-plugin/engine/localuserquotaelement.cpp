// The "Quota" page attached under a local user of the console.
#include "localuserquotaelement.h"

#include <QIcon>

// Presents the quota page of a user as a node labelled "Quota" with a disk icon, both in column 0.
// Its caption inserts title() into the user wording.
LocalUserQuotaElement::LocalUserQuotaElement(Module &module, AccessPredicate predicate)
    : SupplementElement(module, predicate)
{
    setElementType(QStringLiteral("LocalUserQuotaElement"));
}

LocalUserQuotaElement::~LocalUserQuotaElement() = default;

QVariant LocalUserQuotaElement::data(int column, int role) const
{
    // Created on the first call of data and shared by all objects of this class.
    static const QIcon icon = QIcon::fromTheme(QStringLiteral("drive-harddisk"));
    if (column == 0) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return tr("Quota");
        if (role == Qt::DecorationRole || role == ElementIconRole)
            return icon;
    }
    return Element::data(column, role);
}

QString LocalUserQuotaElement::caption() const
{
    return tr("User quota settings: %1").arg(title());
}
