// Tests reading and writing account quota limits through the kernel fake.
#include "devicequotastate.h"
#include "groupdata.h"
#include "memorysizetransfer.h"
#include "quotactlfake.h"
#include "quotamanager.h"
#include "quotasystemtree.h"
#include "userdata.h"

#include <ovktest/testmain.h>

#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <memory>

// Drives QuotaManager's read and update calls against a fake system tree and a fake quotactl, then
// compares the returned records, the kernel requests, the commands run and the error messages.
// Each test sets up its own tree, then the kernel fake, then the manager, so no kernel state or
// cached device state passes from one test to the next. Quota type 0 stands for users and type 1
// for groups throughout. Reads are checked through the fields of the returned records, updates
// through the recorded Q_SETQUOTA calls and the command log, whose order matters.
class TestQuotaLimits : public QObject
{
    Q_OBJECT
private slots:
    void readQuotaConvertsUnits();
    void readQuotaWithQuotaOff();
    void readQuotaWithoutLimits();
    void readUnknownAccount();
    void readAllUsers();
    void readAllGroups();
    // Qt Test does not run a slot ending in _data as a test; it calls it first to fill the table,
    // then runs the slot of the same name once per row.
    void readAllRepeatsEachDeviceMessage_data();
    void readAllRepeatsEachDeviceMessage();
    void readAfterSwitchingAsksAgain();
    void unmountedDeviceIsToldForEveryRead();
    void writeLimits_data();
    void writeLimits();
    void updateUsesTheRecordsDeviceField();
    void updateSkipsDevices_data();
    void updateSkipsDevices();
    void updateCreatesMissingQuotaFile();
    void updateReportsQuotaFileFailures_data();
    void updateReportsQuotaFileFailures();
    void groupUpdateMakesNoUserCall();

private:
    static QStringList messagesOf(const QSignalSpy &spy);
};

namespace {

// The tests count on this device being mounted as ext4 with its quota files in place, so an update
// of it needs neither a remount nor a quotacheck.
const QString home = QStringLiteral("/dev/sdb1");
const qint64 januaryFirst = 1767225600; // 2026-01-01 00:00 UTC

// Builds the limits half of a record, as an update takes it. The inode limits are fixed at 100 and
// 50, which writeLimits() checks literally, so changing them here breaks that test. Deadlines are
// left to the caller.
DeviceQuota limits(const QString &device, double hard, Dimension hardUnit, double soft,
                   Dimension softUnit)
{
    DeviceQuota quota;
    quota.device = device;
    // Only value and unit are filled in, not bytes, so the write tests cover the conversion from
    // this pair to kernel blocks.
    quota.hardBlocks.value = hard;
    quota.hardBlocks.unit = hardUnit;
    quota.softBlocks.value = soft;
    quota.softBlocks.unit = softUnit;
    quota.hardInodes = 100;
    quota.softInodes = 50;
    return quota;
}

} // namespace

// Keeps the order and the duplicates of the emissions, because several tests check how often a
// message is repeated. It reads argument 0, so the spied signal must have at least one argument.
QStringList TestQuotaLimits::messagesOf(const QSignalSpy &spy)
{
    QStringList messages;
    for (const QList<QVariant> &arguments : spy)
        messages.append(arguments.at(0).toString());
    return messages;
}

