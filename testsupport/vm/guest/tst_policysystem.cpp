// The local policy tasks on a real system: pam-auth-update and the generated PAM files.
#include "capturepage.h"
#include "vmguest.h"

#include <localpolicylockoutreadtask.h>
#include <localpolicylockoutupdatetask.h>
#include <localpolicypasswordcomplexityreadtask.h>
#include <localpolicypasswordcomplexityupdatetask.h>
#include <localpolicyrecordkeys.h>

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>

#include <QRegularExpression>

namespace {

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
        if (!line.startsWith(QLatin1Char('#')) && line.contains(module))
            lines.append(line);
    }
    return lines;
}

// The options after the module name, as one blank-separated text.
QString optionsAfter(const QString &line, const QString &module)
{
    const int at = line.indexOf(module);
    return at < 0 ? QString() : line.mid(at + module.size()).simplified();
}

} // namespace

class TestPolicySystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void complexityReadsTheInstalledProfile();
    void complexityUpdateRegeneratesCommonPassword_data();
    void complexityUpdateRegeneratesCommonPassword();
    void lockoutUpdateReachesCommonAuth();

private:
    QVariantMap read(Element *element, CapturePage *page, AbstractTask *task, TaskReport *report);

    Module _module{QStringLiteral("VmPolicyModule"), nullptr};
    OrdinaryElement *_lockout = nullptr;
    OrdinaryElement *_complexity = nullptr;
    CapturePage *_lockoutPage = nullptr;
    CapturePage *_complexityPage = nullptr;
};

void TestPolicySystem::initTestCase()
{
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
    OVK_VM_RUN(QStringLiteral("pam-auth-update"), {QStringLiteral("--package")});
    QCOMPARE(moduleLines(commonPassword, QStringLiteral("pam_cracklib.so")).size(), 1);
}

QVariantMap TestPolicySystem::read(Element *element, CapturePage *page, AbstractTask *task,
                                   TaskReport *report)
{
    Q_UNUSED(element)
    const int before = page->reads;
    *report = VmGuest::perform(task);
    return page->reads > before ? page->lastMap : QVariantMap();
}

void TestPolicySystem::complexityReadsTheInstalledProfile()
{
    TaskReport report;
    const QVariantMap record
        = read(_complexity, _complexityPage, new LocalPolicyPasswordComplexityReadTask(_complexity),
               &report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    const QVariantMap expected{{ComplexityKeys::rejectUsername, false},
                               {ComplexityKeys::gecosCheck, false},
                               {ComplexityKeys::enforceForRoot, false},
                               {ComplexityKeys::minimumLength, 8}};
    QCOMPARE(record, expected);
}

void TestPolicySystem::complexityUpdateRegeneratesCommonPassword_data()
{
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

    auto *exported = new ElementData;
    exported->map() = record;
    const TaskReport update
        = VmGuest::perform(new LocalPolicyPasswordComplexityUpdateTask(_complexity, exported));
    QVERIFY2(update.status == TaskDescription::Done, qPrintable(VmGuest::describe(update)));
    if (!update.message.isEmpty())
        qInfo("update warning: %s", qPrintable(update.message));

    const QString module = QStringLiteral("pam_cracklib.so");
    const QStringList profileLines = moduleLines(cracklibProfile, module);
    QCOMPARE(profileLines.size(), 2);
    for (const QString &line : profileLines)
        QCOMPARE(optionsAfter(line, module), options);
    const QStringList generated = moduleLines(commonPassword, module);
    QCOMPARE(generated.size(), 1);
    QVERIFY2(generated.first().startsWith(QLatin1String("password\t")),
             qPrintable(generated.first()));
    QCOMPARE(optionsAfter(generated.first(), module), options);

    TaskReport report;
    const QVariantMap readBack
        = read(_complexity, _complexityPage, new LocalPolicyPasswordComplexityReadTask(_complexity),
               &report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QCOMPARE(readBack, record);
}

void TestPolicySystem::lockoutUpdateReachesCommonAuth()
{
    const QVariantMap record{{LockoutKeys::perUser, false},
                             {LockoutKeys::noReset, true},
                             {LockoutKeys::magicRoot, false},
                             {LockoutKeys::deny, 5},
                             {LockoutKeys::unlockTime, 600}};
    auto *exported = new ElementData;
    exported->map() = record;
    const TaskReport update
        = VmGuest::perform(new LocalPolicyLockoutUpdateTask(_lockout, exported));
    QVERIFY2(update.status == TaskDescription::Done, qPrintable(VmGuest::describe(update)));

    const QString module = QStringLiteral("pam_tally.so");
    const QStringList profileLines = moduleLines(tallyProfile, module);
    QCOMPARE(profileLines.size(), 2);
    for (const QString &line : profileLines)
        QCOMPARE(optionsAfter(line, module),
                 QStringLiteral("onerr=fail no_reset deny=5 unlock_time=600"));

    // Debian's pam-auth-update drops every profile that names pam_tally, exits 0 and leaves
    // common-auth without the module: the update reports done while no lockout is in force.
    const QStringList generated = moduleLines(commonAuth, module);
    QEXPECT_FAIL("", "pam-auth-update ignores pam_tally profiles; the update still reports done",
                 Abort);
    QCOMPARE(generated.size(), 1);
    QCOMPARE(optionsAfter(generated.first(), module),
             QStringLiteral("onerr=fail no_reset deny=5 unlock_time=600"));

    TaskReport report;
    const QVariantMap readBack
        = read(_lockout, _lockoutPage, new LocalPolicyLockoutReadTask(_lockout), &report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QCOMPARE(readBack, record);
}

OVK_VM_TEST_MAIN(TestPolicySystem)

#include "tst_policysystem.moc"
