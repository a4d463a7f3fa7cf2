// Reads the default password expiration policy from login.defs and the useradd defaults.
#include "localpolicypasswordexpirationreadtask.h"

#include "localpolicyrecordkeys.h"

#include <ovk/elementdata.h>
#include <taskfinish.h>

#include <QDate>
#include <QLocale>
#include <QObject>

namespace {

// Collects the default ageing settings into one record that both line handlers share. run() passes
// login.defs through the first handler and then the useradd defaults through the second, each
// storing a key only when its value parses. A missing key therefore means "not set", which the
// update task tests with contains(). A failure on the first file ends the run before the second is
// opened.
const QString loginDefsPath = QStringLiteral("/etc/login.defs");
const QString useraddPath = QStringLiteral("/etc/default/useradd");
// Parsed with the C locale, so the result does not depend on the user's language settings.
const QString dateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

LocalPolicyPasswordExpirationReadTask::LoginReaderRegExpHandler::LoginReaderRegExpHandler(
    ElementData *record)
    : RegExpHandler(QStringLiteral("\\s*(PASS_MAX_DAYS|PASS_MIN_DAYS|PASS_WARN_AGE)\\s*(-?\\d+)"))
    , record(record)
{}

LocalPolicyPasswordExpirationReadTask::LoginReaderRegExpHandler::~LoginReaderRegExpHandler()
    = default;

bool LocalPolicyPasswordExpirationReadTask::LoginReaderRegExpHandler::handleRegExp(QByteArray *)
{
    const QString setting = regExp.cap(1);
    QString key;
    if (setting == QLatin1String("PASS_MAX_DAYS"))
        key = PasswordLifeKeys::maxInterval;
    else if (setting == QLatin1String("PASS_MIN_DAYS"))
        key = PasswordLifeKeys::minInterval;
    else if (setting == QLatin1String("PASS_WARN_AGE"))
        key = PasswordLifeKeys::warningInterval;
    const QVariant value = loginDefsValue(regExp.cap(2));
    if (!key.isEmpty() && value.isValid())
        record->insert(key, value);
    return true;
}

// The value part may match nothing, so "INACTIVE=" still reaches the handler, with an empty second
// capture.
LocalPolicyPasswordExpirationReadTask::UseraddReaderRegExpHandler::UseraddReaderRegExpHandler(
    ElementData *record)
    : RegExpHandler(QStringLiteral("\\s*(INACTIVE|EXPIRE)\\s*=\\s*(\\S*)"))
    , record(record)
{}

LocalPolicyPasswordExpirationReadTask::UseraddReaderRegExpHandler::~UseraddReaderRegExpHandler()
    = default;

bool LocalPolicyPasswordExpirationReadTask::UseraddReaderRegExpHandler::handleRegExp(QByteArray *)
{
    const QString setting = regExp.cap(1);
    const QVariant value = useraddValue(setting, regExp.cap(2));
    if (!value.isValid())
        return true;
    if (setting == QLatin1String("INACTIVE"))
        record->insert(PasswordLifeKeys::inactiveInterval, value);
    else
        record->insert(PasswordLifeKeys::expireDate, value);
    return true;
}

LocalPolicyPasswordExpirationReadTask::LocalPolicyPasswordExpirationReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    // Starts empty, so after the run it holds only what the files supplied.
    setData(new ElementData);
    setDescription(QObject::tr("Read default password expiration policy"));
}

LocalPolicyPasswordExpirationReadTask::~LocalPolicyPasswordExpirationReadTask() = default;

// The value of a login.defs setting as an int; invalid ("not set") for a number too large for
// the record, which would otherwise read as 0.
QVariant LocalPolicyPasswordExpirationReadTask::loginDefsValue(const QString &number)
{
    bool ok = false;
    const int value = number.toInt(&ok, 10);
    return ok ? QVariant(value) : QVariant();
}

// INACTIVE as an int, EXPIRE as a qlonglong day count since 1970-01-01; invalid ("not set")
// for a value they cannot hold. An empty or non-numeric INACTIVE read as 0 would be written
// back as 0, which disables accounts as soon as their password expires.
QVariant LocalPolicyPasswordExpirationReadTask::useraddValue(const QString &setting,
                                                             const QString &value)
{
    if (setting == QLatin1String("INACTIVE")) {
        bool ok = false;
        const int days = value.toInt(&ok, 10);
        return ok ? QVariant(days) : QVariant();
    }
    if (setting == QLatin1String("EXPIRE") && !value.isEmpty()) {
        const QDate date = QLocale::c().toDate(value, dateFormat);
        if (date.isValid())
            return qlonglong(QDate(1970, 1, 1).daysTo(date));
    }
    return {};
}

void LocalPolicyPasswordExpirationReadTask::run()
{
    LoginReaderRegExpHandler loginHandler(data());
    QString message;
    if (!RegExpHandler::readSystemConfigureFile(loginDefsPath, loginHandler, message))
        return TaskFinish::finish(*this, Failed, message);
    UseraddReaderRegExpHandler useraddHandler(data());
    if (!RegExpHandler::readSystemConfigureFile(useraddPath, useraddHandler, message)) {
        setStatus(Failed);
        setMessage(message);
    } else if (!message.isEmpty()) {
        setStatus(DoneWithWarnings);
        setMessage(message);
    } else {
        setStatus(Done);
    }
    AbstractTask::run();
}