void TestQuotaLimits::readQuotaConvertsUnits()
{
    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    QuotactlFake kernel;
    if_dqinfo info{};
    info.dqi_bgrace = 604800;
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit, so a unit dropped from the text below
    // would show.
    info.dqi_igrace = 90061;
    kernel.setQuotaOn(home, 0, info);
    // Value initialisation zeroes the fields not set here; the soft inode limit, expected to be 0
    // below, relies on it.
    if_dqblk block{};
    block.dqb_bhardlimit = 1000;
    block.dqb_bsoftlimit = 500;
    block.dqb_curspace = 0;
    block.dqb_curinodes = 3;
    block.dqb_ihardlimit = 10;
    // Zero means that no deadline is running. It has to come back as an invalid date and not as 1
    // January 1970.
    block.dqb_btime = 0;
    block.dqb_itime = januaryFirst;
    kernel.setQuota(home, 0, 1000, block);
    QuotaManager manager;
    // A spy records only what is emitted after it is connected, so it has to exist before the
    // read.
    QSignalSpy errors(&manager, &QuotaManager::error);

    // Mind the argument order: readQuota() takes the id before the type, while the fake's
    // setQuota() takes the type before the id. Both are integers, so a swap would compile.
    const DeviceQuota quota = manager.readQuota(home, 1000, 0);
    QCOMPARE(quota.device, home);
    QCOMPARE(quota.fileSystem, QStringLiteral("ext4"));
    QVERIFY(quota.inMtab && quota.filesExist && quota.quotaIncluded && quota.deviceQuotaOn);
    // deviceQuotaOn describes the device, quotaOn the account: it is true here because limits are
    // set. readQuotaWithoutLimits() covers the case where the two differ.
    QVERIFY(quota.quotaOn);
    // Limits come in 1024-byte blocks, space in bytes.
    QCOMPARE(quota.hardBlocks.bytes, quint64(1024000));
    QCOMPARE(quota.hardBlocks.text, QStringLiteral("1000 Kb"));
    QCOMPARE(quota.softBlocks.bytes, quint64(512000));
    QCOMPARE(quota.usedBlocks.bytes, quint64(0));
    // No usage gives an empty text, not a zero with a unit.
    QCOMPARE(quota.usedBlocks.text, QString());
    QCOMPARE(quota.usedInodes, quint64(3));
    QCOMPARE(quota.hardInodes, quint64(10));
    QCOMPARE(quota.softInodes, quint64(0));
    QVERIFY(!quota.blocksDeadline.isValid());
    // Comparing seconds since the epoch makes the check independent of the time zone of the
    // machine; the next check covers the local time representation on its own.
    QCOMPARE(quota.inodesDeadline.toSecsSinceEpoch(), januaryFirst);
    QCOMPARE(quota.inodesDeadline.timeSpec(), Qt::LocalTime);
    // 604800 seconds is 7 * 86400, exactly one week.
    QCOMPARE(quota.blockGrace.weeks, 1u);
    QCOMPARE(quota.inodeGrace.text, QStringLiteral("1 days 1 hours 1 minutes 1 seconds"));
    QCOMPARE(kernel.count(Q_GETQUOTA), 1);
    QCOMPARE(kernel.count(Q_GETINFO), 1);
    QVERIFY(errors.isEmpty());
}

// With quota off, the mount and file facts are still filled in, but limits and deadlines stay
// empty and this counts as a normal result, without an error message.
void TestQuotaLimits::readQuotaWithQuotaOff()
{
    QuotaSystemTree tree;
    QuotactlFake kernel;
    if_dqblk block{};
    // A limit is stored for the group even though quota is off, so the zero expected below cannot
    // be explained by an account without limits.
    block.dqb_bhardlimit = 1000;
    kernel.setQuota(home, 1, 50, block);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);

    const DeviceQuota quota = manager.readQuota(home, 50, 1);
    QCOMPARE(quota.device, home);
    QCOMPARE(quota.fileSystem, QStringLiteral("ext4"));
    QVERIFY(quota.inMtab && quota.filesExist && quota.quotaIncluded);
    QVERIFY(!quota.deviceQuotaOn && !quota.quotaOn);
    QCOMPARE(quota.hardBlocks.bytes, quint64(0));
    QCOMPARE(quota.hardInodes, quint64(0));
    QVERIFY(!quota.blocksDeadline.isValid() && !quota.inodesDeadline.isValid());
    // Finding quota off must end the read before the account or the grace periods are asked for.
    QCOMPARE(kernel.count(Q_GETQUOTA), 0);
    QCOMPARE(kernel.count(Q_GETINFO), 0);
    QVERIFY(errors.isEmpty());
}

// No limits are stored for id 1001, so the device reports quota on while the account itself does
// not.
void TestQuotaLimits::readQuotaWithoutLimits()
{
    QuotaSystemTree tree;
    QuotactlFake kernel;
    kernel.setQuotaOn(home, 0);
    QuotaManager manager;
    const DeviceQuota quota = manager.readQuota(home, 1001, 0);
    QVERIFY(quota.deviceQuotaOn);
    QVERIFY(!quota.quotaOn);
}

