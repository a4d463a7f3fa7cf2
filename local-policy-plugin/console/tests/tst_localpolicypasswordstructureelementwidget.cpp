// The password complexity page: its fill, its export, and what an apply writes to the profile.
#include "localpolicypasswordstructureelementwidget.h"
#include "policypagescene.h"

#include <localpolicypasswordcomplexityelement.h>
#include <localpolicypasswordcomplexityreadtask.h>
#include <localpolicypasswordcomplexityupdatetask.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

using ComplexityScene
    = PolicyPageScene<LocalPolicyPasswordStructureElementWidget,
                      LocalPolicyPasswordComplexityElement, LocalPolicyPasswordComplexityReadTask,
                      LocalPolicyPasswordComplexityUpdateTask>;

using PolicyPageTest::typed;
using PolicyPageTest::with;

namespace {

// An apply rewrites both of these files and then runs pam-auth-update. The last test pins the
// resulting text of each.
const QString commonPassword = QStringLiteral("/etc/pam.d/common-password");
const QString profile = QStringLiteral("/usr/share/pam-configs/cracklib");

// Builds the three switches that are part of every record in these tests. Length and credits are
// left out, so a test adds just the keys it wants through with(), and the result of flags() alone
// stands for a read that found none of them.
QVariantMap flags(bool rejectUsername, bool gecosCheck, bool enforceForRoot)
{
    return {{QStringLiteral("reject_username"), rejectUsername},
            {QStringLiteral("gecoscheck"), gecosCheck},
            {QStringLiteral("enforce_for_root"), enforceForRoot}};
}

} // namespace

// No state is kept between tests: each one builds its own ComplexityScene, and init() and
// cleanup() handle nothing but the static administrator override.
class TestLocalPolicyPasswordStructureElementWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void form();
    void fill_data();
    void fill();
    void exportAfterEdits_data();
    void exportAfterEdits();
    void switchingAClassOffBlanksIt_data();
    void switchingAClassOffBlanksIt();
    void readsForOtherElementsOrRolesChangeNothing_data();
    void readsForOtherElementsOrRolesChangeNothing();
    void aLockedPageKeepsItsClassSpinBoxesLocked();
    void aPageNotFilledByASuccessfulReadIsNeverApplied();
    void applyAfterChangingOnlyTheLengthKeepsTheCreditsAsRead();
};

void TestLocalPolicyPasswordStructureElementWidget::init()
{
    // Has to be in place before a scene fills its page, since the tests expect a successful fill
    // to unlock the controls.
    Module::setAdministratorOverride(1);
}

void TestLocalPolicyPasswordStructureElementWidget::cleanup()
{
    Module::setAdministratorOverride(-1);
}

void TestLocalPolicyPasswordStructureElementWidget::form()
{
    ComplexityScene scene;
    QCOMPARE(scene.page->objectName(), QStringLiteral("LocalPolicyPasswordStructureElementWidget"));
    QCOMPARE(scene.page->windowTitle(), QStringLiteral("Complexity"));
    QCOMPARE(scene.page->elementType, QStringLiteral("LocalPolicyPasswordComplexity"));
    QCOMPARE(scene.page->attachElementType, ContextOperation::allElementType);
    QCOMPARE(
        scene.control<QLabel>("_lengthLabelLabel")->text(),
        QStringLiteral("The minimum acceptable size for the new password (minimum 6 characters):"));
    // These are the limits before any fill. They bound what is offered for editing, not what can
    // be shown: fill_data() expects a length of 4 and a count of 120 to appear as read.
    QCOMPARE(scene.control<QSpinBox>("_lengthSpinBox")->minimum(), 6);
    QCOMPARE(scene.control<QSpinBox>("_otherSpinBox")->minimum(), 1);
    QCOMPARE(scene.control<QSpinBox>("_otherSpinBox")->maximum(), 99);
    // Made locked: every control disabled until a read.
    QVERIFY(scene.page->editBlocked);
    // Walks all descendants, including the inner widgets of the spin boxes, and leaves out labels,
    // which may stay enabled. The object name is printed on failure because the loop alone would
    // not tell which control was open.
    for (QWidget *control : scene.page->findChildren<QWidget *>()) {
        if (!qobject_cast<QLabel *>(control))
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }
}

