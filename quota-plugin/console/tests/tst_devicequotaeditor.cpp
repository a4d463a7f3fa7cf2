// Tests the device quota editor as the console drives it: read, fill, edit, export and apply.
#include "quotaconsoletree.h"

#include "generalelement.h"
#include "generalwidget.h"
#include "groupdata.h"
#include "groupqelement.h"
#include "groupwidget.h"
#include "localgroupquotaelement.h"
#include "localgroupquotawidget.h"
#include "localuserquotaelement.h"
#include "localuserquotawidget.h"
#include "memorysizetransfer.h"
#include "userdata.h"
#include "userelement.h"
#include "userselement.h"
#include "userwidget.h"

#include <ovk/frameworknotifier.h>
#include <ovktest/modalresponder.h>
#include <ovktest/testmain.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <functional>
#include <memory>

// Drives the quota editor pages through QuotaConsoleTree and checks what the controls show, what a
// page exports and what reaches the fake kernel. Some tests set cannedRecord to shape the record
// directly; others store an if_dqblk in the fake kernel and go through the read and update tasks.
// The usual path is to select a node, choose a device, edit a control and then export or apply.
// init() builds a new tree for each test run and cleanup() drops it, so page state does not pass
// from one run to the next.
class TestDeviceQuotaEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fillAndExportTwoDevices();
    void settingsGroupEnabling_data();
    void settingsGroupEnabling();
    void untouchedLimitsGoBackAsRead_data();
    void untouchedLimitsGoBackAsRead();
    void everyEditorKeepsUntouchedLimits_data();
    void everyEditorKeepsUntouchedLimits();
    void hugeInodeCountIsClampedNotWrapped();
    void unitMaximumRule_data();
    void unitMaximumRule();
    void widenedLimitRangeStaysWithItsDevice();
    void deviceToNextShow();
    void readsForOtherElements();
    void goToGeneralForm_data();
    void goToGeneralForm();
    void applyNotice_data();
    void applyNotice();
    void groupEditorExportsGroupRecord();

private:
    // Finds a control by its object name anywhere below the page. A wrong name aborts the program
    // through qFatal(), because QVERIFY returns without a value and so cannot be used in a
    // function that returns a pointer.
    template<typename T>
    T *control(QWidget *page, const char *name) const
    {
        T *found = page->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    void chooseDevice(QWidget *page, const QString &device);

    std::unique_ptr<QuotaConsoleTree> m_tree;
};

namespace {

// "/dev/sda10" sorts before "/dev/sdb1", so srv is the first entry in the device list and home the
// second, whatever the order of insertion.
const QString home = QStringLiteral("/dev/sdb1");
const QString srv = QStringLiteral("/dev/sda10");
const QDateTime deadline(QDate(2027, 1, 5), QTime(10, 30, 0));

// Builds a figure from a byte count with the converter, which picks the unit: 2684354560 bytes
// become 2.5 with the gigabyte unit.
MemorySize size(quint64 bytes)
{
    return MemorySizeTransfer().fromBytes(bytes);
}

// Two devices: the one with quotas, and one without the quota option that holds quota files.
UserData *twoDeviceRecord()
{
    // Each call makes a new record, so a repeated read in the same test does not share one with
    // the read before it.
    auto *record = new UserData;
    record->name = QStringLiteral("alice");
    record->id = 1000;
    DeviceQuota withQuota;
    withQuota.device = home;
    withQuota.fileSystem = QStringLiteral("ext4");
    withQuota.deviceQuotaOn = true;
    withQuota.quotaOn = true;
    withQuota.quotaIncluded = true;
    withQuota.inMtab = true;
    withQuota.filesExist = true;
    withQuota.usedBlocks = size(1572864);       // 1.5 Mb
    withQuota.softBlocks = size(2684354560ULL); // 2.5 Gb
    // Zero stands for no limit; the editor shows it as an unchecked box and a disabled value.
    withQuota.hardBlocks = size(0);
    withQuota.usedInodes = 12;
    withQuota.softInodes = 0;
    withQuota.hardInodes = 1000;
    withQuota.blocksDeadline = deadline;
    record->devices.insert(home, withQuota);
    DeviceQuota without;
    without.device = srv;
    without.fileSystem = QStringLiteral("ext3");
    without.filesExist = true;
    without.usedBlocks = size(2048);
    without.hardBlocks = size(3145728); // 3 Mb
    without.hardInodes = 7;
    record->devices.insert(srv, without);
    return record;
}

} // namespace

void TestDeviceQuotaEditor::init()
{
    // A failed check here makes Qt Test skip the test function for this row, so the tests can rely
    // on a valid sample system.
    m_tree = std::make_unique<QuotaConsoleTree>();
    QVERIFY(m_tree->isValid());
}

void TestDeviceQuotaEditor::cleanup()
{
    // The tree is dropped here and not left to the assignment in init(), which would build the new
    // tree while the old one was still connected to the shared FrameworkNotifier.
    m_tree.reset();
}

// An unknown device gives index -1 and an empty current text, so the comparison fails. That
// failure returns from this helper and not from the calling test, which runs on.
void TestDeviceQuotaEditor::chooseDevice(QWidget *page, const QString &device)
{
    auto *devices = control<QComboBox>(page, "_devicesComboBox");
    devices->setCurrentIndex(devices->findText(device));
    QCOMPARE(devices->currentText(), device);
}

