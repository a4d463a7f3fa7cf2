// The account lockout page: its fill, its export, and what an apply writes to the profile.
#include "localpolicylockoutelementwidget.h"
#include "policypagescene.h"

#include <consolecontroller.h>
#include <localpolicylockoutelement.h>
#include <localpolicylockoutreadtask.h>
#include <localpolicylockoutupdatetask.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QCheckBox>
#include <QSpinBox>

using LockoutScene = PolicyPageScene<LocalPolicyLockoutElementWidget, LocalPolicyLockoutElement,
                                     LocalPolicyLockoutReadTask, LocalPolicyLockoutUpdateTask>;

using PolicyPageTest::typed;
using PolicyPageTest::with;

namespace {

// Runs the lockout page inside a LockoutScene: a record goes in through fill or a real read, edits
// are given as short text commands, and the outcome is compared as an exported record, as text
// shown for a number, or as file contents. The first tests work on records in memory, while the
// last three put PAM files under a SystemRootFixture and let the page or a console controller work
// on those. Each test builds its own scene, so no page state passes from one to the next. The
// administrator override is shared by all of them, and init and cleanup set and withdraw it.
const QString commonAuth = QStringLiteral("/etc/pam.d/common-auth");
// An apply has to change this file as well as common-auth, so the apply test compares both.
const QString profile = QStringLiteral("/usr/share/pam-configs/tally");

// Builds the switch part of a record. Numbers are added separately through with(), because a
// missing number is a state of its own: no "deny" key means the limit is off, while "deny" set to
// 0 means it is on with the value 0.
QVariantMap flags(bool perUser, bool noReset, bool magicRoot)
{
    return {{QStringLiteral("per_user"), perUser},
            {QStringLiteral("no_reset"), noReset},
            {QStringLiteral("magic_root"), magicRoot}};
}

} // namespace

// Qt Test runs the private slots as test cases and calls init and cleanup around each data row. A
// slot ending in _data supplies the rows for the slot of the same name, so the two have to be
// renamed together.
class TestLocalPolicyLockoutElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void fill_data();
    void fill();
    void anAbsentNumberKeepsWhatItShowed();
    void exportAfterEdits_data();
    void exportAfterEdits();
    void switchingANumberOffBlanksIt_data();
    void switchingANumberOffBlanksIt();
    void aFreshPageIsUnlockedAndExportsNoNumbers();
    void readsForOtherElementsOrRolesChangeNothing_data();
    void readsForOtherElementsOrRolesChangeNothing();
    void resetWithoutRoleOnlyRunsTheBase();
    void aPageNotFilledByASuccessfulReadIsNeverApplied_data();
    void aPageNotFilledByASuccessfulReadIsNeverApplied();
    void theHostOffersApplyOnlyAfterASuccessfulRead();
    void applyAfterChangingOnlyDenyKeepsTheRestOfTheProfileLine();
};

// Makes every case run as administrator, whatever account starts the test program.
void TestLocalPolicyLockoutElementWidget::init()
{
    Module::setAdministratorOverride(1);
}

// The override is static and would carry over into the next case. Qt Test calls cleanup after a
// failed case too, so it is withdrawn either way.
void TestLocalPolicyLockoutElementWidget::cleanup()
{
    Module::setAdministratorOverride(-1);
}