void TestLocalPolicyPasswordStructureElementWidget::fill_data()
{
    QTest::addColumn<QVariantMap>("record");
    // Names the switches that must be checked among the first three boxes. A box that is not
    // listed must be unchecked. The text columns after it give the state of the box, if there is
    // one, then whether the spin box is enabled, its value and its displayed text.
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("other");

    // The sign decides: a negative credit means that the class is required with that many
    // characters, so -3 shows as on with 3. Both 0 and the positive 2 show as off, with the spin
    // box at its minimum of 1 and a blank as its text.
    QTest::newRow("negative credits require their classes, the others read as off")
        << with(flags(true, false, true),
                {{"minlen", 10}, {"lcredit", -3}, {"ucredit", 0}, {"dcredit", 2}, {"ocredit", -1}})
        << QStringList{"_rejectUserNameCheckBox", "_enforceRootCheckBox"} << "enabled 10 '10'"
        << "on/enabled 3 '3'"
        << "off/disabled 1 ' '"
        << "off/disabled 1 ' '"
        << "on/enabled 1 '1'";
    // With no length in the record the spin box rests at its minimum of 6. That 6 is display only
    // and must not reach the export, which fill() compares with the record.
    QTest::newRow("a record without length or credits shows the minimum and no classes")
        << flags(false, true, false) << QStringList{"_gecosCheckCheckBox"} << "enabled 6 '6'"
        << "off/disabled 1 ' '"
        << "off/disabled 1 ' '"
        << "off/disabled 1 ' '"
        << "off/disabled 1 ' '";
    // QSpinBox clamps a value to its range, so showing 4 below the minimum of 6 and 120 above the
    // maximum of 99 requires the fill to widen the range first.
    QTest::newRow("a short minimum length and a count above 99 are shown as read")
        << with(flags(false, false, false), {{"minlen", 4}, {"dcredit", -120}}) << QStringList()
        << "enabled 4 '4'"
        << "off/disabled 1 ' '"
        << "off/disabled 1 ' '"
        << "on/enabled 120 '120'"
        << "off/disabled 1 ' '";
}

void TestLocalPolicyPasswordStructureElementWidget::fill()
{
    QFETCH(QVariantMap, record);
    QFETCH(QStringList, switches);

    ComplexityScene scene;
    scene.bind();
    scene.fill(record);

    QVERIFY(!scene.page->editBlocked);
    // All seven check boxes are open after a good read, whatever their state. The class spin boxes
    // are not part of this loop because they are enabled only while their class is on.
    for (const char *name :
         {"_rejectUserNameCheckBox", "_gecosCheckCheckBox", "_enforceRootCheckBox",
          "_lowerCheckBox", "_upperCheckBox", "_digitCheckBox", "_otherCheckBox"})
        QVERIFY(scene.control<QCheckBox>(name)->isEnabled());
    // Both directions are checked here: a listed box must be checked and an unlisted one must not
    // be.
    for (const char *name :
         {"_rejectUserNameCheckBox", "_gecosCheckCheckBox", "_enforceRootCheckBox"})
        QCOMPARE(scene.control<QCheckBox>(name)->isChecked(),
                 switches.contains(QLatin1String(name)));
    QTEST(scene.shown("_lengthSpinBox"), "length");
    QTEST(scene.shown("_lowerSpinBox", "_lowerCheckBox"), "lower");
    QTEST(scene.shown("_upperSpinBox", "_upperCheckBox"), "upper");
    QTEST(scene.shown("_digitSpinBox", "_digitCheckBox"), "digit");
    QTEST(scene.shown("_otherSpinBox", "_otherCheckBox"), "other");
    // Setting the controls from a record must not count as an edit, or a page that was merely
    // opened would offer to apply.
    QVERIFY(!scene.page->isChanged());
    // Nothing edited: the export is the record as read, positive credits included.
    QCOMPARE(typed(scene.exported()), typed(record));
}

