// The system lock tool table: for each parameter its switching tool and where its state is read.
#include "localpolicysystemlocktools.h"

#include "localpolicyrecordkeys.h"

namespace LocalPolicySystemLockTools {

// Holds the fixed paths of the state sources and two tables that link a parameter key to its
// switching tool and, for a service, its systemd unit. tools() covers all parameters and drives
// switching, and services() covers only those whose state is a unit's enablement. Both tables are
// built on the first call and handed out by reference, so callers share one copy. toolFor()
// searches the first table.
const QString exLatchParameterFile = QStringLiteral("/sys/module/exlatch/parameters/enabled");
const QString systemctlProgram = QStringLiteral("/bin/systemctl");
const QString ufwProgram = QStringLiteral("/usr/sbin/ufw");
const QString mountLockFile
    = QStringLiteral("/etc/polkit-1/localauthority/10-vendor.d/quilo-mount-lock.pkla");

namespace {

// Tool and unit share one name: "quilo-ptrace-lock" gives the tool /usr/sbin/quilo-ptrace-lock and
// the unit quilo-ptrace-lock.
LocalPolicySystemLockTool service(const QString &key, const QString &name)
{
    return {key, QStringLiteral("/usr/sbin/") + name, name};
}

} // namespace

const QList<LocalPolicySystemLockTool> &tools()
{
    // The three entries with an empty unit have no service to ask; the read task gets their states
    // from a module parameter, from ufw and from the polkit file.
    static const QList<LocalPolicySystemLockTool> table{
        {SystemParameterKeys::exLatch, QStringLiteral("/usr/sbin/quilo-exlatch-lock"), QString()},
        service(SystemParameterKeys::macrosLock, QStringLiteral("quilo-macros-lock")),
        service(SystemParameterKeys::ptraceLock, QStringLiteral("quilo-ptrace-lock")),
        service(SystemParameterKeys::dorskLock, QStringLiteral("quilo-dorsk-lock")),
        service(SystemParameterKeys::ulimitsLock, QStringLiteral("quilo-ulimits-control")),
        service(SystemParameterKeys::chattrLock, QStringLiteral("quilo-commands-lock")),
        service(SystemParameterKeys::shutdownLock, QStringLiteral("quilo-shutdown-lock")),
        {SystemParameterKeys::ufwEnabled, QStringLiteral("/usr/sbin/quilo-ufw-control"), QString()},
        {SystemParameterKeys::mountLock, QStringLiteral("/usr/sbin/quilo-mount-lock"), QString()}};
    return table;
}

// Repeats the service entries of tools(). A new lock service has to go into both tables, or it
// would be switched without its state being read.
const QList<LocalPolicySystemLockTool> &services()
{
    // The states are read with shutdown before chattr, unlike the order of the tools.
    static const QList<LocalPolicySystemLockTool> table{
        service(SystemParameterKeys::macrosLock, QStringLiteral("quilo-macros-lock")),
        service(SystemParameterKeys::ptraceLock, QStringLiteral("quilo-ptrace-lock")),
        service(SystemParameterKeys::dorskLock, QStringLiteral("quilo-dorsk-lock")),
        service(SystemParameterKeys::ulimitsLock, QStringLiteral("quilo-ulimits-control")),
        service(SystemParameterKeys::shutdownLock, QStringLiteral("quilo-shutdown-lock")),
        service(SystemParameterKeys::chattrLock, QStringLiteral("quilo-commands-lock"))};
    return table;
}

QString toolFor(const QString &key)
{
    for (const LocalPolicySystemLockTool &entry : tools()) {
        if (entry.key == key)
            return entry.tool;
    }
    return QString();
}

} // namespace LocalPolicySystemLockTools
