// Asks the window manager tool to reboot the computer, on behalf of the desktop user.
#include "rebootrequest.h"

#include <QMessageBox>
#include <QRegularExpression>

QString RebootRequest::tool()
{
    return QStringLiteral("/usr/bin/vorn-wmfunc");
}

QStringList RebootRequest::toolArguments()
{
    return {QStringLiteral("VORNWM_REBOOT")};
}

// The tool runs as root but acts on the desktop user's session, which it finds through
// XDG_RUNTIME_DIR. A SUDO_UID that is no plain number must not pick that directory, so the
// inherited value then stays as it is.
QProcessEnvironment RebootRequest::environment(const QProcessEnvironment &caller)
{
    QProcessEnvironment result = caller;
    static const QRegularExpression uidPattern(QStringLiteral("\\A[0-9]{1,10}\\z"));
    const QString uid = caller.value(QStringLiteral("SUDO_UID"));
    if (uidPattern.match(uid).hasMatch())
        result.insert(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("/run/user/%1").arg(uid));
    return result;
}

ProgramRunner::Result RebootRequest::run()
{
    ProgramRunner runner(tool(), toolArguments());
    runner.setEnvironment(environment());
    return runner.run();
}

QString RebootRequest::failureMessage(const ProgramRunner::Result &result)
{
    if (result.succeeded())
        return QString();
    if (result.timedOut)
        return tr("The reboot tool %1 did not finish in time and was stopped.").arg(tool());
    if (!result.started)
        return tr("The reboot tool %1 could not be started: %2").arg(tool(), result.errorString);
    if (result.crashed)
        return tr("The reboot tool %1 ended abnormally.").arg(tool());
    const QString errorOutput = QString::fromLocal8Bit(result.standardError).trimmed();
    if (errorOutput.isEmpty())
        return tr("The reboot tool %1 failed with exit code %2.")
            .arg(tool(), QString::number(result.exitCode));
    return tr("The reboot tool %1 failed with exit code %2:\n%3")
        .arg(tool(), QString::number(result.exitCode), errorOutput);
}

bool RebootRequest::perform(QWidget *parent)
{
    const ProgramRunner::Result result = run();
    if (result.succeeded())
        return true;
    QMessageBox::warning(parent, tr("Warning"), failureMessage(result));
    return false;
}