void TestLocalPolicyPasswordStructureElementWidget::exportAfterEdits_data()
{
    QTest::addColumn<QVariantMap>("record");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QVariantMap>("exported");

    // Four of these values cannot be rebuilt from the controls within their initial limits: 4 is
    // below the length minimum, 2 and 0 both look like "off", and 120 is above 99. An export that
    // reads every control again would therefore change keys that nobody edited.
    const QVariantMap read
        = with(flags(false, false, false),
               {{"minlen", 4}, {"lcredit", -3}, {"ucredit", 2}, {"dcredit", 0}, {"ocredit", -120}});
    QTest::newRow("switching GECOS on keeps a short length, a positive credit and a count of 120")
        << read << QStringList{"check _gecosCheckCheckBox"} << with(read, {{"gecoscheck", true}});
    // The edits run in the order listed. The class is switched on first, because its spin box is
    // disabled while the credit is 0.
    QTest::newRow("checking digits at 2 exports a credit of -2")
        << read << QStringList{"check _digitCheckBox", "set _digitSpinBox 2"}
        << with(read, {{"dcredit", -2}});
    // Switching a class off writes an explicit 0 and does not drop the key: -3 becomes 0.
    QTest::newRow("unchecking lower case exports a credit of 0")
        << read << QStringList{"uncheck _lowerCheckBox"} << with(read, {{"lcredit", 0}});
    // The positive credit shows as off; switching the class on is the administrator's choice.
    QTest::newRow("checking the class of a positive credit exports minus its count")
        << read << QStringList{"check _upperCheckBox"} << with(read, {{"ucredit", -1}});
    QTest::newRow("a changed length is exported as shown")
        << read << QStringList{"set _lengthSpinBox 12"} << with(read, {{"minlen", 12}});
    QTest::newRow("switching user name checks on keeps the rest as read")
        << read << QStringList{"check _rejectUserNameCheckBox"}
        << with(read, {{"reject_username", true}});
    QTest::newRow("enforcing for root keeps the rest as read")
        << read << QStringList{"check _enforceRootCheckBox"}
        << with(read, {{"enforce_for_root", true}});
    // The box is already checked, so the change of the count alone must mark this credit as
    // edited: 5 on the page is stored as -5.
    QTest::newRow("changing the lower case count alone exports minus the new count")
        << read << QStringList{"set _lowerSpinBox 5"} << with(read, {{"lcredit", -5}});
    QTest::newRow("lowering a count of 120 exports minus the new count")
        << read << QStringList{"set _otherSpinBox 7"} << with(read, {{"ocredit", -7}});
    // A class that is switched on starts at a count of 1, so checking the box without touching the
    // number gives -1.
    QTest::newRow("checking digits alone exports a credit of -1")
        << read << QStringList{"check _digitCheckBox"} << with(read, {{"dcredit", -1}});
    QTest::newRow("unchecking other characters exports a credit of 0")
        << read << QStringList{"uncheck _otherCheckBox"} << with(read, {{"ocredit", 0}});
    // In the first record the upper case and digit classes are off and their spin boxes disabled.
    // Here all four classes start as required, so a count can be changed without touching its
    // check box.
    const QVariantMap required
        = with(flags(false, false, false),
               {{"minlen", 8}, {"lcredit", -1}, {"ucredit", -1}, {"dcredit", -1}, {"ocredit", -1}});
    QTest::newRow("changing the upper case count alone exports minus the new count")
        << required << QStringList{"set _upperSpinBox 4"} << with(required, {{"ucredit", -4}});
    QTest::newRow("changing the digit count alone exports minus the new count")
        << required << QStringList{"set _digitSpinBox 2"} << with(required, {{"dcredit", -2}});
    // The read found neither a length nor credits. Editing one class adds that single key, and the
    // length of 6 shown on the page stays out of the export along with the three other credits.
    QTest::newRow("keys the read did not find stay absent unless edited")
        << flags(true, false, false) << QStringList{"check _otherCheckBox", "set _otherSpinBox 2"}
        << with(flags(true, false, false), {{"ocredit", -2}});
    // The length starts at the displayed 6 with no key behind it. Changing it to 8 is what brings
    // minlen into the export.
    QTest::newRow("a length the read did not find is exported once changed")
        << flags(false, false, false) << QStringList{"set _lengthSpinBox 8"}
        << with(flags(false, false, false), {{"minlen", 8}});
}

void TestLocalPolicyPasswordStructureElementWidget::exportAfterEdits()
{
    QFETCH(QVariantMap, record);
    QFETCH(QStringList, edits);
    QFETCH(QVariantMap, exported);

    ComplexityScene scene;
    scene.bind();
    scene.fill(record);
    // edit() reports whether the steps could be carried out, so a misspelt step in the table
    // cannot pass for a page that ignored it.
    QVERIFY(scene.edit(edits));
    QVERIFY(scene.page->isChanged());
    QCOMPARE(typed(scene.exported()), typed(exported));
}

