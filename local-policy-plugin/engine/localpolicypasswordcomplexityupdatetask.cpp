// Writes the password complexity policy into the pam_cracklib profile and common-password.
#include "localpolicypasswordcomplexityupdatetask.h"

#include "localpolicyrecordkeys.h"
#include "localpolicytaskframe.h"

#include <ovk/elementdata.h>

#include <QObject>

namespace {

const QString commonPasswordPath = QStringLiteral("/etc/pam.d/common-password");
const QString cracklibProfilePath = QStringLiteral("/usr/share/pam-configs/cracklib");

} // namespace

// Capture 1 keeps the line up to the module name and capture 2 its options, so "password requisite
// pam_cracklib.so minlen=8" splits into "password requisite pam_cracklib.so" and " minlen=8". The
// first part is needed to build the new line.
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
    if (!line)
        return false;
    const PamModuleKeys &keys = ComplexityKeys::pamCracklib;
    *line = LocalPolicyTaskFrame::rewriteOptions(regExp.cap(1), regExp.cap(2), keys.flags,
                                                 keys.numbers, *record);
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
    // Replaces a missing record, so the pointer below is never null. It is declared before the
    // handler, which keeps a pointer to it.
    ElementData emptyRecord;
    ElementData *record = data() ? data() : &emptyRecord;
    LoginRewriterRegExpHandler handler(record);
    QString message;
    // Goes first: the update of the generated file below depends on whether this worked and on
    // whether the handler met a module line.
    const bool rewritten
        = RegExpHandler::rewriteSystemConfigureFile(cracklibProfilePath, handler, message, false);
    // The marker and the minimum length key name the module and the option concerned in the
    // generated file.
    LocalPolicyTaskFrame::updatePamProfile(
        *this, rewritten, handler.isFound(), message,
        tr("\"%1\" not contain \"pam_cracklib\"").arg(cracklibProfilePath), commonPasswordPath,
        QStringLiteral("pam_cracklib.so"), ComplexityKeys::minimumLength, *record);
    AbstractTask::run();
}

// Adds a step to the base class version: the record is copied into the element.
void LocalPolicyPasswordComplexityUpdateTask::afterRun()
{
    // Done before the base call, so that UpdateTask::afterRun() runs with the element already
    // holding the new values.
    LocalPolicyTaskFrame::copyRecordIntoElement(*this);
    UpdateTask::afterRun();
}
