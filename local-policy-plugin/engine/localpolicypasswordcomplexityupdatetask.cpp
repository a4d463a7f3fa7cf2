// Writes the password complexity policy into the pam_cracklib profile and common-password.
#include "localpolicypasswordcomplexityupdatetask.h"

#include "localpolicypamfilecorrection.h"
#include "localpolicyprogramrunner.h"
#include "localpolicyrecordkeys.h"
#include "localpolicytaskframe.h"

#include <ovk/elementdata.h>

#include <QObject>

namespace {

const QString commonPasswordPath = QStringLiteral("/etc/pam.d/common-password");
const QString cracklibProfilePath = QStringLiteral("/usr/share/pam-configs/cracklib");
const QString pamAuthUpdateProgram = QStringLiteral("pam-auth-update");

} // namespace

LocalPolicyPasswordComplexityUpdateTask::LoginRewriterRegExpHandler::LoginRewriterRegExpHandler(
    ElementData *record)
    : RegExpHandler(QStringLiteral("(.*pam_cracklib\\.so)((?:\\s+\\S+)*)"))
    , record(record)
{}

LocalPolicyPasswordComplexityUpdateTask::LoginRewriterRegExpHandler::~LoginRewriterRegExpHandler()
    = default;

bool LocalPolicyPasswordComplexityUpdateTask::LoginRewriterRegExpHandler::handleRegExp(
    QByteArray *line)
{
    static const QStringList flags{ComplexityKeys::gecosCheck, ComplexityKeys::enforceForRoot,
                                   ComplexityKeys::rejectUsername};
    static const QStringList numbers{ComplexityKeys::minimumLength, ComplexityKeys::lowerCaseCredit,
                                     ComplexityKeys::upperCaseCredit, ComplexityKeys::digitCredit,
                                     ComplexityKeys::otherCredit};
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

bool LocalPolicyPasswordComplexityUpdateTask::LoginRewriterRegExpHandler::isFound() const
{
    return found;
}

LocalPolicyPasswordComplexityUpdateTask::LocalPolicyPasswordComplexityUpdateTask(Element *element,
                                                                                 ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update default password complexity policy"));
}

LocalPolicyPasswordComplexityUpdateTask::~LocalPolicyPasswordComplexityUpdateTask() = default;

void LocalPolicyPasswordComplexityUpdateTask::run()
{
    ElementData emptyRecord;
    ElementData *record = data() ? data() : &emptyRecord;
    LoginRewriterRegExpHandler handler(record);
    QString message;
    if (!RegExpHandler::rewriteSystemConfigureFile(cracklibProfilePath, handler, message, false)) {
        setStatus(Failed);
        setMessage(message);
        AbstractTask::run();
        return;
    }
    if (!handler.isFound()) {
        setStatus(Failed);
        setMessage(tr("\"%1\" not contain \"pam_cracklib\"").arg(cracklibProfilePath));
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

    // A common-password that is there but cannot be corrected must not pass as done.
    QString correctionMessage;
    if (!LocalPolicyPamFileCorrection::correct(
            commonPasswordPath, QStringLiteral("pam_cracklib.so"), ComplexityKeys::minimumLength,
            record->value(ComplexityKeys::minimumLength).toInt(), &correctionMessage)) {
        setStatus(DoneWithWarnings);
        setMessage(LocalPolicyTaskFrame::joinMessages(message, correctionMessage));
    } else {
        setStatus(Done);
    }
    AbstractTask::run();
}

void LocalPolicyPasswordComplexityUpdateTask::afterRun()
{
    LocalPolicyTaskFrame::copyRecordIntoElement(*this);
    UpdateTask::afterRun();
}