// Goes through a whole editing cycle on one page: the first device as read, the switch to the
// second, an untouched export, an edited export, and a new read that discards the edits.
void TestDeviceQuotaEditor::fillAndExportTwoDevices()
{
    m_tree->cannedRecord = [] {
        return twoDeviceRecord();
    };
    UserWidget *page = m_tree->userPage;
    m_tree->select(m_tree->aliceRow);

    auto *devices = control<QComboBox>(page, "_devicesComboBox");
    QCOMPARE(devices->count(), 2);
    QCOMPARE(devices->itemText(0), srv);
    QCOMPARE(devices->itemText(1), home);
    // With no device asked for beforehand, the first one in the list is shown.
    QCOMPARE(devices->currentText(), srv);
    QVERIFY(devices->isEnabled());
    QVERIFY(!page->editBlocked);
    QVERIFY(!page->isChanged());

    // The device without the quota option.
    QCOMPARE(control<QLabel>(page, "_deviceFilesystemLabel")->text(), QStringLiteral("ext3"));
    QCOMPARE(control<QLabel>(page, "_deviceSupportQuotaStatusLabel")->text(),
             QStringLiteral("OFF"));
    QCOMPARE(control<QLabel>(page, "_quotaIsOnStatusLabel")->text(), QStringLiteral("OFF"));
    // isHidden() reports the explicit hidden flag, so the check holds even if the window around
    // the page is not on screen, where isVisible() would be false.
    QVERIFY(!control<QPushButton>(page, "_goToGeneralFormPushButton")->isHidden());
    // The group is disabled although the quota files exist, because quotaIncluded is false for
    // this device.
    QVERIFY(!control<QWidget>(page, "_settingsGroupBox")->isEnabled());
    // The limits are filled in even when their group is disabled: 3145728 bytes are 3 x 1048576,
    // shown as 3 Mb.
    QVERIFY(control<QCheckBox>(page, "_hardLimitBlocksCheckBox")->isChecked());
    QCOMPARE(control<QDoubleSpinBox>(page, "_hardLimitBlocksDoubleSpinBox")->value(), 3.0);
    QCOMPARE(control<QComboBox>(page, "_hardLimitDimensionComboBox")->currentText(),
             QStringLiteral("Mb"));
    QCOMPARE(control<QComboBox>(page, "_usedBlocksDimensionComboBox")->currentText(),
             QStringLiteral("Kb"));

    chooseDevice(page, home);
    // Switching devices refills the controls from code, and that must not count as an edit, or the
    // device list would lock after the first switch.
    QVERIFY(!page->isChanged());
    QVERIFY(devices->isEnabled());
    QCOMPARE(control<QLabel>(page, "_deviceFilesystemLabel")->text(), QStringLiteral("ext4"));
    QCOMPARE(control<QLabel>(page, "_deviceSupportQuotaStatusLabel")->text(), QStringLiteral("ON"));
    QCOMPARE(control<QLabel>(page, "_quotaIsOnStatusLabel")->text(), QStringLiteral("ON"));
    QVERIFY(control<QPushButton>(page, "_goToGeneralFormPushButton")->isHidden());
    QVERIFY(control<QWidget>(page, "_settingsGroupBox")->isEnabled());

    // 1572864 / 1048576 = 1.5, hence the megabyte unit.
    QCOMPARE(control<QDoubleSpinBox>(page, "_usedBlocksDoubleSpinBox")->value(), 1.5);
    QCOMPARE(control<QComboBox>(page, "_usedBlocksDimensionComboBox")->currentText(),
             QStringLiteral("Mb"));
    QCOMPARE(control<QSpinBox>(page, "_usedInodesSpinBox")->value(), 12);
    // The used figures are never edited.
    QVERIFY(!control<QDoubleSpinBox>(page, "_usedBlocksDoubleSpinBox")->isEnabled());
    QVERIFY(!control<QComboBox>(page, "_usedBlocksDimensionComboBox")->isEnabled());
    QVERIFY(!control<QSpinBox>(page, "_usedInodesSpinBox")->isEnabled());

    QVERIFY(control<QCheckBox>(page, "_softLimitBlocksCheckBox")->isChecked());
    QVERIFY(control<QDoubleSpinBox>(page, "_softLimitBlocksDoubleSpinBox")->isEnabled());
    QCOMPARE(control<QDoubleSpinBox>(page, "_softLimitBlocksDoubleSpinBox")->value(), 2.5);
    QCOMPARE(control<QComboBox>(page, "_softLimitDimensionComboBox")->currentText(),
             QStringLiteral("Gb"));
    // No hard block limit: unchecked, disabled, and the unit stays what the other device showed.
    QVERIFY(!control<QCheckBox>(page, "_hardLimitBlocksCheckBox")->isChecked());
    QVERIFY(!control<QDoubleSpinBox>(page, "_hardLimitBlocksDoubleSpinBox")->isEnabled());
    QVERIFY(!control<QComboBox>(page, "_hardLimitDimensionComboBox")->isEnabled());
    QCOMPARE(control<QComboBox>(page, "_hardLimitDimensionComboBox")->currentText(),
             QStringLiteral("Mb"));
    QVERIFY(!control<QCheckBox>(page, "_softLimitInodesCheckBox")->isChecked());
    QVERIFY(!control<QSpinBox>(page, "_softLimitInodesSpinBox")->isEnabled());
    QVERIFY(control<QCheckBox>(page, "_hardLimitInodesCheckBox")->isChecked());
    QCOMPARE(control<QSpinBox>(page, "_hardLimitInodesSpinBox")->value(), 1000);
    QCOMPARE(control<QSpinBox>(page, "_hardLimitInodesSpinBox")->suffix(),
             QStringLiteral(" files"));

    auto *blocksDeadline = control<QDateTimeEdit>(page, "_blocksDateTimeEdit");
    // The block deadline can be edited because this device has a soft block limit; the inode
    // deadline below is disabled, its soft limit being zero.
    QVERIFY(blocksDeadline->isEnabled());
    QCOMPARE(blocksDeadline->dateTime(), deadline);
    auto *inodesDeadline = control<QDateTimeEdit>(page, "_inodesDateTimeEdit");
    QVERIFY(!inodesDeadline->isEnabled());
    // This is the default minimum date of a Qt date edit. Qt shows the special value text at the
    // minimum, so an unset deadline appears as a blank. The text is a space because an empty
    // string would switch the feature off.
    QCOMPARE(inodesDeadline->date(), QDate(1752, 9, 14));
    QCOMPARE(inodesDeadline->text(), QStringLiteral(" "));

    // The caller owns the exported record. The cast also proves that a user page produces a user
    // record.
    std::unique_ptr<ElementData> exported(page->exportElementData());
    auto *record = dynamic_cast<UserData *>(exported.get());
    QVERIFY(record);
    QCOMPARE(record->name, QStringLiteral("alice"));
    QCOMPARE(record->id, 1000);
    QVERIFY(record->keys().isEmpty());
    // The export holds the device on display and leaves out the other one, so an apply cannot
    // touch a device the administrator is not looking at.
    QCOMPARE(record->devices.keys(), QStringList{home});
    const DeviceQuota quota = record->devices.value(home);
    QCOMPARE(quota.device, home);
    QCOMPARE(quota.softBlocks.value, 2.5);
    QCOMPARE(int(quota.softBlocks.unit), int(GigabyteUnit));
    // An exported limit carries its value and unit; the byte count and the texts stay at their
    // defaults, so code that takes the record must compute from value and unit.
    QCOMPARE(quota.softBlocks.bytes, quint64(0));
    QVERIFY(quota.softBlocks.unitName.isEmpty() && quota.softBlocks.text.isEmpty());
    QCOMPARE(quota.hardBlocks.value, 0.0);
    // An unchecked limit is exported as zero bytes, even though the disabled unit box still shows
    // Mb.
    QCOMPARE(int(quota.hardBlocks.unit), int(ByteUnit));
    QCOMPARE(quota.softInodes, quint64(0));
    QCOMPARE(quota.hardInodes, quint64(1000));
    QCOMPARE(quota.blocksDeadline, deadline);
    // The minimum date that stands for a blank deadline is turned back into an invalid date and is
    // not exported as a day in 1752.
    QVERIFY(!quota.inodesDeadline.isValid());
    // Usage, file system, status flags and grace time are not editable here, so they are exported
    // with default values.
    QCOMPARE(quota.usedBlocks.value, 0.0);
    QCOMPARE(quota.usedInodes, quint64(0));
    QVERIFY(quota.fileSystem.isEmpty());
    QVERIFY(!quota.quotaOn && !quota.deviceQuotaOn && !quota.inMtab && !quota.filesExist
            && !quota.quotaIncluded);
    QCOMPARE(quota.blockGrace.toSeconds(), qint64(0));

    // The first edit marks the page changed and locks the device list.
    control<QCheckBox>(page, "_softLimitInodesCheckBox")->setChecked(true);
    QVERIFY(page->isChanged());
    QVERIFY(!devices->isEnabled());
    QVERIFY(control<QSpinBox>(page, "_softLimitInodesSpinBox")->isEnabled());
    control<QSpinBox>(page, "_softLimitInodesSpinBox")->setValue(1);
    QCOMPARE(control<QSpinBox>(page, "_softLimitInodesSpinBox")->suffix(),
             QStringLiteral(" files"));
    control<QCheckBox>(page, "_softLimitBlocksCheckBox")->setChecked(false);
    // reset() deletes the first exported record, so the record pointer from above must not be used
    // after this line. The quota copy taken from it stays valid.
    exported.reset(page->exportElementData());
    const DeviceQuota edited = dynamic_cast<UserData *>(exported.get())->devices.value(home);
    QCOMPARE(edited.softInodes, quint64(1));
    QCOMPARE(edited.softBlocks.value, 0.0);
    QCOMPARE(int(edited.softBlocks.unit), int(ByteUnit));

    // The next read unlocks it again and shows the same device.
    m_tree->select(m_tree->aliceRow);
    QVERIFY(devices->isEnabled());
    // The page returns to home, the second entry, so a repeated read keeps the chosen device and
    // does not fall back to the first.
    QCOMPARE(devices->currentText(), home);
    QVERIFY(!page->isChanged());
}

