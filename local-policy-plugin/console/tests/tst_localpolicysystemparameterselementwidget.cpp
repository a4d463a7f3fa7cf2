// The system parameters page: boxes of installed tools only, locks of unknown state left alone,
// and the reboot question after an update.
#include "localpolicysystemparameterselementwidget.h"
#include "policypagescene.h"

#include <localpolicysystemparameterselement.h>
#include <localpolicysystemparametersreadtask.h>
#include <localpolicysystemparametersupdatetask.h>
#include <ovktest/modalresponder.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

using ParametersScene
    = PolicyPageScene<LocalPolicySystemParametersElementWidget, LocalPolicySystemParametersElement,
                      LocalPolicySystemParametersReadTask, LocalPolicySystemParametersUpdateTask>;

namespace {

// One row ties together the four names of a lock: the key in the element record, the path of the
// switching tool, and the object names of the group box and the check box. The tests find controls
// by these object names, so they must match the form exactly.
struct Parameter
{
    QString key;
    QString tool;
    QString groupBox;
    QString checkBox;
};

// The table is built on the first call and then shared. Its order matters: toolRuns() walks it
// from top to bottom, so an expected list of runs has to name the macros tool before the ptrace
// tool.
const QList<Parameter> &parameters()
{
    static const QList<Parameter> table{
        {"exLatch", "/usr/sbin/quilo-exlatch-lock", "groupBoxExecutableBit", "_exLatch"},
        {"macros-lock", "/usr/sbin/quilo-macros-lock", "groupBoxMacroses", "_checkBoxMacrosLock"},
        {"ptrace-lock", "/usr/sbin/quilo-ptrace-lock", "groupBoxPtrace", "_checkBoxPtraceLock"},
        {"dorsk-lock", "/usr/sbin/quilo-dorsk-lock", "groupBoxDorsk", "_checkBoxDorskLock"},
        {"ulimits-lock", "/usr/sbin/quilo-ulimits-control", "groupBoxUlimits",
         "_checkBoxUlimitsLock"},
        {"shutdown-lock", "/usr/sbin/quilo-shutdown-lock", "groupBoxShutdown",
         "_checkBoxShutdownLock"},
        {"chattr-lock", "/usr/sbin/quilo-commands-lock", "groupBoxChattr", "_checkBoxChattrLock"},
        {"ufw-enabled", "/usr/sbin/quilo-ufw-control", "groupBoxUfw", "_checkBoxUfw"},
        {"mount-lock", "/usr/sbin/quilo-mount-lock", "groupBox", "_checkBoxMountLock"}};
    return table;
}

// Cuts the directory off, so "/usr/sbin/quilo-ufw-control" becomes "quilo-ufw-control", the form
// in which the fixture is asked for calls. Without a slash lastIndexOf() gives -1, the start
// becomes 0 and the whole text is returned.
QString fileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A system where the exlatch flag is set and every lock unit is enabled, except the macros unit
// when it is static; the firewall program is not installed.
bool prepareStates(SystemRootFixture &fixture, bool staticMacrosUnit = false)
{
    FakeProgramBehaviour systemctl;
    systemctl.standardOutput = "enabled\n";
    // The extra shell line compares the second argument, so only a call that names the macros unit
    // there gets "static". It still exits with 0, which means the printed word, not the exit
    // status, is what sets that unit apart.
    if (staticMacrosUnit)
        systemctl.extraShell = "if [ \"$2\" = quilo-macros-lock ]; then echo static; exit 0; fi";
    // The fake systemctl is only put in place if the flag file could be written. Callers wrap the
    // result in QVERIFY, so a half-prepared system ends the test before the page is made.
    return fixture.writeFile(QStringLiteral("/sys/module/exlatch/parameters/enabled"), "Y\n")
           && fixture.fakeProgram(QStringLiteral("/bin/systemctl"), systemctl);
}

// Which switching tools ran, and with what.
QStringList toolRuns(const SystemRootFixture &fixture)
{
    // Runs are grouped by tool in table order, not by the time they happened, so a comparison
    // shows which tools ran and how often but not their order among each other. A single call with
    // the argument "enable" becomes "quilo-macros-lock enable".
    QStringList runs;
    for (const Parameter &parameter : parameters()) {
        for (const QStringList &arguments : fixture.calls(fileName(parameter.tool)))
            runs.append(fileName(parameter.tool) + QLatin1Char(' ') + arguments.join(' '));
    }
    return runs;
}

} // namespace

