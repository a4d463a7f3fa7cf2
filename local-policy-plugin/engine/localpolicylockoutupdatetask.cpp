// Writes the account lockout policy into the pam_tally profile and the generated common-auth.
#include "localpolicylockoutupdatetask.h"

#include "localpolicyrecordkeys.h"
#include "localpolicytaskframe.h"

#include <ovk/elementdata.h>

#include <QObject>
#include <QRegExp>

namespace {

// The generated file, passed on for the step that follows the rewrite of the profile.
const QString commonAuthPath = QStringLiteral("/etc/pam.d/common-auth");
const QString tallyProfilePath = QStringLiteral("/usr/share/pam-configs/tally");

} // namespace

// Unlike a plain read, the rewrite needs the start of the line back, so there are two captures:
// "auth required pam_tally.so deny=5" splits into "auth required pam_tally.so" and " deny=5".
LocalPolicyLockoutUpdateTask::LoginRewriterRegExpHandler::LoginRewriterRegExpHandler(
    ElementData *record)
    : RegExpHandler(QStringLiteral("(\\s*.*pam_tally\\.so)((?:\\s+\\S+)*)"))
    , record(record)
{}

LocalPolicyLockoutUpdateTask::LoginRewriterRegExpHandler::~LoginRewriterRegExpHandler() = default;

bool LocalPolicyLockoutUpdateTask::LoginRewriterRegExpHandler::handleRegExp(QByteArray *line)
{
    if (!line)
        return false;
    const PamModuleKeys &keys = LockoutKeys::pamTally;
    *line = LocalPolicyTaskFrame::rewriteOptions(regExp.cap(1), regExp.cap(2), keys.flags,
                                                 keys.numbers, *record);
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
    // Stands in when the task has no data, so the handler and the profile update below get a valid
    // record. It lives until run() returns, longer than both uses.
    ElementData emptyRecord;
    ElementData *record = data() ? data() : &emptyRecord;
    LoginRewriterRegExpHandler handler(record);
    QString message;
    // The profile is rewritten first, because its outcome and the handler's found flag are inputs
    // of the next call.
    const bool rewritten
        = RegExpHandler::rewriteSystemConfigureFile(tallyProfilePath, handler, message, false);
    // Reads the same record that the rewrite used, so both files are given the same settings.
    LocalPolicyTaskFrame::updatePamProfile(
        *this, rewritten, handler.isFound(), message,
        tr("\"%1\" not contain \"pam_tally\"").arg(tallyProfilePath), commonAuthPath,
        QStringLiteral("pam_tally.so"), LockoutKeys::deny, *record);
    AbstractTask::run();
}