// The rows spell out one rule: the settings are enabled when quotaIncluded is true and at least
// one of inMtab and filesExist is true. With all three true except quotaIncluded, the group is
// disabled.
void TestDeviceQuotaEditor::settingsGroupEnabling_data()
{
    QTest::addColumn<bool>("inMtab");
    QTest::addColumn<bool>("filesExist");
    QTest::addColumn<bool>("quotaIncluded");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("mounted with quota and files present") << true << true << true << true;
    QTest::newRow("files present but not in the mount table") << false << true << true << true;
    QTest::newRow("in the mount table before the files exist") << true << false << true << true;
    QTest::newRow("neither mounted with quota nor files") << false << false << true << false;
    QTest::newRow("files present without the fstab option") << true << true << false << false;
}

void TestDeviceQuotaEditor::settingsGroupEnabling()
{
    QFETCH(bool, inMtab);
    QFETCH(bool, filesExist);
    QFETCH(bool, quotaIncluded);
    QFETCH(bool, enabled);

    // The flags are captured by value because the function stays in the tree until cleanup(),
    // after these local variables are gone.
    m_tree->cannedRecord = [=] {
        auto *record = new UserData;
        DeviceQuota quota;
        quota.inMtab = inMtab;
        quota.filesExist = filesExist;
        quota.quotaIncluded = quotaIncluded;
        record->devices.insert(home, quota);
        return record;
    };
    m_tree->select(m_tree->aliceRow);
    QCOMPARE(control<QWidget>(m_tree->userPage, "_settingsGroupBox")->isEnabled(), enabled);
    // The button that leads to the general form depends on quotaIncluded alone: it is hidden
    // exactly when that flag is true, whatever the other two say.
    QCOMPARE(control<QPushButton>(m_tree->userPage, "_goToGeneralFormPushButton")->isHidden(),
             quotaIncluded);
}

