// Runs one system program without a shell and waits for it within the system root's wait limit.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class ProgramRunner
{
public:
    // The wait of a program in production, for its start and for its finish.
    static constexpr int defaultWaitMilliseconds = 30000;
    // Waits as long as the program runs (still capped by a test's system root).
    static constexpr int noWaitLimit = -1;

    struct Result
    {
        bool started = false;
        // Ended on its own before its wait ran out, normally or by a signal.
        bool finished = false;
        // Did not start or finish within its wait, and was killed.
        bool timedOut = false;
        // Ended by a signal; exitCode then holds the signal's number.
        bool crashed = false;
        int exitCode = -1;
        QString errorString;
        QByteArray standardOutput;
        QByteArray standardError;

        bool succeeded() const { return finished && !crashed && exitCode == 0; }
    };

    explicit ProgramRunner(const QString &program, const QStringList &arguments = QStringList());

    // Replaces the inherited environment.
    void setEnvironment(const QProcessEnvironment &environment);
    // Sets one variable on top of the inherited or given environment.
    void insertEnvironment(const QString &name, const QString &value);
    // The wait for the start and the wait for the finish.
    void setWait(int milliseconds);
    void setFinishWait(int milliseconds);

    QString program() const { return m_program; }
    QStringList arguments() const { return m_arguments; }

    Result run() const;

private:
    QString m_program;
    QStringList m_arguments;
    QProcessEnvironment m_environment;
    bool m_environmentSet = false;
    QList<QPair<QString, QString>> m_extraEnvironment;
    int m_startWait = defaultWaitMilliseconds;
    int m_finishWait = defaultWaitMilliseconds;
};
