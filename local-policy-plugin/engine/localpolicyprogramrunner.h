// Runs one system program without a shell and keeps what the policy tasks report of it.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class LocalPolicyProgramRunner
{
public:
    enum Result { Succeeded, NotStarted, NotFinished, FailedWithExitCode };

    LocalPolicyProgramRunner(const QString &program, const QStringList &arguments);

    // Replaces the inherited environment of the program.
    void setProcessEnvironment(const QProcessEnvironment &environment);
    // Limit for the start and, separately, for the finish; -1 waits without limit.
    void setWaitMilliseconds(int milliseconds);

    Result run();

    Result result() const;
    QString program() const;
    QStringList arguments() const;
    QString joinedArguments() const;
    int exitCode() const;
    // QProcess::ProcessError of a program that did not start or finish, else -1.
    int processError() const;
    QString errorString() const;
    QByteArray standardOutput() const;
    QByteArray standardError() const;
    QString standardOutputText() const;
    QString standardErrorText() const;

    // The process message of a failed run, filled as the policy tasks show it; empty after
    // success. %3 of the "Error" texts is errorString().
    QString failureMessage() const;

    static QString notStartedMessage(const QString &program, const QString &arguments,
                                     const QString &error);
    static QString notFinishedMessage(const QString &program, const QString &arguments,
                                      const QString &error);
    static QString exitCodeMessage(const QString &program, const QString &arguments, int exitCode,
                                   const QString &errorOutput);

private:
    QString m_program;
    QStringList m_arguments;
    QProcessEnvironment m_environment;
    bool m_environmentSet = false;
    int m_waitMilliseconds = 30000;
    Result m_result = NotStarted;
    int m_exitCode = -1;
    int m_processError = -1;
    QString m_errorString;
    QByteArray m_standardOutput;
    QByteArray m_standardError;
};