void TestQuotaLimits::readUnknownAccount()
{
    QuotaSystemTree tree;
    QuotactlFake kernel;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    // The caller owns the record that is returned, hence the unique_ptr; the list reads below
    // release theirs with qDeleteAll().
    std::unique_ptr<UserData> record(manager.readUserData(QStringLiteral("carol")));
    QCOMPARE(record->name, QStringLiteral("carol"));
    // An account that cannot be found gives a record with id -1 and no error. It still has an
    // entry for each usable device; the unmounted /dev/sdd1 and the xfs device /dev/sdc1 are not
    // among them.
    QCOMPARE(record->id, -1);
    QCOMPARE(record->devices.keys(), QStringList({"/dev/sda1", "/dev/sda10", "/dev/sdb1"}));
    QVERIFY(errors.isEmpty());
}

void TestQuotaLimits::readAllUsers()
{
    QuotaSystemTree tree;
    QuotactlFake kernel;
    kernel.setQuotaOn(home, 0);
    if_dqblk block{};
    // A soft inode limit alone, with every other limit zero, is enough for the account to count as
    // having quota on.
    block.dqb_isoftlimit = 9;
    kernel.setQuota(home, 0, 1001, block);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    const QList<AbstractElementData *> records = manager.readAllUsers();
    QStringList names;
    for (AbstractElementData *record : records) {
        QVERIFY(dynamic_cast<UserData *>(record));
        QCOMPARE(record->devices.size(), 3);
        names.append(QStringLiteral("%1:%2").arg(record->name).arg(record->id));
    }
    // The order matters beyond this check: the lines below pick alice and bob by their positions 2
    // and 3.
    QCOMPARE(names, QStringList({"root:0", "daemon:1", "alice:1000", "bob:1001", "nobody:65534"}));
    QCOMPARE(records.at(3)->devices.value(home).softInodes, quint64(9));
    QVERIFY(records.at(3)->devices.value(home).quotaOn);
    QVERIFY(!records.at(2)->devices.value(home).quotaOn);
    // One quota call per account on the device with quota on; the format and the grace
    // information are asked once per device.
    QCOMPARE(kernel.count(Q_GETQUOTA), 5);
    QCOMPARE(kernel.count(Q_GETFMT), 3);
    QCOMPARE(kernel.count(Q_GETINFO), 1);
    // The five accounts and three devices share a single blkid run.
    QCOMPARE(tree.root().calls(QStringLiteral("blkid")).size(), 1);
    qDeleteAll(records);
    QVERIFY(errors.isEmpty());
}

void TestQuotaLimits::readAllGroups()
{
    QuotaSystemTree tree;
    QuotactlFake kernel;
    kernel.setQuotaOn(home, 1);
    QuotaManager manager;
    const QList<AbstractElementData *> records = manager.readAllGroups();
    QStringList names;
    for (AbstractElementData *record : records) {
        QVERIFY(dynamic_cast<GroupData *>(record));
        names.append(QStringLiteral("%1:%2").arg(record->name).arg(record->id));
    }
    QCOMPARE(names, QStringList({"root:0", "staff:50", "users:100"}));
    // Reading groups must not send a single request of the user type, not even while probing the
    // devices.
    for (const QuotactlFake::Call &call : kernel.calls())
        QCOMPARE(call.type, 1);
    qDeleteAll(records);
}

void TestQuotaLimits::readAllRepeatsEachDeviceMessage_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("commandCalls");
    QTest::addColumn<int>("getQuotaCalls");

    // Three devices are probed; only the one with quota on is asked for its grace periods.
    QTest::newRow("a refused format probe is told for every account") << int(Q_GETFMT) << 3 << 0;
    // Losing the grace periods does not stop the read: quota still counts as on, and each of the
    // three groups gets its own quota call.
    QTest::newRow("refused grace information is told for every account")
        << int(Q_GETINFO) << 1 << 3;
}

// What is learnt about a device is asked once and reused for the other accounts, yet its error has
// to reach each of them. One refused request therefore yields three messages, one per group.
void TestQuotaLimits::readAllRepeatsEachDeviceMessage()
{
    QFETCH(int, command);
    QFETCH(int, commandCalls);
    QFETCH(int, getQuotaCalls);

    QuotaSystemTree tree;
    QuotactlFake kernel;
    kernel.setQuotaOn(home, 1);
    // The refusal applies to one device, one type and one command. The other two devices answer
    // their probes without a message, so the total stays at three.
    kernel.setFailure(home, 1, EPERM, command);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    const QList<AbstractElementData *> records = manager.readAllGroups();
    QCOMPARE(records.size(), 3);
    const QString refused = QuotaCtl::errorString(EPERM);
    QCOMPARE(messagesOf(errors), QStringList({refused, refused, refused}));
    QCOMPARE(kernel.count(command), commandCalls);
    QCOMPARE(kernel.count(Q_GETQUOTA), getQuotaCalls);
    for (const AbstractElementData *record : records) {
        // A refused format probe makes the device count as off, while refused grace information
        // leaves it on.
        QCOMPARE(record->devices.value(home).deviceQuotaOn, command != Q_GETFMT);
        QCOMPARE(record->devices.value(home).blockGrace.toSeconds(), qint64(0));
    }
    qDeleteAll(records);
}