// Needs neither bind nor fill, since these values come with the constructed form. The control
// names used here are the ones the other tests look up by text.
void TestLocalPolicyLockoutElementWidget::form()
{
    LockoutScene scene;
    QCOMPARE(scene.page->objectName(), QStringLiteral("LocalPolicyLockoutElementWidget"));
    QCOMPARE(scene.page->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(scene.page->elementType, QStringLiteral("LocalPolicyLockout"));
    QCOMPARE(scene.control<QCheckBox>("_denyCheckBox")->toolTip(),
             QStringLiteral("Deny access if failed logins exeeds this number"));
    // This is the range of an untouched page. A spin box clamps a value above its maximum, so
    // showing a deny of 120, as a fill row below expects, requires the page to widen this range
    // first.
    QCOMPARE(scene.control<QSpinBox>("_denySpinBox")->maximum(), 99);
    QCOMPARE(scene.control<QSpinBox>("_lockSpinBox")->maximum(), 9999);
    QCOMPARE(scene.control<QSpinBox>("_unlockSpinBox")->suffix(), QStringLiteral(" s"));
}

// The expected text for a number gives the check box state, whether the number can be edited, the
// spin box value and, in quotes, the text on display. So "on/enabled 10 '10 s'" is a lock time
// that is switched on, holds 10 and shows its suffix.
void TestLocalPolicyLockoutElementWidget::fill_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("deny");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("unlock");

    QTest::newRow("every number set")
        << with(flags(true, false, true), {{"deny", 3}, {"lock_time", 10}, {"unlock_time", 600}})
        << QStringList{"_settingsCheckBox", "_rootCheckBox"} << "on/enabled 3 '3'"
        << "on/enabled 10 '10 s'"
        << "on/enabled 600 '600 s'";
    // The spin boxes keep what reset left: 0 shown blank.
    QTest::newRow("no number set")
        << flags(false, true, false) << QStringList{"_counterCheckBox"} << "off/disabled 0 ' '"
        << "off/disabled 0 ' '"
        << "off/disabled 0 ' '";
    // The presence of the key turns a number on, not its value. A lock time of 0 therefore reads
    // '0 s' and is enabled, while the two absent numbers are blank and disabled.
    QTest::newRow("a number set to 0 shows 0")
        << with(flags(false, false, false), {{"lock_time", 0}}) << QStringList()
        << "off/disabled 0 ' '"
        << "on/enabled 0 '0 s'"
        << "off/disabled 0 ' '";
    // 120 lies above the form's deny maximum of 99. If it were clamped, the page would show 99 and
    // the next apply would write 99 over the administrator's setting.
    QTest::newRow("a day of unlock time and a deny of 120 are shown as read")
        << with(flags(false, false, false), {{"deny", 120}, {"unlock_time", 86400}})
        << QStringList() << "on/enabled 120 '120'"
        << "off/disabled 0 ' '"
        << "on/enabled 86400 '86400 s'";
}

// Checks both directions for one record: from record to controls, and from untouched controls back
// to an equal record.
void TestLocalPolicyLockoutElementWidget::fill()
{
    QFETCH(QVariantMap, record);
    QFETCH(QStringList, switches);

    LockoutScene scene;
    scene.bind();
    scene.fill(record);

    // Binding alone leaves the page blocked, so this shows that the fill is what unlocks it.
    QVERIFY(!scene.page->editBlocked);
    for (const char *name : {"_settingsCheckBox", "_counterCheckBox", "_rootCheckBox"}) {
        // The row lists just the switches that are on. Comparing against that list also makes sure
        // that each unlisted switch is off.
        QCOMPARE(scene.control<QCheckBox>(name)->isChecked(),
                 switches.contains(QLatin1String(name)));
        QVERIFY(scene.control<QCheckBox>(name)->isEnabled());
    }
    QTEST(scene.shown("_denySpinBox", "_denyCheckBox"), "deny");
    QTEST(scene.shown("_lockSpinBox", "_lockCheckBox"), "lock");
    QTEST(scene.shown("_unlockSpinBox", "_unlockCheckBox"), "unlock");
    // Filling sets the same controls a user would edit. Those changes must not count as edits, or
    // a page that was merely opened would be offered for apply.
    QVERIFY(!scene.page->isChanged());
    // Nothing edited: the export is the record as read.
    QCOMPARE(typed(scene.exported()), typed(record));
}

// The second record has no deny, which switches the check box off but leaves the 3 of the first
// fill in the spin box. The export goes by the check box, so the leftover 3 does not reach the
// record. Unchecking by hand is different and sets the number to 0.
void TestLocalPolicyLockoutElementWidget::anAbsentNumberKeepsWhatItShowed()
{
    LockoutScene scene;
    scene.bind();
    scene.fill(with(flags(false, false, false), {{"deny", 3}}));
    scene.fill(flags(false, false, false));

    QCOMPARE(scene.shown("_denySpinBox", "_denyCheckBox"), QStringLiteral("off/disabled 3 '3'"));
    QCOMPARE(typed(scene.exported()), typed(flags(false, false, false)));
}

