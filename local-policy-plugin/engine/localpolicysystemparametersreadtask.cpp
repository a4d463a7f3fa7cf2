// Reads the nine system lock parameters from their state sources.
#include "localpolicysystemparametersreadtask.h"

#include "localpolicyprogrammessages.h"
#include "localpolicyrecordkeys.h"
#include "localpolicysystemlocktools.h"
#include "localpolicytaskframe.h"

#include <ovk/elementdata.h>
#include <ovk/systemroot.h>
#include <taskfinish.h>

#include <QFile>
#include <QObject>
#include <QProcessEnvironment>

namespace {

// The state programs answer in the untranslated language, whatever the console's locale.
QProcessEnvironment untranslatedEnvironment()
{
    // Starts from the console's own environment, so PATH and the rest stay as they are and only
    // the language changes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // Some programs take their message language from LANGUAGE before LC_ALL.
    environment.remove(QStringLiteral("LANGUAGE"));
    return environment;
}

} // namespace

LocalPolicySystemParametersReadTask::LocalPolicySystemParametersReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    // run() and the state readers use data() without a null check, so the record has to exist from
    // the start.
    setData(new ElementData);
    setDescription(QObject::tr("Read system parameters"));
}

LocalPolicySystemParametersReadTask::~LocalPolicySystemParametersReadTask() = default;

// Lists the keys whose switching tool is installed, in the order of tools(). It looks only for the
// tool files and does not read a state.
QStringList LocalPolicySystemParametersReadTask::availableParameters()
{
    QStringList available;
    for (const LocalPolicySystemLockTool &entry : LocalPolicySystemLockTools::tools()) {
        if (QFile::exists(SystemRoot::path(entry.tool)))
            available.append(entry.key);
    }
    return available;
}

// Gathers the parameters from four kinds of source: a parameter file, six systemd units, the ufw
// program and the mount lock file. Only an unreadable parameter file ends the task at once; the
// later sources each add a status, and these are combined at the end.
void LocalPolicySystemParametersReadTask::run()
{
    ElementData &record = *data();
    QFile parameter(SystemRoot::path(LocalPolicySystemLockTools::exLatchParameterFile));
    if (!parameter.open(QIODevice::ReadOnly))
        return TaskFinish::finish(
            *this, Failed,
            tr("Unable to open file \"%1\", error: \"%2\"")
                .arg(LocalPolicySystemLockTools::exLatchParameterFile, parameter.errorString()));
    // Trimming removes the line end, so "Y\n" counts as on; any other content counts as off.
    record.insert(SystemParameterKeys::exLatch,
                  QString::fromLocal8Bit(parameter.readAll()).trimmed() == QLatin1String("Y"));
    parameter.close();

    // One entry per program source, so a service that fails does not keep the remaining states
    // from being read.
    QList<TaskStatus> statuses;
    QStringList messages;
    const auto collect = [&statuses, &messages](TaskStatus status, const QString &message) {
        statuses.append(status);
        if (!message.isEmpty())
            messages.append(message);
    };
    // Shared by all the calls below; each reader clears it first, so no text carries over from the
    // service before.
    QString message;
    for (const LocalPolicySystemLockTool &service : LocalPolicySystemLockTools::services()) {
        const TaskStatus status = readServiceState(service.unit, service.key, message);
        collect(status, message);
    }
    const TaskStatus ufwStatus = readUfwState(message);
    collect(ufwStatus, message);

    record.insert(SystemParameterKeys::mountLock,
                  QFile::exists(SystemRoot::path(LocalPolicySystemLockTools::mountLockFile)));

    LocalPolicyTaskFrame::combineStatuses(*this, statuses, messages);
    AbstractTask::run();
}