// Device state kept by the manager must be dropped after setGraceTimes() and after quotaOnOff().
// If it were kept, the later reads would return 3600 seconds or a device still switched on.
void TestQuotaLimits::readAfterSwitchingAsksAgain()
{
    QuotaSystemTree tree;
    QuotactlFake kernel;
    if_dqinfo info{};
    info.dqi_bgrace = 3600;
    kernel.setQuotaOn(home, 0, info);
    QuotaManager manager;
    QCOMPARE(manager.readQuota(home, 1000, 0).blockGrace.toSeconds(), qint64(3600));
    DeviceQuotaState state;
    state.device = home;
    state.quotaOn = true;
    state.blockGrace = GraceTime::fromSeconds(60);
    QVERIFY(manager.setGraceTimes(state, 0));
    // The grace periods just written are read, not the ones of the first read.
    QCOMPARE(manager.readQuota(home, 1000, 0).blockGrace.toSeconds(), qint64(60));
    // The kernel fake is switched off by hand, so that the read after quotaOnOff() finds quota off
    // there too.
    kernel.setQuotaOff(home, 0);
    QVERIFY(manager.quotaOnOff(home, 0, false));
    QVERIFY(!manager.readQuota(home, 1000, 0).deviceQuotaOn);
    // Three reads, each with a fresh probe; a lower count would mean that old state was reused.
    QCOMPARE(kernel.count(Q_GETFMT), 3);
}

void TestQuotaLimits::unmountedDeviceIsToldForEveryRead()
{
    QuotaSystemTree tree;
    QuotactlFake kernel;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    // The USB stick is in fstab but not mounted; what the first read learnt is reused, and its
    // message comes again.
    const QString stick = QStringLiteral("/dev/sdd1");
    // Two different accounts on the same device: the second read takes the device state from the
    // first.
    for (int id : {1000, 1001}) {
        const DeviceQuota quota = manager.readQuota(stick, id, 0);
        QVERIFY(!quota.filesExist);
        QVERIFY(!quota.inMtab);
        QVERIFY(!quota.deviceQuotaOn);
        QCOMPARE(quota.device, stick);
    }
    const QString notMounted = QStringLiteral("Device /dev/sdd1 not mounted");
    QCOMPARE(messagesOf(errors), QStringList({notMounted, notMounted}));
    // One probe serves both reads, although the message is given twice.
    QCOMPARE(kernel.count(Q_GETFMT), 1);
}