// Edits are run in order, each naming a control, with a value after "set". The expected record is
// the complete export and not just the difference, so each row also proves what an edit leaves
// alone.
void TestLocalPolicyLockoutElementWidget::exportAfterEdits_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QVariantMap>("exported");

    // Covers several states at once: deny lies above the form's maximum, unlock_time is a large
    // value, and lock_time is absent.
    const QVariantMap hardened
        = with(flags(false, false, false), {{"deny", 120}, {"unlock_time", 86400}});
    QTest::newRow("toggling per user settings keeps a day of unlock time and a deny of 120")
        << hardened << QStringList{"check _settingsCheckBox"}
        << with(hardened, {{"per_user", true}});
    QTest::newRow("changing deny keeps a day of unlock time")
        << hardened << QStringList{"set _denySpinBox 5"} << with(hardened, {{"deny", 5}});
    // An unchecked number loses its key altogether. Writing 0 instead would still count as a
    // setting that is on.
    QTest::newRow("unchecking deny leaves it out of the record")
        << hardened << QStringList{"uncheck _denyCheckBox"}
        << with(flags(false, false, false), {{"unlock_time", 86400}});
    QTest::newRow("checking an absent number exports what its box shows")
        << hardened << QStringList{"check _lockCheckBox", "set _lockSpinBox 30"}
        << with(hardened, {{"lock_time", 30}});
    QTest::newRow("checking an absent number alone exports 0")
        << flags(true, true, true) << QStringList{"check _lockCheckBox"}
        << with(flags(true, true, true), {{"lock_time", 0}});
    // Unchecking discards the 86400 that was read, and checking again does not bring it back: the
    // box goes from 86400 to 0 and stays there.
    QTest::newRow("unchecking and checking a number again exports 0")
        << hardened << QStringList{"uncheck _unlockCheckBox", "check _unlockCheckBox"}
        << with(hardened, {{"unlock_time", 0}});
    QTest::newRow("switching the counter reset off keeps the numbers")
        << hardened << QStringList{"check _counterCheckBox"}
        << with(hardened, {{"no_reset", true}});
    QTest::newRow("changing the unlock time alone keeps the deny of 120")
        << hardened << QStringList{"set _unlockSpinBox 3600"}
        << with(hardened, {{"unlock_time", 3600}});
    QTest::newRow("unchecking the unlock time alone leaves it out of the record")
        << hardened << QStringList{"uncheck _unlockCheckBox"}
        << with(flags(false, false, false), {{"deny", 120}});
    QTest::newRow("changing a lock time that was read exports the new one")
        << with(flags(false, false, false), {{"lock_time", 10}})
        << QStringList{"set _lockSpinBox 20"}
        << with(flags(false, false, false), {{"lock_time", 20}});
    // The read value goes back itself, not the spin box's int.
    QTest::newRow("a number read as a long integer goes back as one while untouched")
        << with(flags(false, false, false), {{"deny", 3}, {"unlock_time", qlonglong(86400)}})
        << QStringList{"set _denySpinBox 4"}
        << with(flags(false, false, false), {{"deny", 4}, {"unlock_time", qlonglong(86400)}});
    // Going from 120 to 7 and back works only while the widened range is kept; with a maximum of
    // 99 the second edit would end at 99. The page still counts as changed here, although its
    // record equals the one read.
    QTest::newRow("edited back to what was read exports the read value")
        << hardened << QStringList{"set _denySpinBox 7", "set _denySpinBox 120"} << hardened;
    // The read task always sets the switches; a record without them gives none back.
    QTest::newRow("a record without switches exports none unless one is switched on")
        << QVariantMap{{"deny", 3}} << QStringList{"check _rootCheckBox"}
        << QVariantMap{{"deny", 3}, {"magic_root", true}};
}

// Both sides go through typed() so that the value types are compared too. The row with the long
// integer depends on this, since 86400 as int and as qlonglong are the same number.
void TestLocalPolicyLockoutElementWidget::exportAfterEdits()
{
    QFETCH(QVariantMap, record);
    QFETCH(QStringList, edits);
    QFETCH(QVariantMap, exported);

    LockoutScene scene;
    scene.bind();
    scene.fill(record);
    // The result is checked so that an edit that could not be carried out fails here and is not
    // taken for one without effect.
    QVERIFY(scene.edit(edits));
    QVERIFY(scene.page->isChanged());
    QCOMPARE(typed(scene.exported()), typed(exported));
}

// The rows differ in their text after checking again: the two times carry the suffix ' s', the
// number of failed logins has none.
void TestLocalPolicyLockoutElementWidget::switchingANumberOffBlanksIt_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("spinBox");
    QTest::addColumn<QString>("checkedAgain");

    QTest::newRow("the lock time") << "lock_time"
                                   << "_lockCheckBox"
                                   << "_lockSpinBox"
                                   << "on/enabled 0 '0 s'";
    QTest::newRow("the number of failed logins") << "deny"
                                                 << "_denyCheckBox"
                                                 << "_denySpinBox"
                                                 << "on/enabled 0 '0'";
    QTest::newRow("the unlock time") << "unlock_time"
                                     << "_unlockCheckBox"
                                     << "_unlockSpinBox"
                                     << "on/enabled 0 '0 s'";
}

