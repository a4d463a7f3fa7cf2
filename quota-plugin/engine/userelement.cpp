// A row of the users list: one user's quota.
#include "userelement.h"

#include "userdata.h"

#include <QIcon>

// Shows one user's quota record as a table row: column 0 carries the icon, column 1 the name, and
// other requests go to the base class.
UserElement::UserElement(Module &module, AccessPredicate predicate, ElementData *record)
    : AbstractElement(module, predicate, record)
{
    setElementType(QStringLiteral("QuotaUserElement"));
}

UserElement::~UserElement() = default;

QVariant UserElement::data(int column, int role) const
{
    static const QIcon icon = QIcon::fromTheme(QStringLiteral("ovk-user"));
    const AbstractElementData *record = fittingRecord();
    if (!record)
        return QVariant();
    if (column == 1 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return record->name;
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return icon;
    return AbstractElement::data(column, role);
}

QString UserElement::caption() const
{
    return tr("User quota settings: %1").arg(title());
}

bool UserElement::fitsRecord(const AbstractElementData &record) const
{
    return dynamic_cast<const UserData *>(&record) != nullptr;
}