using PageEdit = std::function<void(QWidget *)>;
// Qt Test stores table columns as meta types, so the function type has to be declared before
// addColumn() and QFETCH use it.
Q_DECLARE_METATYPE(PageEdit)

void TestDeviceQuotaEditor::untouchedLimitsGoBackAsRead_data()
{
    // Each row pairs one edit with the complete set of values expected in the kernel afterwards.
    // The edit takes the page as an argument because Qt Test builds this table before init() has
    // made the tree.
    QTest::addColumn<PageEdit>("edit");
    QTest::addColumn<quint64>("softBlocks"); // KiB blocks
    QTest::addColumn<quint64>("hardBlocks");
    QTest::addColumn<quint64>("softInodes");
    QTest::addColumn<quint64>("hardInodes");
    QTest::addColumn<qint64>("blocksDeadline");

    // Read: soft 1536000000 bytes (shown 1.43 Gb), hard 10 TiB (above the Gb maximum), soft
    // inodes 3,000,000,000 (beyond int), hard inodes 5000, a block deadline.
    const quint64 soft = 1500000;
    const quint64 hard = 10737418240ULL;
    const quint64 inodes = 3000000000ULL;
    // The test body converts the same local date and time, so the expected seconds agree in
    // whatever time zone the test runs.
    const qint64 time = QDateTime(QDate(2027, 3, 1), QTime(8, 0, 0)).toSecsSinceEpoch();
    // The returned function runs later, when the row is tested. It keeps a copy of the name
    // pointer, which is fine for string literals since they last as long as the program.
    const auto spin = [](const char *name, int value) {
        return PageEdit([=](QWidget *page) {
            page->findChild<QSpinBox *>(QString::fromLatin1(name))->setValue(value);
        });
    };

    QTest::newRow("an edit of the hard inode limit keeps every other limit as read")
        << spin("_hardLimitInodesSpinBox", 6000) << soft << hard << inodes << quint64(6000) << time;
    QTest::newRow("an edit of the deadline keeps every limit as read")
        << PageEdit([](QWidget *page) {
               page->findChild<QDateTimeEdit *>(QStringLiteral("_blocksDateTimeEdit"))
                   ->setDateTime(QDateTime(QDate(2027, 4, 1), QTime(9, 0, 0)));
           })
        << soft << hard << inodes << quint64(5000)
        << QDateTime(QDate(2027, 4, 1), QTime(9, 0, 0)).toSecsSinceEpoch();
    // Between the two calls the limit is off. Once it is checked again the control shows
    // 2147483647, yet the value written has to be the 3000000000 that was read.
    QTest::newRow("an edit undone before the apply counts as untouched")
        << PageEdit([](QWidget *page) {
               auto *box = page->findChild<QCheckBox *>(QStringLiteral("_softLimitInodesCheckBox"));
               box->setChecked(false);
               box->setChecked(true);
           })
        << soft << hard << inodes << quint64(5000) << time;
    // The unit box shows Gb, so 2.0 means 2 x 1024 x 1024 = 2097152 blocks of 1 KiB.
    QTest::newRow("an edited soft block limit takes the control value")
        << PageEdit([](QWidget *page) {
               page->findChild<QDoubleSpinBox *>(QStringLiteral("_softLimitBlocksDoubleSpinBox"))
                   ->setValue(2.0);
           })
        << quint64(2097152) << hard << inodes << quint64(5000) << time;
    // Clearing the box is a real edit: the zero must win over the value that was read, which would
    // otherwise be restored.
    QTest::newRow("an unchecked soft inode limit is written as no limit")
        << PageEdit([](QWidget *page) {
               page->findChild<QCheckBox *>(QStringLiteral("_softLimitInodesCheckBox"))
                   ->setChecked(false);
           })
        << soft << hard << quint64(0) << quint64(5000) << time;
}