// Starts from 45 so that the 0 seen after unchecking can come only from the unchecking. Off, the 0
// is shown as a blank; on again, the same 0 becomes visible as a number.
void TestLocalPolicyLockoutElementWidget::switchingANumberOffBlanksIt()
{
    QFETCH(QString, key);
    QFETCH(QString, box);
    QFETCH(QString, spinBox);

    LockoutScene scene;
    scene.bind();
    scene.fill(with(flags(false, false, false), {{key, 45}}));

    QVERIFY(scene.edit({"uncheck " + box}));
    QCOMPARE(scene.shown(spinBox, box), QStringLiteral("off/disabled 0 ' '"));
    QVERIFY(scene.edit({"check " + box}));
    QTEST(scene.shown(spinBox, box), "checkedAgain");
}

// The page is deliberately not bound, because binding blocks it until a read succeeds. Even so,
// the export holds all three switches as false, and no number.
void TestLocalPolicyLockoutElementWidget::aFreshPageIsUnlockedAndExportsNoNumbers()
{
    LockoutScene scene;
    QVERIFY(!scene.page->editBlocked);
    // findChildren searches the whole widget tree, so nested controls are checked as well. The
    // object name in the message tells which one was disabled.
    for (QWidget *control : scene.page->findChildren<QWidget *>())
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    QCOMPARE(typed(scene.exported()), typed(flags(false, false, false)));
}

void TestLocalPolicyLockoutElementWidget::readsForOtherElementsOrRolesChangeNothing_data()
{
    PolicyPageTest::addReadsThePageIgnores();
}

void TestLocalPolicyLockoutElementWidget::readsForOtherElementsOrRolesChangeNothing()
{
    QFETCH(bool, otherElement);
    QFETCH(int, role);

    LockoutScene scene;
    scene.bind();
    scene.fill(with(flags(false, false, false), {{"deny", 3}}));
    // The ignored record differs from the first in every switch and in its numbers, so anything
    // taken over from it would show in the export or in the lock time box.
    scene.fillIgnored(otherElement, role, with(flags(true, true, true), {{"lock_time", 9}}));
    QVERIFY(!scene.page->editBlocked);
    QCOMPARE(typed(scene.exported()), typed(with(flags(false, false, false), {{"deny", 3}})));
    QCOMPARE(scene.shown("_lockSpinBox", "_lockCheckBox"), QStringLiteral("off/disabled 0 ' '"));
}

// With the role taken away, reset must not clear the controls: the per-user switch stays on and
// deny keeps its 3.
void TestLocalPolicyLockoutElementWidget::resetWithoutRoleOnlyRunsTheBase()
{
    LockoutScene scene;
    scene.bind();
    scene.fill(with(flags(true, false, false), {{"deny", 3}}));
    scene.page->role = NoElementWidgetRole;
    scene.page->reset();

    QVERIFY(scene.control<QCheckBox>("_settingsCheckBox")->isChecked());
    QCOMPARE(scene.shown("_denySpinBox", "_denyCheckBox"), QStringLiteral("on/enabled 3 '3'"));
}

// The first row has a valid pam_tally line on disk that is not read, so the block depends on a
// successful read and not on what the file contains. In the second row the read runs and fails.
void TestLocalPolicyLockoutElementWidget::aPageNotFilledByASuccessfulReadIsNeverApplied_data()
{
    QTest::addColumn<QByteArray>("commonAuth");
    QTest::addColumn<bool>("read");

    QTest::newRow("bound and reset, never read")
        << QByteArray("auth required pam_tally.so deny=3 unlock_time=86400\n") << false;
    QTest::newRow("read failed: common-auth has no pam_tally line")
        << QByteArray("auth required pam_unix.so\n") << true;
}

