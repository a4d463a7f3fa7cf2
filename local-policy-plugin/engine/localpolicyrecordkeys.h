// Keys of the records and element types shared by the policy tasks and the policy editors.
#pragma once

#include <QString>
#include <QStringList>

namespace LocalPolicyElementTypes {

inline const QString lockout = QStringLiteral("LocalPolicyLockout");
inline const QString passwordComplexity = QStringLiteral("LocalPolicyPasswordComplexity");
inline const QString passwordExpiration = QStringLiteral("LocalPolicyPasswordExpiration");
// The misspelling is the type string the console knows.
inline const QString userPasswordExpiration = QStringLiteral("LocalUserPolicyPasswordExpiaration");
inline const QString passwordExpirationTemplate
    = QStringLiteral("LocalPolicyPasswordExpirationTemplate");
inline const QString passwordExpirationTemplates
    = QStringLiteral("LocalPolicyPasswordExpirationTemplates");
inline const QString systemParameters = QStringLiteral("LocalPolicySystemParameters");

} // namespace LocalPolicyElementTypes

// The options of a PAM module that a policy record holds: flags (true while present) and
// numbers. The order of each list is the order in which an update writes them on the line.
struct PamModuleKeys
{
    QStringList flags;
    QStringList numbers;
    // A number's value as the module takes it.
    QString valuePattern;

    // One option at its start: a key, an optional "=" and the value in capture 2.
    QString tokenPattern() const
    {
        return QStringLiteral("(%1)=?(%2)?")
            .arg((flags + numbers).join(QLatin1Char('|')), valuePattern);
    }
};

// Lockout record: the options of pam_tally.
namespace LockoutKeys {

inline const QString perUser = QStringLiteral("per_user");
inline const QString noReset = QStringLiteral("no_reset");
inline const QString magicRoot = QStringLiteral("magic_root");
inline const QString deny = QStringLiteral("deny");
inline const QString lockTime = QStringLiteral("lock_time");
inline const QString unlockTime = QStringLiteral("unlock_time");

inline const PamModuleKeys pamTally{
    {perUser, magicRoot, noReset}, {deny, lockTime, unlockTime}, QStringLiteral("\\d+")};

} // namespace LockoutKeys

// Complexity record: the options of pam_cracklib.
namespace ComplexityKeys {

inline const QString rejectUsername = QStringLiteral("reject_username");
inline const QString gecosCheck = QStringLiteral("gecoscheck");
inline const QString enforceForRoot = QStringLiteral("enforce_for_root");
inline const QString minimumLength = QStringLiteral("minlen");
inline const QString lowerCaseCredit = QStringLiteral("lcredit");
inline const QString upperCaseCredit = QStringLiteral("ucredit");
inline const QString digitCredit = QStringLiteral("dcredit");
inline const QString otherCredit = QStringLiteral("ocredit");

// Credits may be negative: a minimum count of that kind of character.
inline const PamModuleKeys pamCracklib{
    {gecosCheck, enforceForRoot, rejectUsername},
    {minimumLength, lowerCaseCredit, upperCaseCredit, digitCredit, otherCredit},
    QStringLiteral("-?\\d+")};

} // namespace ComplexityKeys

// Password-life record: defaults, one account or a named template. Intervals count days,
// the expiration date counts days since 1970-01-01; an absent key is "not set".
namespace PasswordLifeKeys {

inline const QString name = QStringLiteral("name");
inline const QString minInterval = QStringLiteral("minInterval");
inline const QString maxInterval = QStringLiteral("maxInterval");
inline const QString warningInterval = QStringLiteral("warningInterval");
inline const QString inactiveInterval = QStringLiteral("inactiveInterval");
inline const QString expireDate = QStringLiteral("expireDate");

} // namespace PasswordLifeKeys

// System parameters record: true = the lock or switch is on.
namespace SystemParameterKeys {

inline const QString exLatch = QStringLiteral("exLatch");
inline const QString macrosLock = QStringLiteral("macros-lock");
inline const QString ptraceLock = QStringLiteral("ptrace-lock");
inline const QString dorskLock = QStringLiteral("dorsk-lock");
inline const QString ulimitsLock = QStringLiteral("ulimits-lock");
inline const QString shutdownLock = QStringLiteral("shutdown-lock");
inline const QString chattrLock = QStringLiteral("chattr-lock");
inline const QString ufwEnabled = QStringLiteral("ufw-enabled");
inline const QString mountLock = QStringLiteral("mount-lock");

} // namespace SystemParameterKeys
