// Runs one system program without a shell and waits for it within the system root's wait limit.
#include "programrunner.h"

#include <ovk/systemroot.h>

#include <QProcess>

// The setters only store values; run() does the work on a QProcess local to that call, so one
// runner can be run again. It builds the environment, starts the program, closes its input, waits
// for the start and then for the finish, and fills a Result, blocking the calling thread
// meanwhile.
ProgramRunner::ProgramRunner(const QString &program, const QStringList &arguments)
    : m_program(program)
    , m_arguments(arguments)
{}

void ProgramRunner::setEnvironment(const QProcessEnvironment &environment)
{
    m_environment = environment;
    m_environmentSet = true;
}

void ProgramRunner::insertEnvironment(const QString &name, const QString &value)
{
    m_extraEnvironment.append(qMakePair(name, value));
}

// Overwrites the finish wait too, so a different finish wait must be set after this call.
void ProgramRunner::setWait(int milliseconds)
{
    m_startWait = milliseconds;
    m_finishWait = milliseconds;
}

void ProgramRunner::setFinishWait(int milliseconds)
{
    m_finishWait = milliseconds;
}

ProgramRunner::Result ProgramRunner::run() const
{
    Result result;
    QProcess process;
    if (m_environmentSet || !m_extraEnvironment.isEmpty()) {
        QProcessEnvironment environment
            = m_environmentSet ? m_environment : QProcessEnvironment::systemEnvironment();
        // Added last, so an inserted variable wins over one of the same name.
        for (const auto &variable : m_extraEnvironment)
            environment.insert(variable.first, variable.second);
        process.setProcessEnvironment(environment);
    }
    process.start(SystemRoot::program(m_program), m_arguments, QIODevice::ReadWrite);
    // Nothing is ever written to a program: none may wait for an answer.
    process.closeWriteChannel();

    result.started = process.waitForStarted(SystemRoot::waitLimit(m_startWait));
    if (result.started)
        result.finished = process.waitForFinished(SystemRoot::waitLimit(m_finishWait));
    if (!result.finished) {
        result.errorString = process.errorString();
        // Must be read before kill(), since a killed process reports Crashed in place of Timedout.
        result.timedOut = process.error() == QProcess::Timedout;
        // Leave nothing running behind the caller.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(SystemRoot::waitLimit(defaultWaitMilliseconds));
        }
    } else {
        // A nonzero exit code still counts as finished and leaves errorString empty.
        result.crashed = process.exitStatus() == QProcess::CrashExit;
        if (result.crashed)
            result.errorString = process.errorString();
        result.exitCode = process.exitCode();
    }
    // Also holds what a killed program wrote before its end.
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}
