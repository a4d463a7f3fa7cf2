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
    for (const QString &flag : LockoutKeys::pamTally.flags)
        record->insert(flag, false);
}

LocalPolicyLockoutReadTask::LoginReaderRegExpHandler::~LoginReaderRegExpHandler() = default;

bool LocalPolicyLockoutReadTask::LoginReaderRegExpHandler::handleRegExp(QByteArray *)
{
    const PamModuleKeys &keys = LockoutKeys::pamTally;
    LocalPolicyTaskFrame::readOptions(regExp.cap(1), keys.tokenPattern(), keys.flags, keys.numbers,
                                      *record);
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
    // The record must exist before run(), which hands it to the handler.
    setData(new ElementData);
    setDescription(QObject::tr("Read default lockout account policy"));
}

LocalPolicyLockoutReadTask::~LocalPolicyLockoutReadTask() = default;

void LocalPolicyLockoutReadTask::run()
{
    // Creating the handler already writes the false flags into the record, before the file is
    // opened.
    LoginReaderRegExpHandler handler(data());
    QString message;
    const bool read = RegExpHandler::readSystemConfigureFile(commonAuthPath, handler, message);
    // Two results go in: whether the file was read, and whether a module line turned up in it.
    LocalPolicyTaskFrame::finishPamRead(
        *this, read, handler.isFound(), message,
        tr("\"%1\" not contain \"pam_tally\"").arg(tallyProfilePath));
    AbstractTask::run();
}