// No cannedRecord is set, so the limits travel from the fake kernel through ReadUserData to the
// page, and back through UpdateUserData.
void TestDeviceQuotaEditor::untouchedLimitsGoBackAsRead()
{
    QFETCH(PageEdit, edit);
    QFETCH(quint64, softBlocks);
    QFETCH(quint64, hardBlocks);
    QFETCH(quint64, softInodes);
    QFETCH(quint64, hardInodes);
    QFETCH(qint64, blocksDeadline);

    // The braces zero the remaining fields, so usage and the inode deadline start at zero.
    if_dqblk block{};
    block.dqb_bsoftlimit = 1500000;
    block.dqb_bhardlimit = 10737418240ULL;
    block.dqb_isoftlimit = 3000000000ULL;
    block.dqb_ihardlimit = 5000;
    block.dqb_btime = quint64(QDateTime(QDate(2027, 3, 1), QTime(8, 0, 0)).toSecsSinceEpoch());
    m_tree->kernel().setQuota(home, 0, 1000, block);

    UserWidget *page = m_tree->userPage;
    m_tree->select(m_tree->aliceRow);
    chooseDevice(page, home);
    // The control rounds to two decimals. Writing 1.43 Gb back would give about 1499464 blocks in
    // place of 1500000, which is why an untouched limit cannot be taken from the control.
    QCOMPARE(control<QDoubleSpinBox>(page, "_softLimitBlocksDoubleSpinBox")->value(), 1.43);
    // 10240 lies above the usual Gb maximum of 4095, so the range has to be widened to show it.
    QCOMPARE(control<QDoubleSpinBox>(page, "_hardLimitBlocksDoubleSpinBox")->value(), 10240.0);
    QCOMPARE(control<QComboBox>(page, "_hardLimitDimensionComboBox")->currentText(),
             QStringLiteral("Gb"));

    edit(page);
    QVERIFY(page->isChanged());
    // Clearing after the read and before the apply leaves just the calls made by the apply in the
    // list.
    m_tree->kernel().clearCalls();
    page->applyContentChanges();

    const QList<QuotactlFake::Call> sets = m_tree->kernel().setCalls();
    // One edit leads to one write for one device and id, even though the block holds both limits
    // of each kind and both deadlines.
    QCOMPARE(sets.size(), 1);
    const if_dqblk written = sets.first().quota;
    QCOMPARE(sets.first().id, 1000);
    QCOMPARE(quint64(written.dqb_bsoftlimit), softBlocks);
    QCOMPARE(quint64(written.dqb_bhardlimit), hardBlocks);
    QCOMPARE(quint64(written.dqb_isoftlimit), softInodes);
    QCOMPARE(quint64(written.dqb_ihardlimit), hardInodes);
    QCOMPARE(qint64(written.dqb_btime), blocksDeadline);
    // A finished apply leaves the page unchanged, so the edit is not still pending.
    QVERIFY(!page->isChanged());
}

void TestDeviceQuotaEditor::everyEditorKeepsUntouchedLimits_data()
{
    // The editor is given by name, since the elements and pages do not exist yet when this table
    // is built. The type and id say which kernel quota belongs to it.
    QTest::addColumn<QString>("editor");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("id");

    QTest::newRow("the editor of a users list row writes back what it did not change")
        << "user row" << 0 << 1000;
    QTest::newRow("the editor of a groups list row writes back what it did not change")
        << "group row" << 1 << 50;
    QTest::newRow("the Quota page of a local user writes back what it did not change")
        << "local user" << 0 << 1000;
    QTest::newRow("the Quota page of a local group writes back what it did not change")
        << "local group" << 1 << 50;
}

