// Reads the default password expiration policy from login.defs and the useradd defaults.
#include "localpolicypasswordexpirationreadtask.h"

#include "localpolicyrecordkeys.h"

#include <ovk/elementdata.h>
#include <taskfinish.h>

#include <QDate>
#include <QLocale>
#include <QObject>

namespace {

const QString loginDefsPath = QStringLiteral("/etc/login.defs");
const QString useraddPath = QStringLiteral("/etc/default/useradd");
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
    bool ok = false;
    const int value = regExp.cap(2).toInt(&ok, 10);
    // A number too large for the record is not read as 0.
    if (!key.isEmpty() && ok)
        record->insert(key, value);
    return true;
}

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
    const QString value = regExp.cap(2);
    if (setting == QLatin1String("INACTIVE")) {
        // An empty or non-numeric value is "not set": read as 0 it would be written back as
        // 0, which disables accounts as soon as their password expires.
        bool ok = false;
        const int days = value.toInt(&ok, 10);
        if (ok)
            record->insert(PasswordLifeKeys::inactiveInterval, days);
    } else if (setting == QLatin1String("EXPIRE") && !value.isEmpty()) {
        const QDate date = QLocale::c().toDate(value, dateFormat);
        if (date.isValid())
            record->insert(PasswordLifeKeys::expireDate, qlonglong(QDate(1970, 1, 1).daysTo(date)));
    }
    return true;
}

LocalPolicyPasswordExpirationReadTask::LocalPolicyPasswordExpirationReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setData(new ElementData);
    setDescription(QObject::tr("Read default password expiration policy"));
}

LocalPolicyPasswordExpirationReadTask::~LocalPolicyPasswordExpirationReadTask() = default;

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
