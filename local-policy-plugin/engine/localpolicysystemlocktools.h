// The system lock tool table: for each parameter its switching tool and where its state is read.
#pragma once

#include <QList>
#include <QString>

struct LocalPolicySystemLockTool
{
    QString key;
    // The tool under /usr/sbin that takes "enable" or "disable".
    QString tool;
    // The systemd unit whose enablement is the state; empty for the other state sources.
    QString unit;
};

namespace LocalPolicySystemLockTools {

extern const QString exLatchParameterFile;
extern const QString systemctlProgram;
extern const QString ufwProgram;
// The polkit local authority file whose existence means that mounting media is locked.
extern const QString mountLockFile;

// Every parameter in the order the tools are run and offered.
const QList<LocalPolicySystemLockTool> &tools();
// The six lock services in the order their states are read.
const QList<LocalPolicySystemLockTool> &services();
// The tool of a parameter key, or an empty text.
QString toolFor(const QString &key);

} // namespace LocalPolicySystemLockTools