using PolicyPageTest::typed;

// The answer column of the reboot test holds this enum, and QTest passes column values by
// metatype. The macro specialises a template of the global namespace, so it has to stay outside
// the anonymous one.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestLocalPolicySystemParametersElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void onlyTheBoxesOfInstalledToolsAreShown_data();
    void onlyTheBoxesOfInstalledToolsAreShown();
    void fillAndExport_data();
    void fillAndExport();
    void clickingABoxMarksThePageChanged_data();
    void clickingABoxMarksThePageChanged();
    void readsForOtherElementsOrRolesChangeNothing_data();
    void readsForOtherElementsOrRolesChangeNothing();
    void aPageWithoutRightsStaysLocked();
    void resetWithoutRoleLeavesTheBoxes();
    void aPageNotFilledByASuccessfulReadIsNeverApplied_data();
    void aPageNotFilledByASuccessfulReadIsNeverApplied();
    void applyRunsOnlyTheToolsOfLocksReadAndAsksToReboot_data();
    void applyRunsOnlyTheToolsOfLocksReadAndAsksToReboot();

private:
    // Value of SUDO_UID before the current test. Null means the variable was not set, which
    // differs from set but empty.
    QByteArray m_sudoUid;
};

// Runs before each test function and again before each of its data rows, so every row starts with
// the rights override at 1, whatever the row before it did.
void TestLocalPolicySystemParametersElementWidget::init()
{
    Module::setAdministratorOverride(1);
    m_sudoUid = qgetenv("SUDO_UID");
}

// The override and the environment belong to the whole process, so both are put back here even
// when a test stopped halfway. The isNull() check keeps an unset variable unset instead of turning
// it into an empty one.
void TestLocalPolicySystemParametersElementWidget::cleanup()
{
    Module::setAdministratorOverride(-1);
    if (m_sudoUid.isNull())
        qunsetenv("SUDO_UID");
    else
        qputenv("SUDO_UID", m_sudoUid);
}

