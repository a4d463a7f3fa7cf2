// The local policy plugin's pages on a real system: the built plugin loaded as the console
// loads it, each page opened, edited and applied the way the console does.
#include "vmguest.h"

#include <ovktest/pageopener.h>

#include <ovk/element.h>
#include <ovk/module.h>
#include <ovk/plugin.h>
#include <ovk/taskobserver.h>
#include <ovk/vieweditelementwidget.h>

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QSpinBox>

#include <pwd.h>

#include <memory>

namespace {

const QString tallyProfile = QStringLiteral("/usr/share/pam-configs/tally");
const QString commonAuth = QStringLiteral("/etc/pam.d/common-auth");
const QString loginDefs = QStringLiteral("/etc/login.defs");
const QString useraddDefaults = QStringLiteral("/etc/default/useradd");
const QString templatesFile
    = QStringLiteral("/usr/share/vorn/data/ovk-local-policy-plugin/templates.conf");
const QString pageUser = QStringLiteral("ovkvmpage");

const QByteArray tallyProfileText = "Name: Lock out accounts after failed logins\n"
                                    "Default: yes\n"
                                    "Priority: 900\n"
                                    "Auth-Type: Primary\n"
                                    "Auth:\n"
                                    "\trequired\tpam_tally.so onerr=fail deny=3\n"
                                    "Auth-Initial:\n"
                                    "\trequired\tpam_tally.so onerr=fail deny=3\n";

// The "deny" values of the module's lines in a PAM file, comments left out.
QStringList denyValues(const QString &path)
{
    QStringList values;
    const QRegularExpression deny(QStringLiteral("\\bdeny=(\\d+)"));
    const QStringList lines = QString::fromUtf8(VmGuest::readFile(path)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1String("pam_tally.so")))
            continue;
        const QRegularExpressionMatch match = deny.match(line);
        values.append(match.hasMatch() ? match.captured(1) : QString());
    }
    return values;
}

QString describeReports(const QList<TaskReport> &reports)
{
    QStringList lines;
    for (const TaskReport &report : reports)
        lines.append(VmGuest::describe(report));
    return lines.join(QLatin1String("; "));
}

} // namespace

class TestPolicyPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void lockoutPageChangesDeny();
    void defaultExpirationPageChangesMaximumAge();
    void userExpirationPageChangesWarningPeriod();

private:
    Module *module(const QString &id) const;
    QSpinBox *spinBox(QWidget *page, const char *name);
    QList<TaskReport> apply(ViewEditElementWidget *page);

    QPluginLoader _loader{QStringLiteral(OVK_POLICY_PLUGIN_FILE)};
    QPointer<Plugin> _plugin;
    std::unique_ptr<Module> _hostUsers;
    QByteArray _savedCommonAuth;
    QByteArray _savedTallyProfile;
    bool _hadTallyProfile = false;
};

void TestPolicyPages::initTestCase()
{
    // The plugin is valid only with its templates file, which the install rules provide.
    if (!QFile::exists(templatesFile)) {
        QVERIFY(QDir().mkpath(QFileInfo(templatesFile).path()));
        QVERIFY(VmGuest::writeFile(templatesFile, QByteArray()));
    }
    // Debian's pam-auth-update drops every pam_tally profile from what it generates, but keeps
    // a common-auth that was changed by hand: the set-up of a machine that still locks out.
    // Put back at the end: Debian 12 has no pam_tally.so, so the line left in common-auth would
    // fail every later PAM session of the guest, cron's included.
    _savedCommonAuth = VmGuest::readFile(commonAuth);
    _hadTallyProfile = QFile::exists(tallyProfile);
    _savedTallyProfile = VmGuest::readFile(tallyProfile);
    QVERIFY(VmGuest::writeFile(tallyProfile, tallyProfileText));
    QVERIFY(VmGuest::appendFile(commonAuth, "auth\trequired\tpam_tally.so onerr=fail deny=3\n"));

    _plugin = qobject_cast<Plugin *>(_loader.instance());
    QVERIFY2(_plugin, qPrintable(_loader.errorString()));
    QVERIFY(_plugin->isValid());
    _hostUsers = std::make_unique<Module>(QStringLiteral("LocalUserModule"), nullptr, true);
}

void TestPolicyPages::init()
{
    TaskObserver::instance()->clearReports();
}

void TestPolicyPages::cleanupTestCase()
{
    delete _plugin.data();
    _hostUsers.reset();
    QVERIFY(VmGuest::writeFile(commonAuth, _savedCommonAuth));
    if (_hadTallyProfile)
        QVERIFY(VmGuest::writeFile(tallyProfile, _savedTallyProfile));
    else
        QFile::remove(tallyProfile);
}

Module *TestPolicyPages::module(const QString &id) const
{
    for (Module *candidate : qAsConst(_plugin->modules)) {
        if (candidate->id() == id)
            return candidate;
    }
    return nullptr;
}

QSpinBox *TestPolicyPages::spinBox(QWidget *page, const char *name)
{
    auto *box = page->findChild<QSpinBox *>(QLatin1String(name));
    return box && box->isEnabled() ? box : nullptr;
}

QList<TaskReport> TestPolicyPages::apply(ViewEditElementWidget *page)
{
    TaskObserver::instance()->clearReports();
    page->applyContentChanges();
    return TaskObserver::instance()->reports();
}

