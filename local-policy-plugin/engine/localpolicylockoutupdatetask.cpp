// Writes the account lockout policy into the pam_tally profile and the generated common-auth.
#include "localpolicylockoutupdatetask.h"

#include "localpolicypamfilecorrection.h"
#include "localpolicyprogramrunner.h"
#include "localpolicyrecordkeys.h"
#include "localpolicytaskframe.h"

#include <ovk/elementdata.h>

#include <QObject>
#include <QRegExp>

namespace {

const QString commonAuthPath = QStringLiteral("/etc/pam.d/common-auth");
const QString tallyProfilePath = QStringLiteral("/usr/share/pam-configs/tally");
const QString pamAuthUpdateProgram = QStringLiteral("pam-auth-update");

} // namespace

LocalPolicyLockoutUpdateTask::LoginRewriterRegExpHandler::LoginRewriterRegExpHandler(
    ElementData *record)
    : RegExpHandler(QStringLiteral("(\\s*.*pam_tally\\.so)((?:\\s+\\S+)*)"))
    , record(record)
{}

LocalPolicyLockoutUpdateTask::LoginRewriterRegExpHandler::~LoginRewriterRegExpHandler() = default;

bool LocalPolicyLockoutUpdateTask::LoginRewriterRegExpHandler::handleRegExp(QByteArray *line)
{
    static const QStringList flags{LockoutKeys::perUser, LockoutKeys::magicRoot,
                                   LockoutKeys::noReset};
    static const QStringList numbers{LockoutKeys::deny, LockoutKeys::lockTime,
                                     LockoutKeys::unlockTime};
    if (!line)
        return false;
    line->clear();
    *line = regExp.cap(1).toLocal8Bit();
    const QStringList options = LocalPolicyTaskFrame::splitOptions(regExp.cap(2));
    for (const QString &option : options) {
        const QString key = LocalPolicyTaskFrame::optionKey(option);
        if (flags.contains(key) || numbers.contains(key))
            continue;
        *line += ' ' + option.toLocal8Bit();
    }
    for (const QString &flag : flags) {
        if (record->value(flag, false).toBool())
            *line += QStringLiteral(" %1").arg(flag).toLocal8Bit();
    }
    for (const QString &number : numbers) {
        if (record->contains(number))
            *line += QStringLiteral(" %1=%2")
                         .arg(number)
                         .arg(record->value(number).toInt())
                         .toLocal8Bit();
    }
    found = true;
    return true;
}

bool LocalPolicyLockoutUpdateTask::LoginRewriterRegExpHandler::isFound() const
{
    return found;
}

LocalPolicyLockoutUpdateTask::LocalPolicyLockoutUpdateTask(Element *element, ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update default lockout account policy"));
}

LocalPolicyLockoutUpdateTask::~LocalPolicyLockoutUpdateTask() = default;

void LocalPolicyLockoutUpdateTask::run()
{
    ElementData emptyRecord;
    ElementData *record = data() ? data() : &emptyRecord;
    LoginRewriterRegExpHandler handler(record);
    QString message;
    if (!RegExpHandler::rewriteSystemConfigureFile(tallyProfilePath, handler, message, false)) {
        setStatus(Failed);
        setMessage(message);
        AbstractTask::run();
        return;
    }
    if (!handler.isFound()) {
        setStatus(Failed);
        setMessage(tr("\"%1\" not contain \"pam_tally\"").arg(tallyProfilePath));
        AbstractTask::run();
        return;
    }

    LocalPolicyProgramRunner runner(pamAuthUpdateProgram, {QStringLiteral("--package")});
    if (runner.run() != LocalPolicyProgramRunner::Succeeded) {
        setStatus(Failed);
        setMessage(runner.failureMessage());
        AbstractTask::run();
        return;
    }
    message = LocalPolicyTaskFrame::joinMessages(message, runner.standardErrorText());
    setMessage(message);

    // A common-auth that is there but cannot be corrected must not pass as done.
    QString correctionMessage;
    if (!LocalPolicyPamFileCorrection::correct(
            commonAuthPath, QStringLiteral("pam_tally.so"), LockoutKeys::deny,
            record->value(LockoutKeys::deny).toInt(), &correctionMessage)) {
        setStatus(DoneWithWarnings);
        setMessage(LocalPolicyTaskFrame::joinMessages(message, correctionMessage));
    } else {
        setStatus(Done);
    }
    AbstractTask::run();
}
