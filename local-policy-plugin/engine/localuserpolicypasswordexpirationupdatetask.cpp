// Sets the password aging of one account with chage.
#include "localuserpolicypasswordexpirationupdatetask.h"

#include "localpolicyprogramrunner.h"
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
    // Works on a copy; without data the record is empty, so all five values become -1 and the name
    // is empty.
    const ElementData record = data() ? *data() : ElementData();
    LocalPolicyProgramRunner chage(QStringLiteral("chage"), chageArguments(record));
    switch (chage.run()) {
    case LocalPolicyProgramRunner::Succeeded:
        setStatus(Done);
        break;
    case LocalPolicyProgramRunner::NotStarted:
        setStatus(Failed);
        // No exit code is available when chage did not start or finish, so these two messages
        // carry the process error number instead.
        setMessage(LocalPolicyProgramRunner::notStartedMessage(
            chage.program(), chage.joinedArguments(), QString::number(chage.processError())));
        break;
    case LocalPolicyProgramRunner::NotFinished:
        setStatus(Failed);
        setMessage(LocalPolicyProgramRunner::notFinishedMessage(
            chage.program(), chage.joinedArguments(), QString::number(chage.processError())));
        break;
    case LocalPolicyProgramRunner::FailedWithExitCode:
        setStatus(Failed);
        setMessage(chage.failureMessage());
        break;
    }
    AbstractTask::run();
}