// Each editor goes through its own read and update task; none may round, clamp or narrow what
// the administrator left alone.
void TestDeviceQuotaEditor::everyEditorKeepsUntouchedLimits()
{
    QFETCH(QString, editor);
    QFETCH(int, type);
    QFETCH(int, id);

    const qint64 blocksTime = QDateTime(QDate(2027, 3, 1), QTime(8, 0, 0)).toSecsSinceEpoch();
    const qint64 inodesTime = QDateTime(QDate(2027, 3, 2), QTime(9, 15, 30)).toSecsSinceEpoch();
    if_dqblk block{};
    block.dqb_bsoftlimit = 1500000;        // KiB: shown as 1.43 Gb
    block.dqb_bhardlimit = 10737418240ULL; // 10 TiB: above the Gb maximum
    block.dqb_isoftlimit = 3000000000ULL;  // beyond int
    block.dqb_ihardlimit = 5000;
    block.dqb_btime = quint64(blocksTime);
    block.dqb_itime = quint64(inodesTime);
    m_tree->kernel().setQuota(home, type, id, block);

    // Turns the name from the table into the node to select and the page that shows it, now that
    // init() has made both.
    const QHash<QString, QPair<Element *, AbstractQuotaWidget *>> editors{
        {QStringLiteral("user row"), {m_tree->aliceRow, m_tree->userPage}},
        {QStringLiteral("group row"), {m_tree->staffRow, m_tree->groupPage}},
        {QStringLiteral("local user"), {m_tree->aliceQuota, m_tree->localUserPage}},
        {QStringLiteral("local group"), {m_tree->staffQuota, m_tree->localGroupPage}},
    };
    const auto chosen = editors.value(editor);
    AbstractQuotaWidget *page = chosen.second;
    m_tree->select(chosen.first);
    chooseDevice(page, home);
    QCOMPARE(control<QDoubleSpinBox>(page, "_softLimitBlocksDoubleSpinBox")->value(), 1.43);
    // 3000000000 does not fit into the int of a spin box, so it is shown as the largest int, while
    // the full number is kept for the write.
    QCOMPARE(control<QSpinBox>(page, "_softLimitInodesSpinBox")->value(), 2147483647);

    // Only the hard inode limit is edited.
    control<QSpinBox>(page, "_hardLimitInodesSpinBox")->setValue(6000);
    QVERIFY(page->isChanged());
    m_tree->kernel().clearCalls();
    page->applyContentChanges();

    const QList<QuotactlFake::Call> sets = m_tree->kernel().setCalls();
    QCOMPARE(sets.size(), 1);
    // The type shows that the group editors write group quota and not the user quota with the same
    // number.
    QCOMPARE(sets.first().type, type);
    QCOMPARE(sets.first().id, id);
    const if_dqblk written = sets.first().quota;
    QCOMPARE(quint64(written.dqb_bsoftlimit), quint64(1500000));
    // Taking the limit from a control held at 4095 Gb would give 4293918720 blocks, less than half
    // of what was read.
    QCOMPARE(quint64(written.dqb_bhardlimit), quint64(10737418240ULL));
    QCOMPARE(quint64(written.dqb_isoftlimit), quint64(3000000000ULL));
    QCOMPARE(quint64(written.dqb_ihardlimit), quint64(6000));
    QCOMPARE(qint64(written.dqb_btime), blocksTime);
    // The inode deadline has 30 odd seconds, so a write that dropped the seconds would fail here.
    QCOMPARE(qint64(written.dqb_itime), inodesTime);
    QVERIFY(!page->isChanged());
}

void TestDeviceQuotaEditor::hugeInodeCountIsClampedNotWrapped()
{
    m_tree->cannedRecord = [] {
        auto *record = new UserData;
        DeviceQuota quota;
        quota.usedInodes = 4294967296ULL; // 2^32: narrowed to int it would be 0
        quota.softInodes = 4294967296ULL;
        quota.hardInodes = 2147483648ULL; // 2^31: narrowed to int it would be negative
        record->devices.insert(home, quota);
        return record;
    };
    m_tree->select(m_tree->aliceRow);
    QWidget *page = m_tree->userPage;
    // Values above the int range are held at 2147483647, for the used figure as well as for both
    // limits.
    QCOMPARE(control<QSpinBox>(page, "_usedInodesSpinBox")->value(), 2147483647);
    QCOMPARE(control<QSpinBox>(page, "_softLimitInodesSpinBox")->value(), 2147483647);
    QCOMPARE(control<QSpinBox>(page, "_hardLimitInodesSpinBox")->value(), 2147483647);
    // The box must follow the full 64-bit count: 2^32 cut down to an int is 0, which would look
    // like no limit.
    QVERIFY(control<QCheckBox>(page, "_softLimitInodesCheckBox")->isChecked());
    QVERIFY(control<QCheckBox>(page, "_hardLimitInodesCheckBox")->isChecked());
    std::unique_ptr<ElementData> exported(m_tree->userPage->exportElementData());
    const DeviceQuota quota = dynamic_cast<UserData *>(exported.get())->devices.value(home);
    // Nothing was edited, so the export returns the counts from the record and not the 2147483647
    // in the controls.
    QCOMPARE(quota.softInodes, 4294967296ULL);
    QCOMPARE(quota.hardInodes, 2147483648ULL);
}

void TestDeviceQuotaEditor::unitMaximumRule_data()
{
    // The unit is the index in the unit box and also the exponent i below: 0 for Kb, 1 for Mb, 2
    // for Gb. For Kb this gives 4294967295 / 1 - 1 = 4294967294.
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("maximum");

    // 4294967295 / 1024^i - 1, as the spin box rounds it to two decimals.
    QTest::newRow("Kb holds up to 4294967294") << 0 << 4294967294.0;
    QTest::newRow("Mb holds up to 4194302.999 shown as 4194303") << 1 << 4194303.0;
    QTest::newRow("Gb holds up to 4094.99999 shown as 4095") << 2 << 4095.0;
}

void TestDeviceQuotaEditor::unitMaximumRule()
{
    QFETCH(int, unit);
    QFETCH(double, maximum);

    // No node is selected, so this checks the page as constructed, with Kb as the first unit.
    UserWidget *page = m_tree->userPage;
    // The controls of the soft and the hard limit differ just in this prefix, so one loop checks
    // both.
    for (const char *prefix : {"_soft", "_hard"}) {
        const QByteArray name(prefix);
        auto *spinBox = control<QDoubleSpinBox>(page, name + "LimitBlocksDoubleSpinBox");
        auto *units = control<QComboBox>(page, name + "LimitDimensionComboBox");
        QCOMPARE(spinBox->maximum(), 4294967294.0);
        // 5000000 fits the Kb range but exceeds the maximum of both Mb and Gb, so a change to
        // either larger unit has to cut it: to 4194303 for Mb, to 4095 for Gb.
        spinBox->setValue(5000000.0);
        units->setCurrentIndex(unit);
        QCOMPARE(spinBox->maximum(), maximum);
        // A value above the new maximum is held at it.
        QCOMPARE(spinBox->value(), qMin(5000000.0, maximum));
        // Going back to Kb must restore the wide range, so the maximum follows the unit in both
        // directions.
        units->setCurrentIndex(0);
        QCOMPARE(spinBox->maximum(), 4294967294.0);
    }
    // The used figure is for display, and its range does not follow the limit rule.
    QCOMPARE(control<QDoubleSpinBox>(page, "_usedBlocksDoubleSpinBox")->maximum(), 1e11);
}

