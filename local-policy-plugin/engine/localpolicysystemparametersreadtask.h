// Reads the nine system lock parameters from their state sources.
#pragma once

#include <ovk/tasks.h>

#include <QCoreApplication>
#include <QStringList>

class LocalPolicySystemParametersReadTask : public ReadPropertyHeavyTask
{
    Q_DECLARE_TR_FUNCTIONS(LocalPolicySystemParametersReadTask)
public:
    explicit LocalPolicySystemParametersReadTask(Element *element);
    ~LocalPolicySystemParametersReadTask() override;

    void run() override;

    // The keys whose switching tool is installed, in the order the tools run.
    static QStringList availableParameters();

    // The enablement of a lock service as the record's key; the status of the check, its text
    // in message.
    TaskStatus readServiceState(const QString &unit, const QString &key, QString &message);
    // The firewall state as "ufw-enabled", left unset when ufw is not installed.
    TaskStatus readUfwState(QString &message);

private:
    // Runs a state program; on success its first output line and its error output, trimmed.
    TaskStatus runStateProgram(const QString &program, const QStringList &arguments,
                               QString &firstLine, QString &errorText, QString &message);
};
