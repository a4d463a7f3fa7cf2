// Sets the password aging of one account with chage.
#include "localuserpolicypasswordexpirationupdatetask.h"

#include "localpolicyprogrammessages.h"
#include "localpolicyrecordkeys.h"

#include <ovk/elementdata.h>

#include <QObject>

// Turns the task's record into one chage command line, runs it and maps the outcome to a task
// status. chageArguments() builds the arguments from the record alone, and
// LocalPolicyProgramRunner starts the program and reports one of four results. All five settings
// are passed in every run, so a key missing from the record overwrites the account's old value
// instead of keeping it.
LocalUserPolicyPasswordExpirationUpdateTask::LocalUserPolicyPasswordExpirationUpdateTask(
    Element *element, ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update user password expiration policy"));
}

LocalUserPolicyPasswordExpirationUpdateTask::~LocalUserPolicyPasswordExpirationUpdateTask()
    = default;

QStringList LocalUserPolicyPasswordExpirationUpdateTask::chageArguments(const ElementData &record)
{
    // The -1 stands in only for a missing key; a stored 0 is passed as 0. A record with just
    // maxInterval 90 and name "alice" gives --maxdays 90, -1 for the other four options, and then
    // alice.
    const auto days = [&record](const QString &key) {
        return QString::number(record.value(key, QVariant(-1)).toLongLong());
    };
    return {QStringLiteral("--maxdays"),
            days(PasswordLifeKeys::maxInterval),
            QStringLiteral("--mindays"),
            days(PasswordLifeKeys::minInterval),
            QStringLiteral("--warndays"),
            days(PasswordLifeKeys::warningInterval),
            QStringLiteral("--inactive"),
            days(PasswordLifeKeys::inactiveInterval),
            QStringLiteral("--expiredate"),
            days(PasswordLifeKeys::expireDate),
            record.value(PasswordLifeKeys::name).toString()};
}

void LocalUserPolicyPasswordExpirationUpdateTask::run()
{
    const ElementData record = data() ? *data() : ElementData();
    const ProgramRunner chage(QStringLiteral("chage"), chageArguments(record));
    const ProgramRunner::Result result = chage.run();
    const QString arguments = LocalPolicyProgramMessages::joinedArguments(chage);
    const QString processError = QString::number(LocalPolicyProgramMessages::processError(result));
    switch (LocalPolicyProgramMessages::outcome(result)) {
    case LocalPolicyProgramMessages::Succeeded:
        setStatus(Done);
        break;
    case LocalPolicyProgramMessages::NotStarted:
        setStatus(Failed);
        setMessage(LocalPolicyProgramMessages::notStartedMessage(chage.program(), arguments,
                                                                 processError));
        break;
    case LocalPolicyProgramMessages::NotFinished:
        setStatus(Failed);
        setMessage(LocalPolicyProgramMessages::notFinishedMessage(chage.program(), arguments,
                                                                  processError));
        break;
    case LocalPolicyProgramMessages::FailedWithExitCode:
        setStatus(Failed);
        setMessage(LocalPolicyProgramMessages::failureMessage(chage, result));
        break;
    }
    AbstractTask::run();
}