void TestLocalPolicySystemParametersElementWidget::form()
{
    // The fixture is declared before the scene here and in the other tests, so it is in place when
    // the page is made and, as locals die in reverse order, outlives the page.
    SystemRootFixture fixture;
    ParametersScene scene;
    QCOMPARE(scene.page->objectName(), QStringLiteral("LocalPolicySystemParametersElementWidget"));
    QCOMPARE(scene.page->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(scene.page->elementType, QStringLiteral("LocalPolicySystemParameters"));
    QCOMPARE(scene.control<QGroupBox>("groupBoxShutdown")->title(),
             QStringLiteral("Shutdown/reboot PC"));
    QCOMPARE(scene.control<QCheckBox>("_checkBoxMountLock")->text(),
             QStringLiteral("Media mounting lock for unprivileged users"));
    // Made locked, every box unchecked.
    QVERIFY(scene.page->editBlocked);
    // Checking the parent as well proves that each table row pairs a check box with the group box
    // that really holds it. The visibility test depends on that, because it looks at group boxes
    // only.
    for (const Parameter &parameter : parameters()) {
        auto *checkBox = scene.control<QCheckBox>(parameter.checkBox);
        QCOMPARE(checkBox->parentWidget()->objectName(), parameter.groupBox);
        QVERIFY(!checkBox->isEnabled());
        QVERIFY(!checkBox->isChecked());
    }
}

void TestLocalPolicySystemParametersElementWidget::onlyTheBoxesOfInstalledToolsAreShown_data()
{
    QTest::addColumn<QStringList>("installed");

    QTest::newRow("no tool installed") << QStringList();
    QTest::newRow("the ptrace and firewall tools installed")
        << QStringList{"ptrace-lock", "ufw-enabled"};
    QTest::newRow("every tool installed")
        << QStringList{"exLatch",       "macros-lock", "ptrace-lock", "dorsk-lock", "ulimits-lock",
                       "shutdown-lock", "chattr-lock", "ufw-enabled", "mount-lock"};
}

void TestLocalPolicySystemParametersElementWidget::onlyTheBoxesOfInstalledToolsAreShown()
{
    QFETCH(QStringList, installed);

    SystemRootFixture fixture;
    // The tools have to exist before the scene is made, as the page looks for them in its
    // construction.
    for (const Parameter &parameter : parameters()) {
        if (installed.contains(parameter.key))
            QVERIFY(fixture.fakeProgram(parameter.tool));
    }
    ParametersScene scene;

    // isHidden() tells whether the group box itself was hidden. isVisible() would not do, since it
    // is also false for a box that is not hidden but sits in a window that was never shown.
    for (const Parameter &parameter : parameters())
        QCOMPARE(!scene.control<QGroupBox>(parameter.groupBox)->isHidden(),
                 installed.contains(parameter.key));
    // Tools are looked for once, when the page is made.
    QVERIFY(fixture.fakeProgram(QStringLiteral("/usr/sbin/quilo-dorsk-lock")));
    // In the rows without the dorsk tool, the program has just appeared, yet opening the page must
    // leave its box hidden. In the row with every tool, the box must simply stay shown.
    scene.open();
    QCOMPARE(!scene.control<QGroupBox>("groupBoxDorsk")->isHidden(),
             installed.contains(QLatin1String("dorsk-lock")));
}

void TestLocalPolicySystemParametersElementWidget::fillAndExport_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QVariantMap>("exported");

    // Holds both true and false values, so a box that ignored its record value would show up
    // whichever state it got stuck in.
    const QVariantMap every{
        {"exLatch", true},      {"macros-lock", false},  {"ptrace-lock", true},
        {"dorsk-lock", false},  {"ulimits-lock", false}, {"shutdown-lock", true},
        {"chattr-lock", false}, {"ufw-enabled", true},   {"mount-lock", false}};
    QTest::newRow("every lock read, nothing edited") << every << QStringList() << every;
    // An edit is a verb and the object name of a check box. Here exLatch goes from true to false
    // and mount-lock from false to true, while the other seven values must come back as they were
    // read.
    QTest::newRow("every lock read, two boxes clicked")
        << every << QStringList{"uncheck _exLatch", "check _checkBoxMountLock"}
        << PolicyPageTest::with(every, {{"exLatch", false}, {"mount-lock", true}});
    // A lock whose check failed is neither shown as off nor switched.
    QTest::newRow("locks missing from the record stay out of the export")
        << QVariantMap{{"exLatch", false}, {"ptrace-lock", true}, {"mount-lock", true}}
        << QStringList{"check _exLatch"}
        << QVariantMap{{"exLatch", true}, {"ptrace-lock", true}, {"mount-lock", true}};
    QTest::newRow("an empty record exports nothing")
        << QVariantMap() << QStringList() << QVariantMap();
}