void TestDeviceQuotaEditor::widenedLimitRangeStaysWithItsDevice()
{
    // 10 TiB on one device, set with another tool; 2 Gb on the other.
    m_tree->cannedRecord = [] {
        auto *record = new UserData;
        DeviceQuota huge;
        // The suffix makes the shift 64 bits wide; a plain int could not hold 10 x 2^40.
        huge.hardBlocks = size(10ULL << 40);
        record->devices.insert(srv, huge);
        DeviceQuota small;
        small.hardBlocks = size(2ULL << 30);
        record->devices.insert(home, small);
        return record;
    };
    UserWidget *page = m_tree->userPage;
    m_tree->select(m_tree->aliceRow);
    auto *spinBox = control<QDoubleSpinBox>(page, "_hardLimitBlocksDoubleSpinBox");
    QCOMPARE(spinBox->value(), 10240.0);
    // The range was widened to take in a limit that is already set, so the form shows 10240 and
    // does not cut it to 4095.
    QVERIFY(spinBox->maximum() >= 10240.0);

    chooseDevice(page, home);
    QCOMPARE(spinBox->value(), 2.0);
    // The widening must end with the device that needed it. Otherwise a limit above the normal
    // maximum could be typed in for this one, as the next step tries.
    QCOMPARE(spinBox->maximum(), 4095.0);
    spinBox->setValue(10240.0);
    QCOMPARE(spinBox->value(), 4095.0);
}

void TestDeviceQuotaEditor::deviceToNextShow()
{
    m_tree->cannedRecord = [] {
        return twoDeviceRecord();
    };
    UserWidget *page = m_tree->userPage;
    auto *devices = control<QComboBox>(page, "_devicesComboBox");
    // The request has to come before the read, because the read fills the device list and picks
    // the entry to show.
    page->setDeviceToNextShow(home);
    m_tree->select(m_tree->aliceRow);
    QCOMPARE(devices->currentText(), home);
    chooseDevice(page, srv);
    // The earlier request for home was used up by the first read, so this one keeps the device
    // chosen by hand.
    m_tree->select(m_tree->aliceRow);
    QCOMPARE(devices->currentText(), srv);

    // A device that is not in the record is ignored, and the list stays on the one shown before.
    page->setDeviceToNextShow(QStringLiteral("/dev/gone"));
    m_tree->select(m_tree->aliceRow);
    QCOMPARE(devices->currentText(), srv);
}

void TestDeviceQuotaEditor::readsForOtherElements()
{
    m_tree->cannedRecord = [] {
        return twoDeviceRecord();
    };
    UserWidget *page = m_tree->userPage;
    m_tree->select(m_tree->aliceRow);
    auto *devices = control<QComboBox>(page, "_devicesComboBox");

    // A record read for another element replaces the record; no record for it changes nothing.
    auto *single = new UserData;
    single->name = QStringLiteral("bob");
    single->id = 1001;
    single->devices.insert(home, DeviceQuota());
    UserElement other(m_tree->module(), Module::isAdministratorHierarchy, new UserData);
    // The selected element is still aliceRow here. A null record for another element leaves the
    // two devices of the form in place.
    page->afterSuccessfulRead(&other, nullptr);
    QCOMPARE(devices->count(), 2);
    page->afterSuccessfulRead(&other, single);
    QCOMPARE(devices->count(), 1);
    std::unique_ptr<ElementData> exported(page->exportElementData());
    // The name comes from the record that was filled in last and not from the selected row, so the
    // export names bob.
    QCOMPARE(dynamic_cast<UserData *>(exported.get())->name, QStringLiteral("bob"));
    // afterSuccessfulRead() leaves this record with the test, which deletes it once the export has
    // been checked.
    delete single;

    // A record of the wrong type leaves the form as it was, and blocked.
    GroupData group;
    // The group record holds srv while the form shows home, so any use of it would be visible in
    // the device list.
    group.devices.insert(srv, DeviceQuota());
    page->afterSuccessfulRead(m_tree->aliceRow, &group);
    // Editing stays blocked after the failed fill, so the old values on display cannot be changed
    // as if they belonged to the new read.
    QVERIFY(page->editBlocked);
    QCOMPARE(devices->count(), 1);
    QCOMPARE(devices->currentText(), home);
}

void TestDeviceQuotaEditor::goToGeneralForm_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("requested");

    QTest::newRow("from a row of the users list") << "row" << true;
    QTest::newRow("from the Quota page under a local user") << "local" << true;
    QTest::newRow("from a tree too shallow nothing happens") << "shallow" << false;
}

