// Switches the installed system locks with their tools.
#include "localpolicysystemparametersupdatetask.h"

#include "localpolicyprogrammessages.h"
#include "localpolicysystemlocktools.h"
#include "localpolicytaskframe.h"

#include <ovk/elementdata.h>
#include <ovk/systemroot.h>

#include <QFile>
#include <QObject>

// Walks the tool table and, for each key the record holds, runs the matching tool with "enable" or
// "disable". Each call of applyLockTool() gives a status and perhaps a text, and run() merges them
// into the task's result at the end. A failed tool does not stop the ones after it, so some locks
// may have changed even when the task reports Failed.
LocalPolicySystemParametersUpdateTask::LocalPolicySystemParametersUpdateTask(Element *element,
                                                                             ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update system parameters"));
}

LocalPolicySystemParametersUpdateTask::~LocalPolicySystemParametersUpdateTask() = default;

void LocalPolicySystemParametersUpdateTask::run()
{
    QList<TaskStatus> statuses;
    QStringList messages;
    QString message;
    for (const LocalPolicySystemLockTool &entry : LocalPolicySystemLockTools::tools()) {
        if (!data() || !data()->contains(entry.key))
            continue;
        statuses.append(applyLockTool(entry.tool, entry.key, message));
        if (!message.isEmpty())
            messages.append(message);
    }
    LocalPolicyTaskFrame::combineStatuses(*this, statuses, messages);
    AbstractTask::run();
}

TaskDescription::TaskStatus
LocalPolicySystemParametersUpdateTask::applyLockTool(const QString &tool, const QString &key,
                                                     QString &message)
{
    message.clear();
    if (!QFile::exists(SystemRoot::path(tool)))
        return Done;
    const bool on = data() && data()->value(key, false).toBool();
    const ProgramRunner runner(tool, {on ? QStringLiteral("enable") : QStringLiteral("disable")});
    const ProgramRunner::Result result = runner.run();
    if (!result.succeeded()) {
        message = LocalPolicyProgramMessages::failureMessage(runner, result);
        return Failed;
    }
    const QString warning = QString::fromLocal8Bit(result.standardError).trimmed();
    if (!warning.isEmpty()) {
        message = warning;
        return DoneWithWarnings;
    }
    return Done;
}