void TestLocalPolicySystemParametersElementWidget::fillAndExport()
{
    QFETCH(QVariantMap, record);
    QFETCH(QStringList, edits);
    QFETCH(QVariantMap, exported);

    // No tool exists in this fixture, so the group boxes are all hidden. Filling and exporting
    // work all the same: they follow the record, not what is installed.
    SystemRootFixture fixture;
    ParametersScene scene;
    scene.bind();
    scene.fill(record);

    QVERIFY(!scene.page->editBlocked);
    for (const Parameter &parameter : parameters()) {
        auto *checkBox = scene.control<QCheckBox>(parameter.checkBox);
        // Presence of the key decides, not its value: a lock recorded as false is known and off,
        // while a missing key gives a disabled, half-checked box with a tooltip.
        const bool known = record.contains(parameter.key);
        QCOMPARE(checkBox->isEnabled(), known);
        QCOMPARE(checkBox->checkState(),
                 !known ? Qt::PartiallyChecked
                        : (record.value(parameter.key).toBool() ? Qt::Checked : Qt::Unchecked));
        QCOMPARE(checkBox->toolTip().isEmpty(), known);
    }
    QVERIFY(scene.edit(edits));
    QCOMPARE(typed(scene.exported()), typed(exported));

    // A later read that tells the state of every lock makes every box usable again.
    scene.fill(QVariantMap{{"macros-lock", true}, {"dorsk-lock", false}});
    // The two-key fill just before leaves mount-lock unknown even in rows that started with every
    // lock, so this complete record has a state to undo in each row.
    scene.fill(QVariantMap{{"exLatch", false},
                           {"macros-lock", true},
                           {"ptrace-lock", false},
                           {"dorsk-lock", false},
                           {"ulimits-lock", false},
                           {"shutdown-lock", false},
                           {"chattr-lock", false},
                           {"ufw-enabled", false},
                           {"mount-lock", false}});
    auto *dorsk = scene.control<QCheckBox>("_checkBoxDorskLock");
    auto *mount = scene.control<QCheckBox>("_checkBoxMountLock");
    QVERIFY(dorsk->isEnabled() && mount->isEnabled());
    // Qt switches a check box to three states when it is set to PartiallyChecked, and leaves it
    // so. If the fill did not turn that off again, a click could land on the half-checked state,
    // which the two clicks below would reveal.
    QVERIFY(!mount->isTristate());
    QVERIFY(mount->toolTip().isEmpty());
    QVERIFY(scene.edit({"check _checkBoxMountLock", "uncheck _checkBoxMountLock"}));
    QCOMPARE(mount->checkState(), Qt::Unchecked);
}

void TestLocalPolicySystemParametersElementWidget::clickingABoxMarksThePageChanged_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("checkBox");

    // One row for each lock, taken from the table, so a lock added there is covered here without
    // further work. newRow() copies the name, so the temporary string may go away.
    for (const Parameter &parameter : parameters())
        QTest::newRow(qPrintable(QStringLiteral("clicking the box of %1").arg(parameter.key)))
            << parameter.key << parameter.checkBox;
}

// Every box offers Apply once clicked, and only the clicked lock changes in the export.
void TestLocalPolicySystemParametersElementWidget::clickingABoxMarksThePageChanged()
{
    QFETCH(QString, key);
    QFETCH(QString, checkBox);

    SystemRootFixture fixture;
    ParametersScene scene;
    scene.bind();
    // With every lock known and off, checking any box is a real change. The isChanged() check
    // after the fill shows that filling the boxes does not itself count as an edit.
    QVariantMap everyOff;
    for (const Parameter &parameter : parameters())
        everyOff.insert(parameter.key, false);
    scene.fill(everyOff);
    QVERIFY(!scene.page->isChanged());

    QVERIFY(scene.edit({"check " + checkBox}));
    QVERIFY(scene.page->isChanged());
    QCOMPARE(typed(scene.exported()), typed(PolicyPageTest::with(everyOff, {{key, true}})));
}

void TestLocalPolicySystemParametersElementWidget::readsForOtherElementsOrRolesChangeNothing_data()
{
    PolicyPageTest::addReadsThePageIgnores();
}

void TestLocalPolicySystemParametersElementWidget::readsForOtherElementsOrRolesChangeNothing()
{
    QFETCH(bool, otherElement);
    QFETCH(int, role);

    SystemRootFixture fixture;
    ParametersScene scene;
    scene.bind();
    // The ignored record differs from this one in two ways: it turns exLatch off and tells a state
    // for the firewall. Had the page taken it, the export would differ and the firewall box would
    // no longer be half-checked.
    const QVariantMap first{{"exLatch", true}, {"mount-lock", false}};
    scene.fill(first);
    scene.fillIgnored(otherElement, role, {{"exLatch", false}, {"ufw-enabled", true}});

    QVERIFY(!scene.page->editBlocked);
    QCOMPARE(typed(scene.exported()), typed(first));
    QCOMPARE(scene.control<QCheckBox>("_checkBoxUfw")->checkState(), Qt::PartiallyChecked);
}

