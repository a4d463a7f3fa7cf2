// The "Notifications" node under the quota branch: the warnquota runs of cron.
#include "notificationselement.h"

#include <QIcon>

NotificationsElement::NotificationsElement(Module &module, AccessPredicate predicate)
    : OrdinaryElement(module, predicate)
{
    setElementType(QStringLiteral("QuotaNotificationsElement"));
    setId(QStringLiteral("QuotaNotificationsElement"));
    setParentId(QStringLiteral("QuotaGeneralElement"));
    setLevel(3);
    setTitle(tr("Notifications"));
}

NotificationsElement::~NotificationsElement() = default;

QVariant NotificationsElement::data(int column, int role) const
{
    // Made on first use: a theme icon needs the application object.
    static const QIcon notificationsIcon = QIcon::fromTheme(QStringLiteral("mail-mark-important"));
    if (column == 0 && (role == Qt::DecorationRole || role == ElementIconRole))
        return notificationsIcon;
    return Element::data(column, role);
}

QString NotificationsElement::caption() const
{
    return tr("Notifications settings");
}
