// Writes the default password expiration policy into login.defs and the useradd defaults.
#include "localpolicypasswordexpirationupdatetask.h"

#include "localpolicypasswordexpirationreadtask.h"
#include "localpolicyrecordkeys.h"
#include "localpolicytaskframe.h"

#include <ovk/elementdata.h>
#include <taskfinish.h>

#include <QDate>
#include <QLocale>
#include <QObject>

namespace {

const QString loginDefsPath = QStringLiteral("/etc/login.defs");
const QString useraddPath = QStringLiteral("/etc/default/useradd");

// Ties a login.defs name to its record key and to its bit in seenMask.
struct Setting
{
    const char *name;
    // A reference, so the key string has to outlive the table; the keys used here are
    // namespace-scope constants.
    const QString &key;
    quint64 bit;
};

const Setting loginSettings[] = {
    {"PASS_MAX_DAYS", PasswordLifeKeys::maxInterval, 1},
    {"PASS_MIN_DAYS", PasswordLifeKeys::minInterval, 2},
    {"PASS_WARN_AGE", PasswordLifeKeys::warningInterval, 4},
};
// The sum of the bits 1, 2 and 4 in the table. A new row needs the next free bit and a larger sum
// here.
const quint64 allLoginSettings = 7;

const quint64 inactiveBit = 1;
const quint64 expireBit = 2;
const quint64 allUseraddSettings = 3;

// Callers check that the record has the key first, because a missing value would be written as 0.
QByteArray loginLine(const Setting &setting, const ElementData &record)
{
    return QStringLiteral("%1 %2")
        .arg(QLatin1String(setting.name))
        .arg(record.value(setting.key).toInt())
        .toLocal8Bit();
}

QByteArray inactiveLine(const ElementData &record)
{
    return QStringLiteral("INACTIVE=%1")
        .arg(record.value(PasswordLifeKeys::inactiveInterval).toLongLong())
        .toLocal8Bit();
}

// Turns the day count into a calendar date: 0 gives EXPIRE=1970-01-01 and 19723 gives
// EXPIRE=2024-01-01. The C locale keeps the digits plain, whatever locale the console runs in.
QByteArray expireLine(const ElementData &record)
{
    const QDate date
        = QDate(1970, 1, 1).addDays(record.value(PasswordLifeKeys::expireDate).toLongLong());
    return QStringLiteral("EXPIRE=%1")
        .arg(QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd")))
        .toLocal8Bit();
}

} // namespace

// Capture 1 is the setting name and capture 2 its number, with an optional minus sign;
// handleRegExp() relies on this numbering. The record is borrowed and must outlive the handler.
LocalPolicyPasswordExpirationUpdateTask::LoginRewriterRegExpHandler::LoginRewriterRegExpHandler(
    ElementData *record)
    : RegExpHandler(QStringLiteral("\\s*(PASS_MAX_DAYS|PASS_MIN_DAYS|PASS_WARN_AGE)\\s*(-?\\d+)"))
    , record(record)
{}

LocalPolicyPasswordExpirationUpdateTask::LoginRewriterRegExpHandler::~LoginRewriterRegExpHandler()
    = default;

// Decides what becomes of one matched line. If the record has the key, the line is kept or
// rewritten; if not, a line that sets a value is left empty. With 90 read from the line and 90 in
// the record the text stays untouched, while 60 in the record gives "PASS_MAX_DAYS 60".
bool LocalPolicyPasswordExpirationUpdateTask::LoginRewriterRegExpHandler::handleRegExp(
    QByteArray *line)
{
    const QString name = regExp.cap(1);
    const QByteArray written = *line;
    const QVariant asRead = LocalPolicyPasswordExpirationReadTask::loginDefsValue(regExp.cap(2));
    // Empty is the starting result, so a setting that the record leaves out loses its line unless
    // a branch below puts the text back.
    line->clear();
    for (const Setting &setting : loginSettings) {
        if (name != QLatin1String(setting.name))
            continue;
        if (record->contains(setting.key)) {
            // A value that stays keeps its line as the administrator wrote it.
            *line = asRead.isValid() && asRead.toInt() == record->value(setting.key).toInt()
                        ? written
                        : loginLine(setting, *record);
            // Set for kept and rewritten lines alike, so finalHandleRegExp() does not add the
            // setting again.
            seenMask |= setting.bit;
        } else if (!asRead.isValid()) {
            // The line already reads as not set, which is what the record says.
            *line = written;
        }
    }
    return true;
}

// Supplies the settings that the record has but no line carried. With seenMask at 5, the maximum
// and the warning age were met, so only PASS_MIN_DAYS can be added.
bool LocalPolicyPasswordExpirationUpdateTask::LoginRewriterRegExpHandler::finalHandleRegExp(
    QByteArray *tail)
{
    // Settings absent from the record never set their bit, so such a record goes on to the loop
    // below, which may leave the tail empty.
    if (seenMask == allLoginSettings)
        return false;
    tail->clear();
    for (const Setting &setting : loginSettings) {
        if (!(seenMask & setting.bit) && record->contains(setting.key))
            *tail += loginLine(setting, *record) + '\n';
    }
    return true;
}

// Capture 2 takes all characters up to the next space and may be empty, as in "EXPIRE=", so an
// empty value still reaches handleRegExp().
LocalPolicyPasswordExpirationUpdateTask::UseraddRewriterRegExpHandler::UseraddRewriterRegExpHandler(
    ElementData *record)
    : RegExpHandler(QStringLiteral("\\s*(INACTIVE|EXPIRE)\\s*=\\s*(\\S*)"))
    , record(record)
{}

LocalPolicyPasswordExpirationUpdateTask::UseraddRewriterRegExpHandler::
    ~UseraddRewriterRegExpHandler()
    = default;

bool LocalPolicyPasswordExpirationUpdateTask::UseraddRewriterRegExpHandler::handleRegExp(
    QByteArray *line)
{
    const QString name = regExp.cap(1);
    const QByteArray written = *line;
    // The name goes along because the two settings are written differently: a number of days for
    // INACTIVE, a date for EXPIRE.
    const QVariant asRead
        = LocalPolicyPasswordExpirationReadTask::useraddValue(name, regExp.cap(2));
    line->clear();
    const bool inactive = name == QLatin1String("INACTIVE");
    const QString &key
        = inactive ? PasswordLifeKeys::inactiveInterval : PasswordLifeKeys::expireDate;
    if (!record->contains(key)) {
        // The line already reads as not set, which is what the record says.
        if (!asRead.isValid())
            *line = written;
        return true;
    }
    // Reached only when the record has the key, so the bit means that the file already has a line
    // for it.
    seenMask |= inactive ? inactiveBit : expireBit;
    // A value that stays keeps its line as the administrator wrote it.
    if (asRead.isValid() && asRead.toLongLong() == record->value(key).toLongLong())
        *line = written;
    else
        *line = inactive ? inactiveLine(*record) : expireLine(*record);
    return true;
}

// Works as the login.defs counterpart does: with only INACTIVE met, seenMask is 1 and an EXPIRE
// line is added if the record has a date.
bool LocalPolicyPasswordExpirationUpdateTask::UseraddRewriterRegExpHandler::finalHandleRegExp(
    QByteArray *tail)
{
    if (seenMask == allUseraddSettings)
        return false;
    tail->clear();
    if (!(seenMask & inactiveBit) && record->contains(PasswordLifeKeys::inactiveInterval))
        *tail += inactiveLine(*record) + '\n';
    if (!(seenMask & expireBit) && record->contains(PasswordLifeKeys::expireDate))
        *tail += expireLine(*record) + '\n';
    return true;
}

LocalPolicyPasswordExpirationUpdateTask::LocalPolicyPasswordExpirationUpdateTask(Element *element,
                                                                                 ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update default password expiration policy"));
}

LocalPolicyPasswordExpirationUpdateTask::~LocalPolicyPasswordExpirationUpdateTask() = default;

// Rewrites login.defs first and the useradd defaults second, each with its own handler and
// seenMask over the same record. A failure in the first file ends the task before the second is
// touched.
void LocalPolicyPasswordExpirationUpdateTask::run()
{
    ElementData emptyRecord;
    // A task without data acts like a record with no keys, which means that nothing is set.
    // emptyRecord lives until the end of run(), as the handlers keep a pointer to it.
    ElementData *record = data() ? data() : &emptyRecord;
    QString message;
    LoginRewriterRegExpHandler loginHandler(record);
    if (!RegExpHandler::rewriteSystemConfigureFile(loginDefsPath, loginHandler, message, true))
        return TaskFinish::finish(*this, Failed, message);
    UseraddRewriterRegExpHandler useraddHandler(record);
    if (!RegExpHandler::rewriteSystemConfigureFile(useraddPath, useraddHandler, message, true))
        return TaskFinish::finish(*this, Failed, message);
    message = LocalPolicyTaskFrame::joinMessages(
        message, tr("Default password expiration policy will be applied only for new user "
                    "creation"));
    setMessage(message);
    // A successful run ends with warnings too, since the note about new users always goes with it.
    setStatus(DoneWithWarnings);
    AbstractTask::run();
}

void LocalPolicyPasswordExpirationUpdateTask::afterRun()
{
    LocalPolicyTaskFrame::copyRecordIntoElement(*this);
    UpdateTask::afterRun();
}