void TestLocalPolicyLockoutElementWidget::aPageNotFilledByASuccessfulReadIsNeverApplied()
{
    QFETCH(QByteArray, commonAuth);
    QFETCH(bool, read);

    SystemRootFixture fixture;
    const QByteArray profileLine = "\trequired pam_tally.so deny=3 unlock_time=86400\n";
    // QFETCH declares a local commonAuth holding the file contents, which hides the path constant.
    // The leading :: selects the path.
    QVERIFY(fixture.writeFile(::commonAuth, commonAuth));
    QVERIFY(fixture.writeFile(profile, profileLine));
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update")));

    LockoutScene scene;
    scene.bind();
    if (read)
        scene.read();
    QVERIFY(scene.page->editBlocked);
    // Marks the page as changed, so that the apply cannot be skipped just because there is nothing
    // to write. What must stop it is the block.
    scene.page->changeContent();
    scene.page->applyContentChanges();

    // The one call in the second row is the read itself. The apply adds none, leaves the profile
    // as it was and does not start pam-auth-update.
    QCOMPARE(scene.module.calls.size(), read ? 1 : 0);
    QCOMPARE(fixture.readFile(profile), profileLine);
    QVERIFY(fixture.calls(QStringLiteral("pam-auth-update")).isEmpty());
}

// Uses one page for both outcomes. The first read fails for lack of a pam_tally line, then the
// file gains one and a refresh reads it.
void TestLocalPolicyLockoutElementWidget::theHostOffersApplyOnlyAfterASuccessfulRead()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(commonAuth, "auth required pam_unix.so\n"));
    LockoutScene scene;
    ConsoleController controller(nullptr);

    QVERIFY(controller.select(scene.element));
    QVERIFY(scene.page->editBlocked);
    // Even a page marked changed is not offered for Apply while its read failed.
    scene.page->changeContent();
    QVERIFY(!controller.canApply());

    QVERIFY(fixture.writeFile(commonAuth, "auth required pam_tally.so deny=3\n"));
    // Removes the mark set above. Otherwise canApply after the refresh could be answered by that
    // old mark and not by the edit that follows.
    scene.page->setUnchanged();
    controller.refresh();
    QVERIFY(!scene.page->editBlocked);
    QVERIFY(!controller.canApply());
    // Apply needs two things together, a successful read and a change. The check before this line
    // has the first alone, the one after it has both.
    QVERIFY(scene.edit({"set _denySpinBox 4"}));
    QVERIFY(controller.canApply());
}

void TestLocalPolicyLockoutElementWidget::applyAfterChangingOnlyDenyKeepsTheRestOfTheProfileLine()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(
        commonAuth, "auth required pam_tally.so onerr=fail deny=3 unlock_time=86400 audit\n"));
    QVERIFY(fixture.writeFile(profile, "Name: Tally lockout\n"
                                       "Auth:\n"
                                       "\trequired pam_tally.so onerr=fail deny=3 "
                                       "even_deny_root_account unlock_time=86400 audit\n"));
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update")));

    LockoutScene scene;
    // Here the record comes from the fixture's common-auth and is not handed in, so the whole path
    // from file to page and back is run.
    scene.open();
    QVERIFY(!scene.page->editBlocked);
    QVERIFY(scene.edit({"set _denySpinBox 5"}));
    scene.page->applyContentChanges();

    // In the profile both numbers are taken out of the line and put back at its end, the edited
    // deny=5 first and then the unchanged unlock_time=86400. Options the page has no control for,
    // such as even_deny_root_account, keep their order.
    QCOMPARE(fixture.readFile(profile),
             QByteArray("Name: Tally lockout\n"
                        "Auth:\n"
                        "\trequired pam_tally.so onerr=fail even_deny_root_account audit deny=5 "
                        "unlock_time=86400\n"));
    // In common-auth just the changed option moves. deny=3 is cut out where it stood, which leaves
    // two spaces after onerr=fail, and deny=5 is appended.
    QCOMPARE(fixture.readFile(commonAuth),
             QByteArray("auth required pam_tally.so onerr=fail  unlock_time=86400 audit deny=5\n"));
    // Comparing the whole list proves that the program ran exactly once, with this single
    // argument.
    QCOMPARE(fixture.calls(QStringLiteral("pam-auth-update")),
             QList<QStringList>{{QStringLiteral("--package")}});
    // The update reads the element again and the page shows what is now in force.
    QVERIFY(!scene.page->isChanged());
    QCOMPARE(typed(scene.exported()),
             typed(with(flags(false, false, false), {{"deny", 5}, {"unlock_time", 86400}})));
}

OVK_TEST_MAIN(TestLocalPolicyLockoutElementWidget)
#include "tst_localpolicylockoutelementwidget.moc"
