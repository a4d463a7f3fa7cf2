// Reads the password complexity policy from the pam_cracklib lines of common-password.
#include "localpolicypasswordcomplexityreadtask.h"

#include "localpolicyrecordkeys.h"
#include "localpolicytaskframe.h"

#include <ovk/elementdata.h>

#include <QObject>
#include <QRegExp>

namespace {

// The file that run() reads the current settings from.
const QString commonPasswordPath = QStringLiteral("/etc/pam.d/common-password");
const QString cracklibProfilePath = QStringLiteral("/usr/share/pam-configs/cracklib");

} // namespace

LocalPolicyPasswordComplexityReadTask::LoginReaderRegExpHandler::LoginReaderRegExpHandler(
    ElementData *record)
    : RegExpHandler(QStringLiteral("(?:.*pam_cracklib\\.so)((?:\\s+\\S+)*)"))
    , record(record)
{
    for (const QString &flag : ComplexityKeys::pamCracklib.flags)
        record->insert(flag, false);
}

LocalPolicyPasswordComplexityReadTask::LoginReaderRegExpHandler::~LoginReaderRegExpHandler()
    = default;

bool LocalPolicyPasswordComplexityReadTask::LoginReaderRegExpHandler::handleRegExp(QByteArray *)
{
    const PamModuleKeys &keys = ComplexityKeys::pamCracklib;
    LocalPolicyTaskFrame::readOptions(regExp.cap(1), keys.tokenPattern(), keys.flags, keys.numbers,
                                      *record);
    found = true;
    return true;
}

bool LocalPolicyPasswordComplexityReadTask::LoginReaderRegExpHandler::isFound() const
{
    return found;
}

LocalPolicyPasswordComplexityReadTask::LocalPolicyPasswordComplexityReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    // Created here because run() passes data() to the handler, whose constructor writes to it at
    // once.
    setData(new ElementData);
    setDescription(QObject::tr("Read default password complexity policy"));
}

LocalPolicyPasswordComplexityReadTask::~LocalPolicyPasswordComplexityReadTask() = default;

void LocalPolicyPasswordComplexityReadTask::run()
{
    LoginReaderRegExpHandler handler(data());
    QString message;
    const bool read = RegExpHandler::readSystemConfigureFile(commonPasswordPath, handler, message);
    // A file that was read but held no module line is a separate outcome from a failed read, so
    // both results are passed.
    LocalPolicyTaskFrame::finishPamRead(
        *this, read, handler.isFound(), message,
        tr("\"%1\" not contain \"pam_cracklib\"").arg(cracklibProfilePath));
    // Called last, once the outcome of the read has been handed over.
    AbstractTask::run();
}
