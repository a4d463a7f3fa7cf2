// The list of every user's quota, one row per account.
#include "userselement.h"

#include <QIcon>

// Describes the container row above the user rows: a fixed type, id and title, plus an icon in
// column 0.
UsersElement::UsersElement(Module &module, AccessPredicate predicate)
    : AbstractContainerElement(module, predicate)
{
    setElementType(QStringLiteral("QuotaUsersElement"));
    setId(QStringLiteral("QuotaUsersElement"));
    setTitle(tr("Users"));
}

UsersElement::~UsersElement() = default;

QVariant UsersElement::data(int column, int role) const
{
    static const QIcon icon = QIcon::fromTheme(QStringLiteral("ovk-users"));
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return icon;
    // Names Element rather than the direct base, so a data() override in AbstractContainerElement
    // would not run.
    return Element::data(column, role);
}

QString UsersElement::caption() const
{
    return tr("Users quota management");
}
