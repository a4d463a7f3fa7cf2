// The list of every group's quota, one row per account.
#include "groupselement.h"

#include <QIcon>

// Gives the groups container its fixed id, title, icon and caption. Rows are not created here;
// data answers the icon roles of column 0.
GroupsElement::GroupsElement(Module &module, AccessPredicate predicate)
    : AbstractContainerElement(module, predicate)
{
    setElementType(QStringLiteral("QuotaGroupsElement"));
    setId(QStringLiteral("QuotaGroupsElement"));
    setTitle(tr("Groups"));
}

GroupsElement::~GroupsElement() = default;

QVariant GroupsElement::data(int column, int role) const
{
    static const QIcon icon = QIcon::fromTheme(QStringLiteral("ovk-user-groups"));
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return icon;
    // The qualified call goes straight to Element, past any override in AbstractContainerElement.
    return Element::data(column, role);
}

QString GroupsElement::caption() const
{
    return tr("Groups quota management");
}
