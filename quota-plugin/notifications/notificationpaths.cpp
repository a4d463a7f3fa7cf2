// Logical paths of the warnquota schedule and configuration files.
#include "notificationpaths.h"

// Defines the paths as constants whose extern declarations in the header make them visible to
// other sources.
const QString cronFilePath = QStringLiteral("/etc/cron.d/warnquota");
const QString warnquotaConfFilePath = QStringLiteral("/etc/warnquota.conf");
const QString quotaTabFilePath = QStringLiteral("/etc/quotatab");
const QString quotaGrpAdminsFilePath = QStringLiteral("/etc/quotagrpadmins");
// The paths are spelled out again, so a change above must be repeated here.
const QStringList defaultNotificationFiles
    = {QStringLiteral("/etc/warnquota.conf"), QStringLiteral("/etc/quotatab"),
       QStringLiteral("/etc/quotagrpadmins")};