void TestLocalPolicyPasswordStructureElementWidget::switchingAClassOffBlanksIt_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("spinBox");

    // One row per class, because each has its own key, box and spin box, and a mix-up between two
    // of them would show in just one row.
    QTest::newRow("lower case letters") << "lcredit"
                                        << "_lowerCheckBox"
                                        << "_lowerSpinBox";
    QTest::newRow("upper case letters") << "ucredit"
                                        << "_upperCheckBox"
                                        << "_upperSpinBox";
    QTest::newRow("digits") << "dcredit"
                            << "_digitCheckBox"
                            << "_digitSpinBox";
    QTest::newRow("other characters") << "ocredit"
                                      << "_otherCheckBox"
                                      << "_otherSpinBox";
}

void TestLocalPolicyPasswordStructureElementWidget::switchingAClassOffBlanksIt()
{
    QFETCH(QString, key);
    QFETCH(QString, box);
    QFETCH(QString, spinBox);

    ComplexityScene scene;
    scene.bind();
    // -4 gives a count that differs from the minimum, so the check below can tell a reset count
    // from a remembered one.
    scene.fill(with(flags(false, false, false), {{key, -4}}));

    QVERIFY(scene.edit({"uncheck " + box}));
    QCOMPARE(scene.shown(spinBox, box), QStringLiteral("off/disabled 1 ' '"));
    // The old count is not restored: 4 becomes a blank 1 when the class goes off, and checking it
    // again starts from 1.
    QVERIFY(scene.edit({"check " + box}));
    QCOMPARE(scene.shown(spinBox, box), QStringLiteral("on/enabled 1 '1'"));
}

void TestLocalPolicyPasswordStructureElementWidget::readsForOtherElementsOrRolesChangeNothing_data()
{
    // The rows come from the shared scene header. They supply the two columns fetched below,
    // whether the read is for another element and which role it carries.
    PolicyPageTest::addReadsThePageIgnores();
}

void TestLocalPolicyPasswordStructureElementWidget::readsForOtherElementsOrRolesChangeNothing()
{
    QFETCH(bool, otherElement);
    QFETCH(int, role);

    ComplexityScene scene;
    scene.bind();
    const QVariantMap first = with(flags(false, false, false), {{"minlen", 8}, {"lcredit", -2}});
    scene.fill(first);
    // This record differs from the first in all three flags and in the length, and it brings a
    // credit that the first lacks, so anything taken over from it would change the export.
    scene.fillIgnored(otherElement, role,
                      with(flags(true, true, true), {{"minlen", 20}, {"ocredit", -5}}));
    // An ignored read must not lock the page either, as the first fill had already opened it.
    QVERIFY(!scene.page->editBlocked);
    QCOMPARE(typed(scene.exported()), typed(first));
    // Had the ignored -5 been taken over, this would read on with a count of 5.
    QCOMPARE(scene.shown("_otherSpinBox", "_otherCheckBox"), QStringLiteral("off/disabled 1 ' '"));
}

// A failed read still fills the page, which stays locked, required classes included.
void TestLocalPolicyPasswordStructureElementWidget::aLockedPageKeepsItsClassSpinBoxesLocked()
{
    ComplexityScene scene;
    scene.bind();
    // The status has to be set before the fill, since the page consults it when deciding whether
    // to unlock.
    scene.page->setLastReadStatus(TaskDescription::Failed);
    scene.fill(with(flags(false, false, false), {{"lcredit", -2}}));
    scene.page->setLastReadStatus(TaskDescription::Done);

    // Setting the status back to Done does not unlock anything by itself. The page stays locked
    // until blockEditWidget(false) is called below.
    QVERIFY(scene.page->editBlocked);
    // The failed read still shows lcredit -2 as a checked class with a count of 2, but the spin
    // box must not become enabled just because its box is checked.
    QCOMPARE(scene.shown("_lowerSpinBox", "_lowerCheckBox"), QStringLiteral("on/disabled 2 '2'"));
    scene.page->blockEditWidget(false);
    QCOMPARE(scene.shown("_lowerSpinBox", "_lowerCheckBox"), QStringLiteral("on/enabled 2 '2'"));
    // Unlocking must follow the check boxes and not open every control: the upper case class is
    // off, so its spin box stays disabled while the lower case one opens.
    QCOMPARE(scene.shown("_upperSpinBox", "_upperCheckBox"), QStringLiteral("off/disabled 1 ' '"));
}

