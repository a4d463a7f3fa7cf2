// How the policy tasks tell the outcome of a program run and word its failure.
#include "localpolicyprogrammessages.h"

#include <QObject>
#include <QProcess>

// Sorts the result of a program run into one of four outcomes and builds the text shown for the
// three that are failures. The checks go from start to finish to exit code, because an exit code
// says something only about a program that ended by itself. failureMessage() takes its case from
// outcome() and hands the values to the matching text function.
LocalPolicyProgramMessages::Outcome
LocalPolicyProgramMessages::outcome(const ProgramRunner::Result &result)
{
    if (!result.started)
        return NotStarted;
    if (!result.finished || result.crashed)
        return NotFinished;
    return result.exitCode == 0 ? Succeeded : FailedWithExitCode;
}

// Checks the timeout first, so a run that timed out is reported as such whatever its other flags
// say. The value for no error is -1 because QProcess::FailedToStart is 0. A program that ended
// with a non-zero exit code also gives -1.
int LocalPolicyProgramMessages::processError(const ProgramRunner::Result &result)
{
    if (result.timedOut)
        return QProcess::Timedout;
    if (!result.started)
        return QProcess::FailedToStart;
    if (result.crashed)
        return QProcess::Crashed;
    if (!result.finished)
        return QProcess::UnknownError;
    return -1;
}

// For display only: an argument that contains a space is not quoted, so the text cannot be split
// back into the list.
QString LocalPolicyProgramMessages::joinedArguments(const ProgramRunner &runner)
{
    return runner.arguments().join(QLatin1Char(' '));
}

// The texts are filled in one pass, so a "%" in an argument or in the error output cannot pull
// in a later value.
QString LocalPolicyProgramMessages::failureMessage(const ProgramRunner &runner,
                                                   const ProgramRunner::Result &result)
{
    switch (outcome(result)) {
    case Succeeded:
        // Leaves the switch for the empty text at the end.
        break;
    case NotStarted:
        return notStartedMessage(runner.program(), joinedArguments(runner), result.errorString);
    case NotFinished:
        return notFinishedMessage(runner.program(), joinedArguments(runner), result.errorString);
    case FailedWithExitCode:
        return exitCodeMessage(runner.program(), joinedArguments(runner), result.exitCode,
                               QString::fromLocal8Bit(result.standardError));
    }
    return QString();
}

QString LocalPolicyProgramMessages::notStartedMessage(const QString &program,
                                                      const QString &arguments,
                                                      const QString &error)
{
    return QObject::tr("Process: \"%1 %2\". Error: %3.\n\"Not started\"")
        .arg(program, arguments, error);
}

QString LocalPolicyProgramMessages::notFinishedMessage(const QString &program,
                                                       const QString &arguments,
                                                       const QString &error)
{
    return QObject::tr("Process: \"%1 %2\". Error: %3.\n\"Not finished\"")
        .arg(program, arguments, error);
}

QString LocalPolicyProgramMessages::exitCodeMessage(const QString &program,
                                                    const QString &arguments, int exitCode,
                                                    const QString &errorOutput)
{
    return QObject::tr("Process: \"%1 %2\". Exit code: %3.\n\"%4\"")
        .arg(program, arguments, QString::number(exitCode), errorOutput)
        .trimmed();
}
