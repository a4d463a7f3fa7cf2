// Reads the account lockout policy from the pam_tally lines of common-auth.
#include "localpolicylockoutreadtask.h"

#include "localpolicyrecordkeys.h"
#include "localpolicytaskframe.h"

#include <ovk/elementdata.h>

#include <QObject>
#include <QRegExp>

namespace {

const QString commonAuthPath = QStringLiteral("/etc/pam.d/common-auth");
const QString tallyProfilePath = QStringLiteral("/usr/share/pam-configs/tally");

} // namespace

LocalPolicyLockoutReadTask::LoginReaderRegExpHandler::LoginReaderRegExpHandler(ElementData *record)
    : RegExpHandler(QStringLiteral("(?:.*pam_tally\\.so)((?:\\s+\\S+)*)"))
    , record(record)
{
    record->insert(LockoutKeys::perUser, false);
    record->insert(LockoutKeys::magicRoot, false);
    record->insert(LockoutKeys::noReset, false);
}

LocalPolicyLockoutReadTask::LoginReaderRegExpHandler::~LoginReaderRegExpHandler() = default;

bool LocalPolicyLockoutReadTask::LoginReaderRegExpHandler::handleRegExp(QByteArray *)
{
    static const QStringList flags{LockoutKeys::perUser, LockoutKeys::magicRoot,
                                   LockoutKeys::noReset};
    static const QStringList numbers{LockoutKeys::deny, LockoutKeys::lockTime,
                                     LockoutKeys::unlockTime};
    QRegExp token(QStringLiteral("(per_user|magic_root|no_reset|deny|lock_time|unlock_time)=?"
                                 "(\\d+)?"));
    const QStringList options = LocalPolicyTaskFrame::splitOptions(regExp.cap(1));
    for (const QString &option : options) {
        // An option counts only when its whole key is a lockout key: 'no_lock_time' or
        // 'even_deny_root_account' belong to other settings.
        const QString key = LocalPolicyTaskFrame::optionKey(option);
        if (!flags.contains(key) && !numbers.contains(key))
            continue;
        if (token.indexIn(option, 0) != 0)
            continue;
        if (flags.contains(key))
            record->insert(key, true);
        else
            record->insert(key, token.cap(2).toInt(nullptr, 10));
    }
    found = true;
    return true;
}

bool LocalPolicyLockoutReadTask::LoginReaderRegExpHandler::isFound() const
{
    return found;
}

LocalPolicyLockoutReadTask::LocalPolicyLockoutReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setData(new ElementData);
    setDescription(QObject::tr("Read default lockout account policy"));
}

LocalPolicyLockoutReadTask::~LocalPolicyLockoutReadTask() = default;

void LocalPolicyLockoutReadTask::run()
{
    LoginReaderRegExpHandler handler(data());
    QString message;
    if (!RegExpHandler::readSystemConfigureFile(commonAuthPath, handler, message)) {
        setStatus(Failed);
        setMessage(message);
    } else if (!handler.isFound()) {
        setStatus(Failed);
        setMessage(tr("\"%1\" not contain \"pam_tally\"").arg(tallyProfilePath));
    } else if (!message.isEmpty()) {
        setStatus(DoneWithWarnings);
        setMessage(message);
    } else {
        setStatus(Done);
    }
    AbstractTask::run();
}