// Units are passed as int columns and cast back to Dimension in the test. The last column is the
// expected dqb_valid mask, which tells the kernel which fields of the request to apply.
void TestQuotaLimits::writeLimits_data()
{
    QTest::addColumn<double>("hard");
    QTest::addColumn<int>("hardUnit");
    QTest::addColumn<double>("soft");
    QTest::addColumn<int>("softUnit");
    QTest::addColumn<bool>("blocksDeadline");
    QTest::addColumn<bool>("inodesDeadline");
    QTest::addColumn<quint64>("hardBlocks");
    QTest::addColumn<quint64>("softBlocks");
    QTest::addColumn<quint32>("valid");

    // 2 MB is 2 * 1048576 / 1024 = 2048 blocks.
    QTest::newRow("whole megabytes become blocks")
        << 2.0 << int(MegabyteUnit) << 1.0 << int(MegabyteUnit) << false << false << quint64(2048)
        << quint64(1024) << quint32(QIF_BLIMITS | QIF_ILIMITS);
    // 1536 bytes are one and a half blocks and give 1; 1.5 GB is 1.5 * 1048576 = 1572864 blocks.
    // The mask 5 is QIF_BLIMITS (1) plus QIF_ILIMITS (4).
    QTest::newRow("the remainder of a block is dropped")
        << 1536.0 << int(ByteUnit) << 1.5 << int(GigabyteUnit) << false << false << quint64(1)
        << quint64(1572864) << quint32(5);
    // Below one block a limit would turn into "no limit"; it becomes one block instead.
    QTest::newRow("a limit below one block is one block")
        << 1023.0 << int(ByteUnit) << 1.0 << int(ByteUnit) << false << false << quint64(1)
        << quint64(1) << quint32(5);
    // Zero is exempt from the rounding up to one block, since it is how a limit is removed.
    QTest::newRow("zero stays no limit")
        << 0.0 << int(ByteUnit) << 0.0 << int(KilobyteUnit) << false << false << quint64(0)
        << quint64(0) << quint32(5);
    QTest::newRow("valid deadlines are written")
        << 1.0 << int(KilobyteUnit) << 0.0 << int(ByteUnit) << true << true << quint64(1)
        << quint64(0) << quint32(5 | QIF_BTIME | QIF_ITIME);
    // The mask gains only 16, QIF_BTIME. The two deadlines are flagged independently, so an unset
    // one is not sent as a valid zero.
    QTest::newRow("only the block deadline")
        << 1.0 << int(KilobyteUnit) << 0.0 << int(ByteUnit) << true << false << quint64(1)
        << quint64(0) << quint32(5 | 16);
}

void TestQuotaLimits::writeLimits()
{
    QFETCH(double, hard);
    QFETCH(int, hardUnit);
    QFETCH(double, soft);
    QFETCH(int, softUnit);
    QFETCH(bool, blocksDeadline);
    QFETCH(bool, inodesDeadline);
    QFETCH(quint64, hardBlocks);
    QFETCH(quint64, softBlocks);
    QFETCH(quint32, valid);

    QuotaSystemTree tree;
    QuotactlFake kernel;
    kernel.setQuotaOn(home, 0);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);

    UserData record;
    record.name = QStringLiteral("alice");
    record.id = 1000;
    DeviceQuota quota = limits(home, hard, Dimension(hardUnit), soft, Dimension(softUnit));
    if (blocksDeadline)
        quota.blocksDeadline = QDateTime::fromSecsSinceEpoch(januaryFirst, Qt::UTC).toLocalTime();
    // The extra 60 seconds tell the two deadlines apart, so writing one into the other's field
    // would fail.
    if (inodesDeadline)
        quota.inodesDeadline = QDateTime::fromSecsSinceEpoch(januaryFirst + 60);
    record.devices.insert(home, quota);
    manager.updateUserData(record);

    // The quota file exists already, so the update only switches quota on before it sets the
    // limits, with no remount and no quotacheck.
    QCOMPARE(tree.root().callLog(), QStringList({"blkid", "quotaon -u /dev/sdb1"}));
    const QList<QuotactlFake::Call> sets = kernel.setCalls();
    QCOMPARE(sets.size(), 1);
    const QuotactlFake::Call &call = sets.first();
    QCOMPARE(call.command, Q_SETQUOTA);
    QCOMPARE(call.type, 0);
    QCOMPARE(call.id, 1000);
    QCOMPARE(call.device, QByteArray("/dev/sdb1"));
    QCOMPARE(quint64(call.quota.dqb_bhardlimit), hardBlocks);
    QCOMPARE(quint64(call.quota.dqb_bsoftlimit), softBlocks);
    QCOMPARE(quint64(call.quota.dqb_ihardlimit), quint64(100));
    QCOMPARE(quint64(call.quota.dqb_isoftlimit), quint64(50));
    // An exact comparison also proves that the usage bits QIF_SPACE and QIF_INODES are absent: an
    // update must not overwrite the account's current usage.
    QCOMPARE(call.quota.dqb_valid, valid);
    if (blocksDeadline)
        QCOMPARE(qint64(call.quota.dqb_btime), januaryFirst);
    if (inodesDeadline)
        QCOMPARE(qint64(call.quota.dqb_itime), januaryFirst + 60);
    QVERIFY(errors.isEmpty());
}

