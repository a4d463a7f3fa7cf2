// The local policy tasks on a real system: pam-auth-update and the generated PAM files.
#include "capturepage.h"
#include "vmguest.h"

#include <localpolicylockoutreadtask.h>
#include <localpolicylockoutupdatetask.h>
#include <localpolicypasswordcomplexityreadtask.h>
#include <localpolicypasswordcomplexityupdatetask.h>
#include <localpolicypasswordexpirationreadtask.h>
#include <localpolicypasswordexpirationtemplatecreatetask.h>
#include <localpolicypasswordexpirationtemplatedeletetask.h>
#include <localpolicypasswordexpirationtemplateelement.h>
#include <localpolicypasswordexpirationtemplatereadtask.h>
#include <localpolicypasswordexpirationtemplatesreadtask.h>
#include <localpolicypasswordexpirationtemplateupdatetask.h>
#include <localpolicypasswordexpirationupdatetask.h>
#include <localpolicypasswordexpirtaiontemplateselement.h>
#include <localpolicyrecordkeys.h>
#include <localpolicytemplatefile.h>
#include <localuserpolicypasswordexpirationreadtask.h>
#include <localuserpolicypasswordexpirationupdatetask.h>

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <pwd.h>
#include <shadow.h>

namespace {

// The profiles under pam-configs are the source that the policy tasks edit; pam-auth-update builds
// the common-* files in pam.d from them. The tests therefore look at both ends.
const QString tallyProfile = QStringLiteral("/usr/share/pam-configs/tally");
const QString cracklibProfile = QStringLiteral("/usr/share/pam-configs/cracklib");
const QString commonAuth = QStringLiteral("/etc/pam.d/common-auth");
const QString commonPassword = QStringLiteral("/etc/pam.d/common-password");

// Profiles as a distribution ships them; the policy tasks rewrite their module lines.
const QByteArray tallyProfileText = "Name: Lock out accounts after failed logins\n"
                                    "Default: yes\n"
                                    "Priority: 900\n"
                                    "Auth-Type: Primary\n"
                                    "Auth:\n"
                                    "\trequired\tpam_tally.so onerr=fail deny=3\n"
                                    "Auth-Initial:\n"
                                    "\trequired\tpam_tally.so onerr=fail deny=3\n";
// The module stands in two sections, so the profile has two lines to rewrite. pam-auth-update
// takes the -Initial section for the first module of the stack and the other one further down, so
// the generated file gets one line.
const QByteArray cracklibProfileText = "Name: Cracklib password strength checking\n"
                                       "Default: yes\n"
                                       "Priority: 1024\n"
                                       "Password-Type: Primary\n"
                                       "Password:\n"
                                       "\trequisite\tpam_cracklib.so retry=3 minlen=8 difok=3\n"
                                       "Password-Initial:\n"
                                       "\trequisite\tpam_cracklib.so retry=3 minlen=8 difok=3\n";

// The lines of a PAM file that name the module, without the file's comments.
QStringList moduleLines(const QString &path, const QString &module)
{
    QStringList lines;
    const QStringList all = QString::fromUtf8(VmGuest::readFile(path)).split(QLatin1Char('\n'));
    for (const QString &line : all) {
        // Drops comments that start in the first column. The remaining lines keep their order and
        // their tabs, which the check for the leading "password" column relies on.
        if (!line.startsWith(QLatin1Char('#')) && line.contains(module))
            lines.append(line);
    }
    return lines;
}

// The options after the module name, as one blank-separated text.
QString optionsAfter(const QString &line, const QString &module)
{
    // simplified() turns tabs and runs of blanks into single blanks, so a profile line and a
    // generated line compare equal whatever their padding. "requisite pam_cracklib.so  retry=3
    // minlen=8" gives "retry=3 minlen=8". A line without the module and a line without options
    // both give an empty text.
    const int at = line.indexOf(module);
    return at < 0 ? QString() : line.mid(at + module.size()).simplified();
}

// The shadow file counts dates as days since 1 January 1970. 31 January 2030 gives 21945: 60 years
// of 365 days, 15 leap days and 30 days of January. An invalid date gives 0.
qlonglong dayNumber(const QDate &date)
{
    return QDate(1970, 1, 1).daysTo(date);
}

// chage prints dates as strftime's "%b %d, %Y" in the C locale.
QString chageDate(qlonglong days)
{
    // The reverse of dayNumber() in chage's format: 21945 gives "Jan 31, 2030". The C locale keeps
    // the month names English whatever the guest's language is, and dd pads the day, so the fourth
    // becomes "04".
    return QLocale::c().toString(QDate(1970, 1, 1).addDays(days), QStringLiteral("MMM dd, yyyy"));
}

// "useradd -D" as key -> value.
QMap<QString, QString> useraddDefaults()
{
    QMap<QString, QString> defaults;
    const VmGuest::ProcessResult listing
        = VmGuest::run(QStringLiteral("useradd"), {QStringLiteral("-D")});
    for (const QString &line :
         QString::fromLocal8Bit(listing.standardOutput).split(QLatin1Char('\n'))) {
        // Splits at the first equals sign, so a value may hold more of them. A setting without a
        // value stays in the map with an empty text.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            defaults.insert(line.left(equals), line.mid(equals + 1));
    }
    return defaults;
}

// Keeps the order of the children, so comparing the result checks the order of the templates as
// well as their names.
QStringList childTitles(const TreeNode *node)
{
    QStringList titles;
    for (const TreeNode *child : node->childNodes())
        titles.append(child->title());
    return titles;
}

} // namespace