void TestLocalPolicySystemParametersElementWidget::aPageWithoutRightsStaysLocked()
{
    SystemRootFixture fixture;
    ParametersScene scene;
    scene.bind();
    // Replaces the 1 set by init() after the page is bound but before it is filled. The record is
    // still shown, so the exLatch box ends up checked, but neither the fill nor an explicit
    // blockEditWidget(false) unlocks the page.
    Module::setAdministratorOverride(0);
    scene.fill({{"exLatch", true}});
    scene.page->blockEditWidget(false);

    QVERIFY(scene.page->editBlocked);
    QVERIFY(!scene.control<QCheckBox>("_exLatch")->isEnabled());
    QVERIFY(scene.control<QCheckBox>("_exLatch")->isChecked());
}

void TestLocalPolicySystemParametersElementWidget::resetWithoutRoleLeavesTheBoxes()
{
    SystemRootFixture fixture;
    ParametersScene scene;
    scene.bind();
    scene.fill({{"ptrace-lock", true}});
    // With the role taken away, reset() must leave both kinds of box alone: the one that was read
    // stays checked, the one that was not stays half-checked.
    scene.page->role = NoElementWidgetRole;
    scene.page->reset();

    QVERIFY(scene.control<QCheckBox>("_checkBoxPtraceLock")->isChecked());
    QCOMPARE(scene.control<QCheckBox>("_exLatch")->checkState(), Qt::PartiallyChecked);
}

void TestLocalPolicySystemParametersElementWidget::
    aPageNotFilledByASuccessfulReadIsNeverApplied_data()
{
    QTest::addColumn<bool>("exLatchFile");

    QTest::newRow("the exlatch parameter file is missing: the read fails at once") << false;
    // The read fails after all other checks ran; the host keeps the page locked.
    QTest::newRow("a static unit fails the read") << true;
}

void TestLocalPolicySystemParametersElementWidget::aPageNotFilledByASuccessfulReadIsNeverApplied()
{
    QFETCH(bool, exLatchFile);

    SystemRootFixture fixture;
    if (exLatchFile)
        QVERIFY(prepareStates(fixture, true));
    // Every switching tool is installed, so an apply that got through would leave a recorded run.
    // With the tools absent, the empty list below would prove nothing.
    for (const Parameter &parameter : parameters())
        QVERIFY(fixture.fakeProgram(parameter.tool));
    ParametersScene scene;
    ModalResponder responder;
    scene.bind();
    // The first apply comes before any read, the second after a failed read and a reported change.
    // Neither may get through.
    scene.page->applyContentChanges();
    scene.read();
    QVERIFY(scene.page->editBlocked);
    scene.page->changeContent();
    scene.page->applyContentChanges();

    // The single module call belongs to read(); the two applies must add none. No dialog may
    // appear either, because nothing was switched that would need a reboot.
    QCOMPARE(scene.module.calls.size(), 1);
    QCOMPARE(toolRuns(fixture), QStringList());
    QVERIFY(responder.seen().isEmpty());
}

void TestLocalPolicySystemParametersElementWidget::
    applyRunsOnlyTheToolsOfLocksReadAndAsksToReboot_data()
{
    // rebootCalls holds one argument list per expected run of the reboot tool, and
    // runtimeDirectories the XDG_RUNTIME_DIR seen by each run. Both are empty when the answer is
    // No.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QByteArray>("sudoUid");
    QTest::addColumn<QList<QStringList>>("rebootCalls");
    QTest::addColumn<QStringList>("runtimeDirectories");

    QTest::newRow("answered No: nothing reboots")
        << QMessageBox::No << QByteArray("1000") << QList<QStringList>() << QStringList();
    QTest::newRow("answered Yes: the reboot tool runs in the session of the sudo user")
        << QMessageBox::Yes << QByteArray("1000") << QList<QStringList>{{"VORNWM_REBOOT"}}
        << QStringList{"/run/user/1000"};
}

