// The "Notifications" node under the quota branch: the warnquota runs of cron.
#pragma once

#include <ovk/element.h>

class NotificationsElement : public OrdinaryElement
{
    Q_OBJECT
public:
    NotificationsElement(Module &module, AccessPredicate predicate);
    ~NotificationsElement() override;

    QVariant data(int column, int role) const override;
    QString caption() const override;
};