// Checks each policy from the outside: a task writes it, then the files, chage, useradd or the
// shadow entry are examined, and a read task must return the same values. The cases share one
// system and one module and build on each other, so their order matters. For example, the default
// expiration case that updates uses the element and page that the reading case registered.
class TestPolicySystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void complexityReadsTheInstalledProfile();
    void complexityUpdateRegeneratesCommonPassword_data();
    void complexityUpdateRegeneratesCommonPassword();
    void lockoutUpdateReachesCommonAuth();
    void defaultExpirationReadsTheShippedFiles();
    void defaultExpirationReachesNewAccounts();
    void userExpirationMatchesChage_data();
    void userExpirationMatchesChage();
    void templateStoreOnItsRealPath();

private:
    // Runs the task and returns the map that the page received, or an empty map if the task
    // delivered no record. The report is filled in either case.
    QVariantMap read(Element *element, CapturePage *page, AbstractTask *task, TaskReport *report);

    Module _module{QStringLiteral("VmPolicyModule"), nullptr};
    OrdinaryElement *_lockout = nullptr;
    OrdinaryElement *_complexity = nullptr;
    CapturePage *_lockoutPage = nullptr;
    CapturePage *_complexityPage = nullptr;
    // Created by the first row of userExpirationMatchesChage() and used again by the later rows,
    // so the module gets a single element and page of this type.
    SupplementElement *_userExpiration = nullptr;
    CapturePage *_userExpirationPage = nullptr;
};

void TestPolicySystem::initTestCase()
{
    // Element and page carry the same type and are tied together below; the page is where read()
    // picks up the result of a task.
    _lockout = new OrdinaryElement(_module, Module::isAdministratorHierarchy);
    _lockout->setElementType(LocalPolicyElementTypes::lockout);
    _complexity = new OrdinaryElement(_module, Module::isAdministratorHierarchy);
    _complexity->setElementType(LocalPolicyElementTypes::passwordComplexity);
    _module.elementNodes().append(_lockout);
    _module.elementNodes().append(_complexity);
    _lockoutPage = new CapturePage(_module, LocalPolicyElementTypes::lockout);
    _complexityPage = new CapturePage(_module, LocalPolicyElementTypes::passwordComplexity);
    _module.insertElementWidget(_lockoutPage);
    _module.insertElementWidget(_complexityPage);
    _lockoutPage->element = _lockout;
    _complexityPage->element = _complexity;

    // Install the profiles the way a package would, and let the system enable them.
    QVERIFY(VmGuest::writeFile(tallyProfile, tallyProfileText));
    QVERIFY(VmGuest::writeFile(cracklibProfile, cracklibProfileText));
    // --package runs without asking questions. Both profiles say "Default: yes", so they are
    // candidates for being enabled without a choice by the user.
    OVK_VM_RUN(QStringLiteral("pam-auth-update"), {QStringLiteral("--package")});
    // Proves that the generated file starts with the module in place. The tally profile gets no
    // such check, because lockoutUpdateReachesCommonAuth() deals with both outcomes. A failure
    // here keeps the other cases from running.
    QCOMPARE(moduleLines(commonPassword, QStringLiteral("pam_cracklib.so")).size(), 1);
}