// The map key says /dev/sda1 but the entry's device field says /dev/sdb1. Both the command and the
// kernel call must follow the field.
void TestQuotaLimits::updateUsesTheRecordsDeviceField()
{
    QuotaSystemTree tree;
    QuotactlFake kernel;
    kernel.setQuotaOn(home, 0);
    QuotaManager manager;
    UserData record;
    record.id = 1001;
    record.devices.insert(QStringLiteral("/dev/sda1"),
                          limits(home, 1.0, MegabyteUnit, 0.0, ByteUnit));
    manager.updateUserData(record);
    QCOMPARE(tree.root().callLog(), QStringList({"blkid", "quotaon -u /dev/sdb1"}));
    QCOMPARE(kernel.setCalls().size(), 1);
    QCOMPARE(kernel.setCalls().first().device, QByteArray("/dev/sdb1"));
}

void TestQuotaLimits::updateSkipsDevices_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("a device that is not mounted")
        << "/dev/sdd1" << QStringList{"blkid"}
        << QStringList{"Device /dev/sdd1 is not a quota device"};
    // The two spaces in the expected message are where the empty name was inserted.
    QTest::newRow("an empty device name")
        << "" << QStringList{"blkid"} << QStringList{"Device  is not a quota device"};
    QTest::newRow("a device mounted as xfs")
        << "/dev/sdc1" << QStringList{"blkid"}
        << QStringList{"Device /dev/sdc1 is not a quota device"};
    // No quota file, and the remount does not bring the option into the mount table.
    QTest::newRow("a device whose quota option is not active")
        << "/dev/sda10" << QStringList{"blkid", "mount /dev/sda10 -o remount"}
        << QStringList{"Device /dev/sda10 is not mounted with option usrquota"};
}

void TestQuotaLimits::updateSkipsDevices()
{
    QFETCH(QString, device);
    QFETCH(QStringList, log);
    QFETCH(QStringList, messages);

    QuotaSystemTree tree;
    QuotactlFake kernel;
    kernel.setQuotaOn(home, 0);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    UserData record;
    record.id = 1000;
    // The key /dev/zzz below sorts after each device in the table, so in key order the skipped
    // device is handled first; its limits go to /dev/sdb1 through the device field.
    record.devices.insert(device, limits(device, 1.0, MegabyteUnit, 0.0, ByteUnit));
    // The next device still gets its limits.
    record.devices.insert(QStringLiteral("/dev/zzz"), limits(home, 1.0, KilobyteUnit, 0, ByteUnit));
    manager.updateUserData(record);
    // The common quotaon comes last in every row, which shows that the skipped device neither ends
    // the loop nor gets a quotaon of its own.
    QCOMPARE(tree.root().callLog(), log + QStringList{"quotaon -u /dev/sdb1"});
    QCOMPARE(messagesOf(errors), messages);
    QCOMPARE(kernel.setCalls().size(), 1);
    QCOMPARE(kernel.setCalls().first().device, QByteArray("/dev/sdb1"));
}

// Covers the full path for a device without a quota file: remount to activate the option,
// quotacheck to create the file, quotaon, then the limits. Each step depends on the one before.
void TestQuotaLimits::updateCreatesMissingQuotaFile()
{
    QuotaSystemTree tree;
    // The replacement relies on the exact text of the mount table. If that line changes in
    // QuotaSystemTree, nothing is replaced, the option never appears and the update stops after
    // the remount.
    QVERIFY(tree.setMtabAfterRemount(
        QuotaSystemTree::mtab().replace("/srv ext4 rw,relatime 0", "/srv ext4 rw,usrquota 0")));
    QVERIFY(tree.setQuotacheck(QStringLiteral("/srv/aquota.user")));
    QuotactlFake kernel;
    // The fake quotaon cannot reach the kernel fake; quota is on in it from the start.
    kernel.setQuotaOn(QStringLiteral("/dev/sda10"), 0);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    UserData record;
    record.id = 1000;
    record.devices.insert(QStringLiteral("/dev/sda10"),
                          limits(QStringLiteral("/dev/sda10"), 1.0, MegabyteUnit, 0.0, ByteUnit));
    manager.updateUserData(record);
    // 1 MB below is 1024 blocks, sent only after these four commands.
    QCOMPARE(tree.root().callLog(),
             QStringList({"blkid", "mount /dev/sda10 -o remount", "quotacheck -um /dev/sda10",
                          "quotaon -u /dev/sda10"}));
    QCOMPARE(kernel.setCalls().size(), 1);
    QCOMPARE(quint64(kernel.setCalls().first().quota.dqb_bhardlimit), quint64(1024));
    // fstab is not the limit update's business.
    QCOMPARE(tree.root().readFile(QStringLiteral("/etc/fstab")), QuotaSystemTree::fstab());
    QCOMPARE(messagesOf(errors), QStringList());
}

