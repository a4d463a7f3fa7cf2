// How the policy tasks tell the outcome of a program run and word its failure.
#pragma once

#include <programrunner.h>

#include <QString>

class LocalPolicyProgramMessages
{
public:
    LocalPolicyProgramMessages() = delete;

    enum Outcome { Succeeded, NotStarted, NotFinished, FailedWithExitCode };

    // A program that crashed counts as not finished.
    static Outcome outcome(const ProgramRunner::Result &result);
    // The QProcess::ProcessError of a program that did not start or finish, else -1.
    static int processError(const ProgramRunner::Result &result);

    // The message of a failed run as the policy tasks show it; empty after success. %3 of the
    // "Error" texts is the run's error string.
    static QString failureMessage(const ProgramRunner &runner, const ProgramRunner::Result &result);

    static QString notStartedMessage(const QString &program, const QString &arguments,
                                     const QString &error);
    static QString notFinishedMessage(const QString &program, const QString &arguments,
                                      const QString &error);
    static QString exitCodeMessage(const QString &program, const QString &arguments, int exitCode,
                                   const QString &errorOutput);

    static QString joinedArguments(const ProgramRunner &runner);
};