void TestPolicyPages::lockoutPageChangesDeny()
{
    Module *lockout = module(QStringLiteral("LocalPolicyLockoutModule"));
    QVERIFY(lockout);
    Element *element = lockout->element(QStringLiteral("LocalPolicyLockout"));
    QVERIFY(element);
    ViewEditElementWidget *page = PageOpener::open(element);
    QVERIFY(page);
    QVERIFY2(page->lastReadStatus() != TaskDescription::Failed,
             qPrintable(describeReports(TaskObserver::instance()->reports())));
    QSpinBox *deny = spinBox(page, "_denySpinBox");
    QVERIFY2(deny, "the deny count is not editable after the read");
    QCOMPARE(deny->value(), 3);

    deny->setValue(6);
    QVERIFY(page->isChanged());
    const QList<TaskReport> reports = apply(page);
    QVERIFY(!reports.isEmpty());
    QVERIFY2(reports.first().status != TaskDescription::Failed,
             qPrintable(describeReports(reports)));

    QCOMPARE(denyValues(tallyProfile), QStringList({"6", "6"}));
    QCOMPARE(denyValues(commonAuth), QStringList{"6"});
}

void TestPolicyPages::defaultExpirationPageChangesMaximumAge()
{
    Module *password = module(QStringLiteral("LocalPolicyPasswordModule"));
    QVERIFY(password);
    Element *element = password->element(QStringLiteral("LocalPolicyPasswordExpiration"));
    QVERIFY(element);
    const QByteArray loginDefsBefore = VmGuest::readFile(loginDefs);
    const QByteArray useraddBefore = VmGuest::readFile(useraddDefaults);

    ViewEditElementWidget *page = PageOpener::open(element);
    QVERIFY(page);
    QVERIFY2(page->lastReadStatus() != TaskDescription::Failed,
             qPrintable(describeReports(TaskObserver::instance()->reports())));
    QSpinBox *maximum = spinBox(page, "_maxSpinBox");
    QVERIFY2(maximum, "the maximum age is not editable after the read");
    const int newMaximum = maximum->value() == 45 ? 46 : 45;
    maximum->setValue(newMaximum);
    const QList<TaskReport> reports = apply(page);
    QVERIFY(!reports.isEmpty());
    QVERIFY2(reports.first().status != TaskDescription::Failed,
             qPrintable(describeReports(reports)));

    // Only the value of the maximum age changes; every other byte stays, the useradd defaults too.
    QString expected = QString::fromUtf8(loginDefsBefore);
    const QRegularExpression line(QStringLiteral("^PASS_MAX_DAYS[ \\t]+\\d+$"),
                                  QRegularExpression::MultilineOption);
    QCOMPARE(expected.count(line), 1);
    expected.replace(line, QStringLiteral("PASS_MAX_DAYS %1").arg(newMaximum));
    // Line by line first, so that a difference names its line.
    const QString written = QString::fromUtf8(VmGuest::readFile(loginDefs));
    QCOMPARE(written.split(QLatin1Char('\n')), expected.split(QLatin1Char('\n')));
    QCOMPARE(written, expected);
    QCOMPARE(VmGuest::readFile(useraddDefaults), useraddBefore);
}

void TestPolicyPages::userExpirationPageChangesWarningPeriod()
{
    if (!getpwnam(qPrintable(pageUser)))
        OVK_VM_RUN(QStringLiteral("useradd"), {QStringLiteral("-M"), pageUser});
    OVK_VM_RUN(QStringLiteral("chage"),
               {QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-M"),
                QStringLiteral("60"), QStringLiteral("-W"), QStringLiteral("5"),
                QStringLiteral("-I"), QStringLiteral("9"), QStringLiteral("-E"),
                QStringLiteral("2031-03-15"), pageUser});
    const QMap<QString, QString> before = VmGuest::chageList(pageUser);

    // The host's user element, as the console announces it to the plugin.
    Module *users = module(QStringLiteral("LocalUserPolicyPasswordModule"));
    QVERIFY(users);
    Element account(*_hostUsers, Module::isAdministratorHierarchy);
    account.setElementType(QStringLiteral("LocalUser"));
    account.setTitle(pageUser);
    users->performOperation(&account, AttachSupplementOperation, nullptr, 0);
    QCOMPARE(account.childCount(), 1);
    auto *supplement = qobject_cast<Element *>(account.child(0));
    QVERIFY(supplement);

    ViewEditElementWidget *page = PageOpener::open(supplement);
    QVERIFY(page);
    QVERIFY2(page->lastReadStatus() != TaskDescription::Failed,
             qPrintable(describeReports(TaskObserver::instance()->reports())));
    QSpinBox *warning = spinBox(page, "_warningSpinBox");
    QVERIFY2(warning, "the warning period is not editable after the read");
    QCOMPARE(warning->value(), 5);
    warning->setValue(11);
    const QList<TaskReport> reports = apply(page);
    QVERIFY(!reports.isEmpty());
    QVERIFY2(reports.first().status != TaskDescription::Failed,
             qPrintable(describeReports(reports)));

    QMap<QString, QString> expected = before;
    const QString warningLabel
        = QStringLiteral("Number of days of warning before password expires");
    QVERIFY(expected.contains(warningLabel));
    expected.insert(warningLabel, QStringLiteral("11"));
    QCOMPARE(VmGuest::chageList(pageUser), expected);

    // The console takes the supplement away again before the account goes.
    supplement->performOperation(RemoveSupplementOperation, nullptr, 0);
    QCOMPARE(account.childCount(), 0);
    QVERIFY(!page->element);
}

OVK_VM_TEST_MAIN(TestPolicyPages)
#include "tst_policypages.moc"