void TestLocalPolicySystemParametersElementWidget::applyRunsOnlyTheToolsOfLocksReadAndAsksToReboot()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QByteArray, sudoUid);
    QFETCH(QList<QStringList>, rebootCalls);
    QFETCH(QStringList, runtimeDirectories);

    SystemRootFixture fixture;
    QVERIFY(prepareStates(fixture));
    // Only three of the nine tools exist here. The firewall tool is among them so that its absence
    // from the runs comes from the unknown state and not from a missing program.
    for (const char *tool : {"/usr/sbin/quilo-macros-lock", "/usr/sbin/quilo-ptrace-lock",
                             "/usr/sbin/quilo-ufw-control"})
        QVERIFY(fixture.fakeProgram(QLatin1String(tool)));
    FakeProgramBehaviour reboot;
    // The runtime directory is derived from SUDO_UID, so 1000 has to reach the reboot tool as
    // /run/user/1000. The fake program keeps this variable for the check at the end.
    reboot.recordedEnvironment = QStringList{QStringLiteral("XDG_RUNTIME_DIR")};
    QVERIFY(fixture.fakeProgram(QStringLiteral("/usr/bin/vorn-wmfunc"), reboot));
    qputenv("SUDO_UID", sudoUid);

    ParametersScene scene;
    scene.open();
    QVERIFY(!scene.page->editBlocked);
    // Without the firewall program its state is unknown, although its switching tool is there.
    auto *firewall = scene.control<QCheckBox>("_checkBoxUfw");
    QVERIFY(!firewall->isHidden());
    QVERIFY(!firewall->isEnabled());
    QCOMPARE(firewall->checkState(), Qt::PartiallyChecked);
    QVERIFY(scene.edit({"uncheck _checkBoxPtraceLock"}));

    ModalResponder responder;
    // Filled inside the responder, because the message box can only be asked for its default
    // button while it is open. It is compared after the apply has returned.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    responder.respondWith([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // A failed QVERIFY returns from the lambda only, not from the test function. The failure
        // is still recorded for the test.
        QVERIFY(box);
        defaultButton = box->standardButton(box->defaultButton());
        box->button(answer)->click();
    });
    scene.page->applyContentChanges();

    // Untouched locks are switched as they were read, the unknown one not at all.
    QCOMPARE(toolRuns(fixture),
             (QStringList{"quilo-macros-lock enable", "quilo-ptrace-lock disable"}));
    // Two tools ran but the question came once: it belongs to the apply as a whole, not to each
    // lock.
    QCOMPARE(responder.seen().size(), 1);
    QCOMPARE(responder.seen().at(0).title, QStringLiteral("Reboot Request"));
    QCOMPARE(responder.seen().at(0).text,
             QStringLiteral("Reboot required to have changes take effect. Continue?"));
    // With No as the default, pressing Enter by habit does not reboot the machine.
    QCOMPARE(defaultButton, QMessageBox::No);
    QCOMPARE(fixture.calls(QStringLiteral("vorn-wmfunc")), rebootCalls);
    QStringList seenDirectories;
    for (const auto &environment : fixture.callEnvironments(QStringLiteral("vorn-wmfunc")))
        seenDirectories.append(environment.value(QStringLiteral("XDG_RUNTIME_DIR")));
    QCOMPARE(seenDirectories, runtimeDirectories);
    // The answer only decides about the reboot. With Yes and No alike the locks were switched, so
    // the page counts as applied and stays open for editing.
    QVERIFY(!scene.page->isChanged());
    QVERIFY(!scene.page->editBlocked);
}

OVK_TEST_MAIN(TestLocalPolicySystemParametersElementWidget)
#include "tst_localpolicysystemparameterselementwidget.moc"