void TestDeviceQuotaEditor::goToGeneralForm()
{
    QFETCH(QString, from);
    QFETCH(bool, requested);

    Element *target = m_tree->aliceRow;
    UserWidget *page = m_tree->userPage;
    // Declared outside the branch so that the list and its row live until the end of the test,
    // past the click.
    std::unique_ptr<UsersElement> shallowList;
    if (from == QLatin1String("local")) {
        target = m_tree->aliceQuota;
        page = m_tree->localUserPage;
    } else if (from == QLatin1String("shallow")) {
        shallowList
            = std::make_unique<UsersElement>(m_tree->module(), Module::isAdministratorHierarchy);
        auto *row
            = new UserElement(m_tree->module(), Module::isAdministratorHierarchy, new UserData);
        row->setTitle(QStringLiteral("alice"));
        // This row has the list as its parent and nothing above it, so a walk up the tree finds no
        // general element.
        shallowList->append(row);
        target = row;
    }
    // The sample system is read here, not a canned record. A cannedRecord would also answer the
    // read of the general page that follows the click.
    m_tree->select(target);
    chooseDevice(page, srv);
    auto *goTo = control<QPushButton>(page, "_goToGeneralFormPushButton");
    QVERIFY(!goTo->isHidden());

    // The spy is created before the click, since it records just the signals sent after its
    // construction.
    QSignalSpy current(FrameworkNotifier::instance(), &FrameworkNotifier::setCurrentNodeRequested);
    goTo->click();
    QCOMPARE(current.size(), requested ? 1 : 0);
    auto *generalDevices = control<QComboBox>(m_tree->generalPage, "_filesystemsComboBox");
    if (requested) {
        QCOMPARE(current.first().first().value<TreeNode *>(), m_tree->general);
        // The console selected the general page, which opened on the same device.
        QCOMPARE(m_tree->generalPage->element.data(), m_tree->general);
        // The tree's connection to the notifier has already run select() during the click, and the
        // general page opened on the device that the quota page was showing.
        QCOMPARE(generalDevices->currentText(), srv);
        // Selecting the general element again reads it once more, and the device must survive that
        // as well.
        m_tree->select(m_tree->general);
        QCOMPARE(generalDevices->currentText(), srv);
    } else {
        // Without a request the general page was not opened, so its device list is still empty.
        QCOMPARE(generalDevices->count(), 0);
    }
}

void TestDeviceQuotaEditor::applyNotice_data()
{
    QTest::addColumn<bool>("filesExist");

    QTest::newRow("no notice while the quota file exists") << true;
    QTest::newRow("a notice when the quota file is still to be made") << false;
}

void TestDeviceQuotaEditor::applyNotice()
{
    QFETCH(bool, filesExist);

    // The file is removed before the node is selected, because the read records whether it exists.
    if (!filesExist)
        QVERIFY(m_tree->root().remove(QStringLiteral("/home/aquota.user")));
    UserWidget *page = m_tree->userPage;
    m_tree->select(m_tree->aliceRow);
    chooseDevice(page, home);
    // Gives the page a change to apply.
    control<QCheckBox>(page, "_hardLimitInodesCheckBox")->setChecked(true);

    // The responder must be ready before the apply: a modal box blocks the call until a button is
    // pressed. A click is queued just for the row that expects a box.
    ModalResponder responder;
    if (!filesExist)
        responder.clickButton(QMessageBox::Ok);
    // Drops the calls made by the selection, so the first operation seen afterwards stems from the
    // apply.
    m_tree->module().calls.clear();
    page->applyContentChanges();

    QCOMPARE(responder.seen().size(), filesExist ? 0 : 1);
    if (!filesExist) {
        const ModalResponder::Seen box = responder.seen().first();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.text, QStringLiteral("In process of inclusion quota configuration file will "
                                          "be created. This process may take several minutes."));
        QCOMPARE(box.buttons, QStringList{QStringLiteral("Ok")});
    }
    // Checks the first operation and leaves room for others after it. value(0) returns a default
    // for an empty list, where first() would assert.
    QCOMPARE(m_tree->operations().value(0), UpdateOperation);
}

void TestDeviceQuotaEditor::groupEditorExportsGroupRecord()
{
    // Type 1 and id 50 address the staff group, so the limit of 40 comes in through ReadGroupData.
    if_dqblk block{};
    block.dqb_ihardlimit = 40;
    m_tree->kernel().setQuota(home, 1, 50, block);
    GroupWidget *page = m_tree->groupPage;
    m_tree->select(m_tree->staffRow);
    chooseDevice(page, home);
    QCOMPARE(control<QSpinBox>(page, "_hardLimitInodesSpinBox")->value(), 40);
    control<QSpinBox>(page, "_hardLimitInodesSpinBox")->setValue(41);
    std::unique_ptr<ElementData> exported(page->exportElementData());
    // The cast fails for a user record, so it proves that the group page creates its own record
    // type.
    auto *record = dynamic_cast<GroupData *>(exported.get());
    QVERIFY(record);
    QCOMPARE(record->name, QStringLiteral("staff"));
    QCOMPARE(record->id, 50);
    QCOMPARE(record->devices.value(home).hardInodes, quint64(41));

    m_tree->kernel().clearCalls();
    // The export above did not use up the edit, so the apply still has the 41 to write.
    page->applyContentChanges();
    QCOMPARE(m_tree->kernel().setCalls().size(), 1);
    QCOMPARE(m_tree->kernel().setCalls().first().type, 1);
    QCOMPARE(quint64(m_tree->kernel().setCalls().first().quota.dqb_ihardlimit), quint64(41));
}

OVK_TEST_MAIN(TestDeviceQuotaEditor)
#include "tst_devicequotaeditor.moc"
