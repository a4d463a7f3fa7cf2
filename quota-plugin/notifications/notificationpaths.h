// Logical paths of the warnquota schedule and configuration files.
#pragma once

#include <QString>
#include <QStringList>

extern const QString cronFilePath;
extern const QString warnquotaConfFilePath;
extern const QString quotaTabFilePath;
extern const QString quotaGrpAdminsFilePath;
// warnquota.conf, quotatab, quotagrpadmins, in this order.
extern const QStringList defaultNotificationFiles;
