// Runs one system program without a shell and keeps what the policy tasks report of it.
#include "localpolicyprogramrunner.h"

#include <ovk/systemroot.h>

#include <QObject>
#include <QProcess>

// Starts a program directly from an argument list and blocks until it ends or a wait limit passes.
// An environment or wait limit set by the caller takes effect at the next run(), which sorts the
// outcome into one of four results and keeps the outputs, exit code and error text in members. The
// accessors and failureMessage() only read those members, so they describe the latest run.
// SystemRoot maps the program's path at the start, while messages show it as the caller gave it.
LocalPolicyProgramRunner::LocalPolicyProgramRunner(const QString &program,
                                                   const QStringList &arguments)
    : m_program(program)
    , m_arguments(arguments)
{}

void LocalPolicyProgramRunner::setProcessEnvironment(const QProcessEnvironment &environment)
{
    m_environment = environment;
    // Without this flag run() sets no environment, and the program inherits the one of this
    // process.
    m_environmentSet = true;
}

void LocalPolicyProgramRunner::setWaitMilliseconds(int milliseconds)
{
    m_waitMilliseconds = milliseconds;
}

LocalPolicyProgramRunner::Result LocalPolicyProgramRunner::run()
{
    // Clears what an earlier run left, so a failed start cannot show an old exit code or output.
    // m_result needs no reset, as each path below sets it.
    m_exitCode = -1;
    m_processError = -1;
    m_errorString.clear();
    m_standardOutput.clear();
    m_standardError.clear();

    QProcess process;
    if (m_environmentSet)
        process.setProcessEnvironment(m_environment);
    // The arguments stay a list, so one that holds a space reaches the program as a single
    // argument.
    process.start(SystemRoot::program(m_program), m_arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(SystemRoot::waitLimit(m_waitMilliseconds))) {
        m_processError = process.error();
        m_errorString = process.errorString();
        m_result = NotStarted;
        return m_result;
    }
    // A timeout makes the wait return false; a crash ends the wait but is no normal exit. Both
    // count as NotFinished, and the exit code stays -1.
    if (!process.waitForFinished(SystemRoot::waitLimit(m_waitMilliseconds))
        || process.exitStatus() != QProcess::NormalExit) {
        // Has to be read before kill(), which would turn a timeout into a crash error.
        m_processError = process.error();
        m_errorString = process.errorString();
        // Leave no program running behind the task.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            // kill() only sends the signal; this wait lets the process really end before its
            // output is read and the QProcess is destroyed.
            process.waitForFinished(SystemRoot::waitLimit(m_waitMilliseconds));
        }
        m_standardOutput = process.readAllStandardOutput();
        m_standardError = process.readAllStandardError();
        m_result = NotFinished;
        return m_result;
    }
    m_standardOutput = process.readAllStandardOutput();
    m_standardError = process.readAllStandardError();
    m_exitCode = process.exitCode();
    // Any code but 0 is a failure here, yet the outputs are complete, so a caller may still use
    // them.
    m_result = m_exitCode == 0 ? Succeeded : FailedWithExitCode;
    return m_result;
}

LocalPolicyProgramRunner::Result LocalPolicyProgramRunner::result() const
{
    return m_result;
}

QString LocalPolicyProgramRunner::program() const
{
    return m_program;
}

QStringList LocalPolicyProgramRunner::arguments() const
{
    return m_arguments;
}

QString LocalPolicyProgramRunner::joinedArguments() const
{
    // For display only: the arguments "a b" and "c" give "a b c", which cannot be split back.
    return m_arguments.join(QLatin1Char(' '));
}

int LocalPolicyProgramRunner::exitCode() const
{
    return m_exitCode;
}

int LocalPolicyProgramRunner::processError() const
{
    return m_processError;
}

QString LocalPolicyProgramRunner::errorString() const
{
    return m_errorString;
}

QByteArray LocalPolicyProgramRunner::standardOutput() const
{
    return m_standardOutput;
}

QByteArray LocalPolicyProgramRunner::standardError() const
{
    return m_standardError;
}

QString LocalPolicyProgramRunner::standardOutputText() const
{
    return QString::fromLocal8Bit(m_standardOutput);
}

QString LocalPolicyProgramRunner::standardErrorText() const
{
    return QString::fromLocal8Bit(m_standardError);
}

// The texts are filled in one pass, so a "%" in an argument or in the error output cannot pull
// in a later value.
QString LocalPolicyProgramRunner::failureMessage() const
{
    // Before the first run() the result is NotStarted, so this gives the "Not started" text with
    // an empty error.
    switch (m_result) {
    case Succeeded:
        break;
    case NotStarted:
        return notStartedMessage(m_program, joinedArguments(), m_errorString);
    case NotFinished:
        return notFinishedMessage(m_program, joinedArguments(), m_errorString);
    case FailedWithExitCode:
        return exitCodeMessage(m_program, joinedArguments(), m_exitCode, standardErrorText());
    }
    return QString();
}

QString LocalPolicyProgramRunner::notStartedMessage(const QString &program,
                                                    const QString &arguments, const QString &error)
{
    return QObject::tr("Process: \"%1 %2\". Error: %3.\n\"Not started\"")
        .arg(program, arguments, error);
}

QString LocalPolicyProgramRunner::notFinishedMessage(const QString &program,
                                                     const QString &arguments, const QString &error)
{
    return QObject::tr("Process: \"%1 %2\". Error: %3.\n\"Not finished\"")
        .arg(program, arguments, error);
}

QString LocalPolicyProgramRunner::exitCodeMessage(const QString &program, const QString &arguments,
                                                  int exitCode, const QString &errorOutput)
{
    // The exit code is turned into text first, because the arg() overload that fills all places at
    // once takes strings only.
    return QObject::tr("Process: \"%1 %2\". Exit code: %3.\n\"%4\"")
        .arg(program, arguments, QString::number(exitCode), errorOutput)
        .trimmed();
}