void TestQuotaLimits::updateReportsQuotaFileFailures_data()
{
    QTest::addColumn<int>("quotacheckExit");
    QTest::addColumn<QStringList>("messages");

    // The message joins the command line and the error output, without the newline that ends that
    // output.
    QTest::newRow("a quotacheck that fails")
        << 2
        << QStringList{"Process quotacheck -um /dev/sda10 return error quotacheck: cannot create"};
    // A zero exit code is not taken as proof: the file is looked for afterwards, and its absence
    // has a message of its own.
    QTest::newRow("a quotacheck that leaves no quota file")
        << 0 << QStringList{"Quota file aquota.user not found on device /dev/sda10"};
}

void TestQuotaLimits::updateReportsQuotaFileFailures()
{
    QFETCH(int, quotacheckExit);
    QFETCH(QStringList, messages);

    QuotaSystemTree tree;
    QVERIFY(tree.setMtabAfterRemount(
        QuotaSystemTree::mtab().replace("/srv ext4 rw,relatime 0", "/srv ext4 rw,usrquota 0")));
    QVERIFY(tree.setQuotacheck(QString(), quotacheckExit,
                               quotacheckExit ? "quotacheck: cannot create\n" : ""));
    QuotactlFake kernel;
    // Quota is on in the fake for both devices, so the absence of a Q_SETQUOTA for /dev/sda10
    // comes from the manager giving up on it, not from the kernel state.
    kernel.setQuotaOn(QStringLiteral("/dev/sda10"), 0);
    kernel.setQuotaOn(home, 0);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    UserData record;
    record.id = 1000;
    record.devices.insert(QStringLiteral("/dev/sda10"),
                          limits(QStringLiteral("/dev/sda10"), 1.0, MegabyteUnit, 0.0, ByteUnit));
    // The next device still gets its limits.
    record.devices.insert(home, limits(home, 1.0, MegabyteUnit, 0.0, ByteUnit));
    manager.updateUserData(record);
    // There is no quotaon for /dev/sda10: a failure at the quota file ends the work on that
    // device, and the loop goes on to /dev/sdb1.
    QCOMPARE(tree.root().callLog(),
             QStringList({"blkid", "mount /dev/sda10 -o remount", "quotacheck -um /dev/sda10",
                          "quotaon -u /dev/sdb1"}));
    QCOMPARE(messagesOf(errors), messages);
    QCOMPARE(kernel.setCalls().size(), 1);
    QCOMPARE(kernel.setCalls().first().device, QByteArray("/dev/sdb1"));
}

void TestQuotaLimits::groupUpdateMakesNoUserCall()
{
    QuotaSystemTree tree;
    QuotactlFake kernel;
    // Both types are on, so a request sent with the wrong type would find quota enabled rather
    // than stand out by failing.
    kernel.setQuotaOn(home, 0);
    kernel.setQuotaOn(home, 1);
    QuotaManager manager;
    GroupData record;
    record.id = 50;
    record.devices.insert(home, limits(home, 1.0, MegabyteUnit, 0.0, ByteUnit));
    manager.updateGroupData(record);
    QCOMPARE(tree.root().callLog(), QStringList({"blkid", "quotaon -g /dev/sdb1"}));
    for (const QuotactlFake::Call &call : kernel.calls())
        QCOMPARE(call.type, 1);
    QCOMPARE(kernel.setCalls().size(), 1);

    UserData user;
    user.id = 1000;
    user.devices.insert(home, limits(home, 1.0, MegabyteUnit, 0.0, ByteUnit));
    // Both logs are emptied, so the checks below see only the user update.
    kernel.clearCalls();
    tree.root().clearCalls();
    manager.updateUserData(user);
    // There is no blkid this time: the manager reuses what it learnt during the group update.
    QCOMPARE(tree.root().callLog(), QStringList({"quotaon -u /dev/sdb1"}));
    for (const QuotactlFake::Call &call : kernel.calls())
        QCOMPARE(call.type, 0);
}

// The class is declared in a source file, so the moc output has to be included below for its slots
// and meta-object to be defined.
OVK_TEST_GUILESS_MAIN(TestQuotaLimits)
#include "tst_quotalimits.moc"