void TestLocalPolicyPasswordStructureElementWidget::aPageNotFilledByASuccessfulReadIsNeverApplied()
{
    SystemRootFixture fixture;
    const QByteArray profileLine = "\trequisite pam_cracklib.so retry=3 minlen=8 lcredit=-1\n";
    // There is no pam_cracklib.so line here although the profile has one, and that is enough for
    // the read below to leave the page locked.
    QVERIFY(fixture.writeFile(commonPassword, "password required pam_unix.so\n"));
    QVERIFY(fixture.writeFile(profile, profileLine));
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update")));

    ComplexityScene scene;
    scene.bind();
    // First case: apply on a page that is bound but has not been read. It must start no operation.
    scene.page->applyContentChanges();
    scene.read();
    QVERIFY(scene.page->editBlocked);
    // Second case: the page is marked as changed after the failed read, so the missing read, and
    // not a missing edit, is what holds the apply back.
    scene.page->changeContent();
    scene.page->applyContentChanges();

    // The one call is the read itself. Neither apply added another, the profile keeps its bytes
    // and the program was not run.
    QCOMPARE(scene.module.calls.size(), 1);
    QCOMPARE(fixture.readFile(profile), profileLine);
    QVERIFY(fixture.calls(QStringLiteral("pam-auth-update")).isEmpty());
}

// Runs the whole path on real file text: read, one edit, apply, then both files and the program
// call. The input has a negative credit, a positive one and two that are absent, so each way of
// keeping a credit as read is covered at once.
void TestLocalPolicyPasswordStructureElementWidget::
    applyAfterChangingOnlyTheLengthKeepsTheCreditsAsRead()
{
    SystemRootFixture fixture;
    QVERIFY(fixture.writeFile(commonPassword,
                              "password requisite pam_cracklib.so retry=3 minlen=8 lcredit=-2 "
                              "ucredit=1 difok=3\n"));
    // The same module options appear in the profile, which has its own layout with a name, a
    // section line and a tab. The update has to keep these lines.
    QVERIFY(fixture.writeFile(profile, "Name: Cracklib\n"
                                       "Password:\n"
                                       "\trequisite pam_cracklib.so retry=3 minlen=8 lcredit=-2 "
                                       "ucredit=1 difok=3\n"));
    // A fake program stands in for the system tool and records its arguments, so the call can be
    // checked without touching the machine's PAM setup.
    QVERIFY(fixture.fakeProgram(QStringLiteral("pam-auth-update")));

    ComplexityScene scene;
    scene.open();
    QVERIFY(!scene.page->editBlocked);
    QVERIFY(scene.edit({"set _lengthSpinBox 12"}));
    scene.page->applyContentChanges();

    // The credits the read did not find stay unwritten; the positive one stays positive.
    QCOMPARE(fixture.readFile(profile),
             QByteArray("Name: Cracklib\n"
                        "Password:\n"
                        "\trequisite pam_cracklib.so retry=3 difok=3 minlen=12 lcredit=-2 "
                        "ucredit=1\n"));
    // The two files are edited differently. Here the credits keep their place and minlen moves to
    // the end, which leaves two spaces after retry=3. In the profile the length and credits are
    // gathered after difok=3. The comparison is exact, so the double space counts.
    QCOMPARE(fixture.readFile(commonPassword),
             QByteArray("password requisite pam_cracklib.so retry=3  lcredit=-2 ucredit=1 "
                        "difok=3 minlen=12\n"));
    // Exactly one run with the single argument --package is expected. A second run or an extra
    // argument would fail this comparison.
    QCOMPARE(fixture.calls(QStringLiteral("pam-auth-update")),
             QList<QStringList>{{QStringLiteral("--package")}});
    // After a successful apply the new length counts as the stored state, so the page has nothing
    // left to apply.
    QVERIFY(!scene.page->isChanged());
}

// As the test class is defined in this .cpp file, the moc output is included after it, where the
// class is already known.
OVK_TEST_MAIN(TestLocalPolicyPasswordStructureElementWidget)
#include "tst_localpolicypasswordstructureelementwidget.moc"