// Runs a state program and returns its first output line and its whole error text, both trimmed.
// On failure only the message is set. It returns Failed or Done and leaves the meaning of the
// output to the caller.
TaskDescription::TaskStatus LocalPolicySystemParametersReadTask::runStateProgram(
    const QString &program, const QStringList &arguments, QString &firstLine, QString &errorText,
    QString &message)
{
    ProgramRunner runner(program, arguments);
    runner.setEnvironment(untranslatedEnvironment());
    const ProgramRunner::Result result = runner.run();
    // The exit code is not looked at: the output tells the state.
    switch (LocalPolicyProgramMessages::outcome(result)) {
    case LocalPolicyProgramMessages::NotStarted:
    case LocalPolicyProgramMessages::NotFinished:
        message = LocalPolicyProgramMessages::failureMessage(runner, result);
        return Failed;
    case LocalPolicyProgramMessages::Succeeded:
    // A non-zero exit code is a normal answer here: systemctl is-enabled prints "disabled" and
    // exits with one.
    case LocalPolicyProgramMessages::FailedWithExitCode:
        break;
    }
    // ufw status can list its rules after the state, so only the text before the first line break
    // is kept.
    firstLine
        = QString::fromLocal8Bit(result.standardOutput).section(QLatin1Char('\n'), 0, 0).trimmed();
    errorText = QString::fromLocal8Bit(result.standardError).trimmed();
    return Done;
}

TaskDescription::TaskStatus
LocalPolicySystemParametersReadTask::readServiceState(const QString &unit, const QString &key,
                                                      QString &message)
{
    message.clear();
    const QString program = LocalPolicySystemLockTools::systemctlProgram;
    const QStringList arguments{QStringLiteral("is-enabled"), unit};
    QString output;
    QString errorText;
    if (runStateProgram(program, arguments, output, errorText, message) == Failed)
        return Failed;

    // The plain answers are tested before the error text, so extra error output does not override
    // a state that was printed.
    if (output == QLatin1String("enabled")) {
        data()->insert(key, true);
    } else if (output == QLatin1String("disabled")) {
        data()->insert(key, false);
    } else if (output.startsWith(QLatin1String("unit"), Qt::CaseInsensitive)
               || errorText.startsWith(QLatin1String("Failed"), Qt::CaseInsensitive)) {
        // A unit that does not exist is a lock that is off.
        data()->insert(key, false);
        // Cleared so that a missing unit ends as Done and not with a warning.
        errorText.clear();
    } else {
        // Other answers, such as "static" or "masked", end here, and the key stays out of the
        // record.
        message = QObject::tr("Output \"%1 %2\" is not valid")
                      .arg(program, arguments.join(QLatin1Char(' ')));
        return Failed;
    }
    // The state is known and stored by now, so leftover error output only lowers the result to a
    // warning.
    if (!errorText.isEmpty()) {
        message = errorText;
        return DoneWithWarnings;
    }
    return Done;
}

// Differs from the service reader in that a missing program is no failure and unexpected output
// never counts as off.
TaskDescription::TaskStatus LocalPolicySystemParametersReadTask::readUfwState(QString &message)
{
    message.clear();
    const QString program = LocalPolicySystemLockTools::ufwProgram;
    // Without ufw the record gets no ufw key at all, which differs from a stored false.
    if (!QFile::exists(SystemRoot::path(program)))
        return Done;
    const QStringList arguments{QStringLiteral("status")};
    QString output;
    QString errorText;
    if (runStateProgram(program, arguments, output, errorText, message) == Failed)
        return Failed;

    // The whole line must match, in English, which is why the program runs in the untranslated
    // environment.
    if (output == QLatin1String("Status: active")) {
        data()->insert(SystemParameterKeys::ufwEnabled, true);
    } else if (output == QLatin1String("Status: inactive")) {
        data()->insert(SystemParameterKeys::ufwEnabled, false);
    } else {
        message
            = tr("Output \"%1 %2\" is not valid").arg(program, arguments.join(QLatin1Char(' ')));
        return Failed;
    }
    if (!errorText.isEmpty()) {
        message = errorText;
        return DoneWithWarnings;
    }
    return Done;
}