QVariantMap TestPolicySystem::read(Element *element, CapturePage *page, AbstractTask *task,
                                   TaskReport *report)
{
    Q_UNUSED(element)
    const int before = page->reads;
    *report = VmGuest::perform(task);
    // The page keeps its map from one read to the next. Comparing the counter shows whether this
    // task delivered a record, so a failed read cannot pass with old values.
    return page->reads > before ? page->lastMap : QVariantMap();
}

void TestPolicySystem::complexityReadsTheInstalledProfile()
{
    TaskReport report;
    const QVariantMap record
        = read(_complexity, _complexityPage, new LocalPolicyPasswordComplexityReadTask(_complexity),
               &report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    // The three flags are reported as false although the profile does not name them, while the
    // credits it does not name are missing from the record. retry and difok are no part of the
    // policy and are not reported.
    const QVariantMap expected{{ComplexityKeys::rejectUsername, false},
                               {ComplexityKeys::gecosCheck, false},
                               {ComplexityKeys::enforceForRoot, false},
                               {ComplexityKeys::minimumLength, 8}};
    // The maps must match as a whole, so a surplus key fails the test just as a missing or wrong
    // one does.
    QCOMPARE(record, expected);
}

void TestPolicySystem::complexityUpdateRegeneratesCommonPassword_data()
{
    // The column names must be the ones that the test function fetches.
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QString>("options");

    // Rows run in order on the same system: each update starts from what the last one left.
    QTest::newRow("a stricter policy reaches common-password through pam-auth-update")
        << QVariantMap{{ComplexityKeys::rejectUsername, true},
                       {ComplexityKeys::gecosCheck, false},
                       {ComplexityKeys::enforceForRoot, false},
                       {ComplexityKeys::minimumLength, 10},
                       {ComplexityKeys::lowerCaseCredit, -1},
                       {ComplexityKeys::upperCaseCredit, 0},
                       {ComplexityKeys::digitCredit, 0},
                       {ComplexityKeys::otherCredit, 0}}
        << "retry=3 difok=3 reject_username minlen=10 lcredit=-1 ucredit=0 dcredit=0 ocredit=0";
    // Turns over the three flags and changes the numbers, so an option left from the first row
    // would show. retry=3 and difok=3 stay in front, since the update keeps options that the
    // policy does not manage.
    QTest::newRow("a second update replaces the first one")
        << QVariantMap{{ComplexityKeys::rejectUsername, false},
                       {ComplexityKeys::gecosCheck, true},
                       {ComplexityKeys::enforceForRoot, true},
                       {ComplexityKeys::minimumLength, 12},
                       {ComplexityKeys::lowerCaseCredit, 0},
                       {ComplexityKeys::upperCaseCredit, -2},
                       {ComplexityKeys::digitCredit, -1},
                       {ComplexityKeys::otherCredit, 0}}
        << "retry=3 difok=3 gecoscheck enforce_for_root minlen=12 lcredit=0 ucredit=-2 dcredit=-1 "
           "ocredit=0";
    // Leaves out the length and the four credits. A key missing from the record must remove its
    // option from the line, unlike a credit of 0, which is written as "=0".
    QTest::newRow("a policy without a minimum length leaves no minlen behind")
        << QVariantMap{{ComplexityKeys::rejectUsername, false},
                       {ComplexityKeys::gecosCheck, false},
                       {ComplexityKeys::enforceForRoot, false}}
        << "retry=3 difok=3";
}

void TestPolicySystem::complexityUpdateRegeneratesCommonPassword()
{
    QFETCH(QVariantMap, record);
    QFETCH(QString, options);

    // The record goes to the update task, which takes it from here. The row's own map stays
    // unchanged for the comparison at the end.
    auto *exported = new ElementData;
    exported->map() = record;
    const TaskReport update
        = VmGuest::perform(new LocalPolicyPasswordComplexityUpdateTask(_complexity, exported));
    QVERIFY2(update.status == TaskDescription::Done, qPrintable(VmGuest::describe(update)));
    // A message along with Done does not fail the test; it is logged for whoever reads the output.
    if (!update.message.isEmpty())
        qInfo("update warning: %s", qPrintable(update.message));

    const QString module = QStringLiteral("pam_cracklib.so");
    const QStringList profileLines = moduleLines(cracklibProfile, module);
    // Both sections must get the new options, otherwise the result would depend on the place of
    // the module in the stack.
    QCOMPARE(profileLines.size(), 2);
    for (const QString &line : profileLines)
        QCOMPARE(optionsAfter(line, module), options);
    const QStringList generated = moduleLines(commonPassword, module);
    // Exactly one line: a second would mean that the old text was kept beside the new one, and
    // none that the profile was not enabled.
    QCOMPARE(generated.size(), 1);
    // The profile lines have no type column, so a leading "password" shows that pam-auth-update
    // produced this line.
    QVERIFY2(generated.first().startsWith(QLatin1String("password\t")),
             qPrintable(generated.first()));
    QCOMPARE(optionsAfter(generated.first(), module), options);

    TaskReport report;
    const QVariantMap readBack
        = read(_complexity, _complexityPage, new LocalPolicyPasswordComplexityReadTask(_complexity),
               &report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    // Closes the circle: the options in the profile must turn back into the record they came from,
    // with no key added for an option that was left out.
    QCOMPARE(readBack, record);
}

void TestPolicySystem::lockoutUpdateReachesCommonAuth()
{
    // A true flag becomes a bare option and a false one leaves no trace, so this record gives
    // no_reset, deny=5 and unlock_time=600. The profile starts with deny=3, so the old number has
    // to be replaced; onerr=fail is kept.
    const QVariantMap record{{LockoutKeys::perUser, false},
                             {LockoutKeys::noReset, true},
                             {LockoutKeys::magicRoot, false},
                             {LockoutKeys::deny, 5},
                             {LockoutKeys::unlockTime, 600}};
    auto *exported = new ElementData;
    exported->map() = record;
    // The status is not checked yet, because the right one depends on whether common-auth got the
    // module.
    const TaskReport update
        = VmGuest::perform(new LocalPolicyLockoutUpdateTask(_lockout, exported));

    // The profile is rewritten whatever pam-auth-update makes of it.
    const QString module = QStringLiteral("pam_tally.so");
    const QString options = QStringLiteral("onerr=fail no_reset deny=5 unlock_time=600");
    // Two lines again, one for Auth and one for Auth-Initial, and both must carry the new options.
    const QStringList profileLines = moduleLines(tallyProfile, module);
    QCOMPARE(profileLines.size(), 2);
    for (const QString &line : profileLines)
        QCOMPARE(optionsAfter(line, module), options);

    // Debian's pam-auth-update drops every profile that names pam_tally, exits 0 and leaves
    // common-auth without the module. No lockout is then in force, which only a failed
    // update would tell the administrator.
    const QStringList generated = moduleLines(commonAuth, module);
    if (generated.isEmpty()) {
        TaskReport report;
        // The record is dropped; the report alone is wanted, for the log line that shows what the
        // read says in this state.
        read(_lockout, _lockoutPage, new LocalPolicyLockoutReadTask(_lockout), &report);
        qInfo("common-auth has no pam_tally line; update %s; read %s",
              qPrintable(VmGuest::describe(update)), qPrintable(VmGuest::describe(report)));
        // Abort ends the case at the expected failure. If the update does report Failed, no
        // expectation is set and the check passes as it stands.
        if (update.status != TaskDescription::Failed)
            QEXPECT_FAIL("", "pam-auth-update left pam_tally out; the update still reports done",
                         Abort);
        QVERIFY2(update.status == TaskDescription::Failed, qPrintable(VmGuest::describe(update)));
        // Without a generated line there is nothing more to compare, and first() on the empty list
        // below would be invalid.
        return;
    }
    // From here on the module is in common-auth, so the update has to be a plain success and the
    // generated options must equal those of the profile.
    QVERIFY2(update.status == TaskDescription::Done, qPrintable(VmGuest::describe(update)));
    QCOMPARE(generated.size(), 1);
    QCOMPARE(optionsAfter(generated.first(), module), options);

    TaskReport report;
    const QVariantMap readBack
        = read(_lockout, _lockoutPage, new LocalPolicyLockoutReadTask(_lockout), &report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QCOMPARE(readBack, record);
}

void TestPolicySystem::defaultExpirationReadsTheShippedFiles()
{
    // Element and page are local variables, but they are registered in the module;
    // defaultExpirationReachesNewAccounts() finds them there by their type.
    auto *element = new OrdinaryElement(_module, Module::isAdministratorHierarchy);
    element->setElementType(LocalPolicyElementTypes::passwordExpiration);
    _module.elementNodes().append(element);
    auto *page = new CapturePage(_module, LocalPolicyElementTypes::passwordExpiration);
    _module.insertElementWidget(page);
    page->element = element;

    TaskReport report;
    const QVariantMap record
        = read(element, page, new LocalPolicyPasswordExpirationReadTask(element), &report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    // Debian's login.defs sets the three ages; its useradd defaults are all commented out.
    const QVariantMap expected{{PasswordLifeKeys::maxInterval, 99999},
                               {PasswordLifeKeys::minInterval, 0},
                               {PasswordLifeKeys::warningInterval, 7}};
    // The inactive and expiry keys must be absent, not zero, as nothing sets them yet. The next
    // case relies on these shipped values when it builds its expected text.
    QCOMPARE(record, expected);
}

void TestPolicySystem::defaultExpirationReachesNewAccounts()
{
    // Finds what defaultExpirationReadsTheShippedFiles() registered. Run without that case, this
    // one stops at the null check.
    auto *element = qobject_cast<OrdinaryElement *>(
        _module.element(LocalPolicyElementTypes::passwordExpiration));
    QVERIFY(element);
    auto *page = qobject_cast<CapturePage *>(
        _module.elementWidget(LocalPolicyElementTypes::passwordExpiration));
    QVERIFY(page);

    // 31 January 2030 as day 21945. The same date appears below as text in the useradd file and as
    // a number in the shadow entry.
    const qlonglong expiry = dayNumber(QDate(2030, 1, 31));
    const QVariantMap record{{PasswordLifeKeys::maxInterval, 90},
                             {PasswordLifeKeys::minInterval, 2},
                             {PasswordLifeKeys::warningInterval, 10},
                             {PasswordLifeKeys::inactiveInterval, 30},
                             {PasswordLifeKeys::expireDate, expiry}};
    // Both files are saved before the update, so the expected texts can be derived from what was
    // really installed.
    const QByteArray loginDefs = VmGuest::readFile(QStringLiteral("/etc/login.defs"));
    const QByteArray useradd = VmGuest::readFile(QStringLiteral("/etc/default/useradd"));
    auto *exported = new ElementData;
    exported->map() = record;
    const TaskReport update
        = VmGuest::perform(new LocalPolicyPasswordExpirationUpdateTask(element, exported));
    // A success here comes with a warning, because these defaults do not touch existing accounts;
    // the exact text is checked too.
    QVERIFY2(update.status == TaskDescription::DoneWithWarnings,
             qPrintable(VmGuest::describe(update)));
    QCOMPARE(update.message,
             QStringLiteral(
                 "Default password expiration policy will be applied only for new user creation"));

    // Only the settings' lines change: Debian's files mention the keys in comments too, and
    // its useradd defaults have them commented out, so they are added at the end.
    QByteArray expectedLoginDefs = loginDefs;
    // The newlines on both sides tie the pattern to the whole line, so a comment that mentions the
    // key stays as it is. The tab becomes a single blank. If the shipped line looks different,
    // nothing is replaced and the comparison below fails.
    expectedLoginDefs.replace("\nPASS_MAX_DAYS\t99999\n", "\nPASS_MAX_DAYS 90\n");
    expectedLoginDefs.replace("\nPASS_MIN_DAYS\t0\n", "\nPASS_MIN_DAYS 2\n");
    expectedLoginDefs.replace("\nPASS_WARN_AGE\t7\n", "\nPASS_WARN_AGE 10\n");
    QCOMPARE(VmGuest::readFile(QStringLiteral("/etc/login.defs")), expectedLoginDefs);
    // The old content must stay byte for byte, with the two settings behind it in this order. The
    // day number is written as an ISO date here.
    QCOMPARE(VmGuest::readFile(QStringLiteral("/etc/default/useradd")),
             useradd + "INACTIVE=30\nEXPIRE=2030-01-31\n");

    // Asks useradd itself, which shows that the tool accepts the added lines and not just that
    // they are in the file.
    const QMap<QString, QString> defaults = useraddDefaults();
    QCOMPARE(defaults.value(QStringLiteral("INACTIVE")), QStringLiteral("30"));
    QCOMPARE(defaults.value(QStringLiteral("EXPIRE")), QStringLiteral("2030-01-31"));

    // A new account takes the ages from login.defs and the rest from the useradd defaults.
    OVK_VM_RUN(QStringLiteral("useradd"), {QStringLiteral("-M"), QStringLiteral("ovkvmnew")});
    // getspnam() returns a pointer to storage that a later call may overwrite, so the fields are
    // compared before anything else looks up an entry. The null check also catches an account
    // without a shadow entry.
    const struct spwd *shadow = getspnam("ovkvmnew");
    QVERIFY(shadow);
    QCOMPARE(qlonglong(shadow->sp_max), qlonglong(90));
    QCOMPARE(qlonglong(shadow->sp_min), qlonglong(2));
    QCOMPARE(qlonglong(shadow->sp_warn), qlonglong(10));
    QCOMPARE(qlonglong(shadow->sp_inact), qlonglong(30));
    // The date has gone from a number to text and back through useradd; a shift by one day on the
    // way would show here.
    QCOMPARE(qlonglong(shadow->sp_expire), expiry);

    TaskReport report;
    const QVariantMap readBack
        = read(element, page, new LocalPolicyPasswordExpirationReadTask(element), &report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    // The read has to gather the five values from two files, the ages from login.defs and the
    // other two from the useradd defaults.
    QCOMPARE(readBack, record);
}

// The rows work on one account in this order. The first sets every value, so the later rows have
// something to clear.
void TestPolicySystem::userExpirationMatchesChage_data()
{
    QTest::addColumn<QVariantMap>("record");

    QTest::newRow("every setting reaches the shadow entry")
        << QVariantMap{{PasswordLifeKeys::maxInterval, qlonglong(90)},
                       {PasswordLifeKeys::minInterval, qlonglong(1)},
                       {PasswordLifeKeys::warningInterval, qlonglong(7)},
                       {PasswordLifeKeys::inactiveInterval, qlonglong(14)},
                       {PasswordLifeKeys::expireDate, dayNumber(QDate(2030, 1, 31))}};
    // The four settings that are missing from this record must be removed, not left at the values
    // of the row before.
    QTest::newRow("an expiry date alone clears the ages")
        << QVariantMap{{PasswordLifeKeys::expireDate, dayNumber(QDate(2029, 7, 4))}};
    // Takes away the expiry date too, which is all that the second row left.
    QTest::newRow("an empty record clears every setting") << QVariantMap();
}

void TestPolicySystem::userExpirationMatchesChage()
{
    QFETCH(QVariantMap, record);
    const QString user = QStringLiteral("ovkvmaging");
    if (!getpwnam("ovkvmaging"))
        OVK_VM_RUN(QStringLiteral("useradd"), {QStringLiteral("-M"), user});

    if (!_userExpiration) {
        _userExpiration = new SupplementElement(_module, Module::isAdministratorHierarchy);
        _userExpiration->setElementType(LocalPolicyElementTypes::userPasswordExpiration);
        _userExpiration->setTitle(user);
        _module.elementNodes().append(_userExpiration);
        _userExpirationPage
            = new CapturePage(_module, LocalPolicyElementTypes::userPasswordExpiration);
        _module.insertElementWidget(_userExpirationPage);
        _userExpirationPage->element = _userExpiration;
    }
    SupplementElement *element = _userExpiration;

    auto *exported = new ElementData;
    exported->map() = record;
    exported->insert(PasswordLifeKeys::name, user);
    const TaskReport update
        = VmGuest::perform(new LocalUserPolicyPasswordExpirationUpdateTask(element, exported));
    QVERIFY2(update.status == TaskDescription::Done, qPrintable(VmGuest::describe(update)));

    const QMap<QString, QString> listed = VmGuest::chageList(user);
    const auto number = [&record](const QString &key) {
        return record.contains(key) ? record.value(key).toString() : QStringLiteral("-1");
    };
    QCOMPARE(listed.value(QStringLiteral("Minimum number of days between password change")),
             number(PasswordLifeKeys::minInterval));
    QCOMPARE(listed.value(QStringLiteral("Maximum number of days between password change")),
             number(PasswordLifeKeys::maxInterval));
    QCOMPARE(listed.value(QStringLiteral("Number of days of warning before password expires")),
             number(PasswordLifeKeys::warningInterval));
    QCOMPARE(listed.value(QStringLiteral("Account expires")),
             record.contains(PasswordLifeKeys::expireDate)
                 ? chageDate(record.value(PasswordLifeKeys::expireDate).toLongLong())
                 : QStringLiteral("never"));
    const struct spwd *shadow = getspnam("ovkvmaging");
    QVERIFY(shadow);
    QCOMPARE(listed.value(QStringLiteral("Password inactive")),
             record.contains(PasswordLifeKeys::inactiveInterval) ? chageDate(
                 shadow->sp_lstchg + record.value(PasswordLifeKeys::maxInterval).toLongLong()
                 + record.value(PasswordLifeKeys::inactiveInterval).toLongLong())
                                                                 : QStringLiteral("never"));

    TaskReport report;
    const QVariantMap readBack
        = read(element, _userExpirationPage, new LocalUserPolicyPasswordExpirationReadTask(element),
               &report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QVariantMap expected = record;
    expected.insert(PasswordLifeKeys::name, user);
    QCOMPARE(readBack, expected);
}

void TestPolicySystem::templateStoreOnItsRealPath()
{
    // The package installs an empty store.
    QVERIFY(QDir().mkpath(QFileInfo(templatesFilePath).path()));
    // Truncates whatever is there, so the lists below hold the templates of this case and no
    // others.
    QVERIFY(VmGuest::writeFile(templatesFilePath, QByteArray()));

    // No page is made for the container, because the templates appear as its child elements and
    // are checked there.
    auto *container = new LocalPolicyPasswordExpirtaionTemplatesElement(
        _module, Module::isAdministratorHierarchy);
    _module.elementNodes().append(container);

    // The first template leaves out two settings and the second has them all, so the store must
    // keep a missing value apart from a set one.
    const QList<QVariantMap> templates{
        {{PasswordLifeKeys::name, QStringLiteral("standard")},
         {PasswordLifeKeys::maxInterval, qlonglong(90)},
         {PasswordLifeKeys::minInterval, qlonglong(1)},
         {PasswordLifeKeys::warningInterval, qlonglong(7)}},
        {{PasswordLifeKeys::name, QStringLiteral("strict")},
         {PasswordLifeKeys::maxInterval, qlonglong(30)},
         {PasswordLifeKeys::minInterval, qlonglong(1)},
         {PasswordLifeKeys::warningInterval, qlonglong(14)},
         {PasswordLifeKeys::inactiveInterval, qlonglong(7)},
         {PasswordLifeKeys::expireDate, dayNumber(QDate(2030, 1, 31))}}};
    for (const QVariantMap &values : templates) {
        // Filled from a copy, which keeps the list intact as the expected value for the
        // comparisons below.
        auto *record = new ElementData;
        record->map() = values;
        const TaskReport created = VmGuest::perform(
            new LocalPolicyPasswordExpirationTemplateCreateTask(container, record));
        QVERIFY2(created.status == TaskDescription::Done, qPrintable(VmGuest::describe(created)));
    }
    // Qt keeps the owner, user, group and others in one hex digit each, so the mask covers all
    // four. The user digit holds the rights of the current user, who is the owner here. Together
    // the flags mean mode 0644.
    QCOMPARE(QFileInfo(templatesFilePath).permissions() & 0x7777,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                 | QFile::ReadGroup | QFile::ReadOther);

    // A fresh list read finds both in the file, with every value.
    const TaskReport listed = VmGuest::perform(
        new LocalPolicyPasswordExpirationTemplatesReadTask(container, new ElementData));
    QVERIFY2(listed.status == TaskDescription::Done, qPrintable(VmGuest::describe(listed)));
    // The children must appear in the order of creation, which the loop below needs to match row 0
    // with "standard" and row 1 with "strict".
    QCOMPARE(childTitles(container), QStringList({"standard", "strict"}));
    for (int row = 0; row < templates.size(); ++row) {
        auto *element = qobject_cast<Element *>(container->child(row));
        // Both the cast and the data are checked before the map is used, since either may be null.
        QVERIFY(element && element->elementData());
        QCOMPARE(element->elementData()->map(), templates.at(row));
    }

    // Rename the first, delete the second, and read the file again.
    auto *standard = qobject_cast<Element *>(container->child(0));
    // Starts from the full set of values, so the update changes the name and the maximum and has
    // to leave the other two alone.
    auto *renamed = new ElementData;
    renamed->map() = templates.at(0);
    renamed->insert(PasswordLifeKeys::name, QStringLiteral("relaxed"));
    renamed->insert(PasswordLifeKeys::maxInterval, qlonglong(180));
    // The element still stands for "standard" while the record says "relaxed", which is what makes
    // this a rename and not a new template.
    const TaskReport updated
        = VmGuest::perform(new LocalPolicyPasswordExpirationTemplateUpdateTask(standard, renamed));
    QVERIFY2(updated.status == TaskDescription::Done, qPrintable(VmGuest::describe(updated)));
    // Fetched after the update, and its title is checked before the delete, so a changed order
    // cannot remove the wrong template.
    auto *strict = qobject_cast<Element *>(container->child(1));
    QCOMPARE(strict->title(), QStringLiteral("strict"));
    const TaskReport deleted
        = VmGuest::perform(new LocalPolicyPasswordExpirationTemplateDeleteTask(strict));
    QVERIFY2(deleted.status == TaskDescription::Done, qPrintable(VmGuest::describe(deleted)));

    // Reads the store again, so the checks below see what is in the file and not what the two
    // tasks did to the tree.
    const TaskReport relisted = VmGuest::perform(
        new LocalPolicyPasswordExpirationTemplatesReadTask(container, new ElementData));
    QVERIFY2(relisted.status == TaskDescription::Done, qPrintable(VmGuest::describe(relisted)));
    QCOMPARE(childTitles(container), QStringList({"relaxed"}));
    // Built anew from the list, because the renamed record was handed to the update task.
    QVariantMap expected = templates.at(0);
    expected.insert(PasswordLifeKeys::name, QStringLiteral("relaxed"));
    expected.insert(PasswordLifeKeys::maxInterval, qlonglong(180));
    QCOMPARE(qobject_cast<Element *>(container->child(0))->elementData()->map(), expected);
    const QByteArray file = VmGuest::readFile(templatesFilePath);
    // Looks at the raw text as well: a deleted entry that the reader merely skips would pass the
    // list check but fail here. The file's content is the failure message.
    QVERIFY2(file.contains("relaxed") && !file.contains("strict"), file.constData());
}

OVK_VM_TEST_MAIN(TestPolicySystem)

#include "tst_policysystem.moc"
