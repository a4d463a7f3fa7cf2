// Reads the password aging of one account from its shadow entry.
#include "localuserpolicypasswordexpirationreadtask.h"

#include "localpolicyrecordkeys.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/systemroot.h>
#include <taskfinish.h>

#include <QObject>

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <shadow.h>

namespace {

// Looks up one account by name and copies its five password aging values into the task's record.
// The constructor puts the element's title into the record as the account name, and run() takes it
// from there. The passwd entry is checked before the shadow entry, because the aging values are
// only read for an account whose password is kept in /etc/shadow. Each way out of run() sets a
// status and then calls AbstractTask::run().
QString internalError(const char *call, int error)
{
    const QString detail = QLatin1String(call) + QStringLiteral(" == 0\n")
                           + QString::fromLocal8Bit(std::strerror(error));
    return QObject::tr("Internal error: %1").arg(detail);
}

// An empty field leaves its key out, while 0 is stored: a warning of 0 gives the key with 0, a
// warning of -1 gives no key.
void insertSet(ElementData &record, const QString &key, long value)
{
    // -1 is the library's value for an empty field.
    if (value != -1)
        record.insert(key, static_cast<qlonglong>(value));
}

} // namespace

LocalUserPolicyPasswordExpirationReadTask::LocalUserPolicyPasswordExpirationReadTask(
    Element *element)
    : ReadPropertyHeavyTask(element)
{
    auto *record = new ElementData;
    record->insert(PasswordLifeKeys::name, element ? element->title() : QString());
    setData(record);
    setDescription(QObject::tr("Read user password expiration policy"));
}

LocalUserPolicyPasswordExpirationReadTask::~LocalUserPolicyPasswordExpirationReadTask() = default;

void LocalUserPolicyPasswordExpirationReadTask::run()
{
    ElementData &record = *data();
    const QByteArray name = record.value(PasswordLifeKeys::name).toString().toLocal8Bit();

    // Cleared first, so the message never shows an error left by an earlier call.
    errno = 0;
    const struct passwd *account = SystemRoot::getpwnam(name.constData());
    const int accountError = errno;
    if (!account)
        return TaskFinish::finish(*this, Failed, internalError("getpwnum()", accountError));
    if (!account->pw_passwd || std::strcmp(account->pw_passwd, "x") != 0) {
        return TaskFinish::finish(*this, Failed,
                                  QObject::tr("System not use /etc/shadow for this account"));
    }

    errno = 0;
    const struct spwd *shadow = SystemRoot::getspnam(name.constData());
    const int shadowError = errno;
    if (!shadow)
        return TaskFinish::finish(*this, Failed, internalError("getspnam()", shadowError));

    insertSet(record, PasswordLifeKeys::maxInterval, shadow->sp_max);
    insertSet(record, PasswordLifeKeys::minInterval, shadow->sp_min);
    insertSet(record, PasswordLifeKeys::warningInterval, shadow->sp_warn);
    insertSet(record, PasswordLifeKeys::inactiveInterval, shadow->sp_inact);
    insertSet(record, PasswordLifeKeys::expireDate, shadow->sp_expire);
    setStatus(Done);
    AbstractTask::run();
}
