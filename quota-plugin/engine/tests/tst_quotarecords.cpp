// Tests the quota records: defaults, typing, copies and device order.
#include "devicesrecord.h"
#include "generaldata.h"
#include "groupdata.h"
#include "userdata.h"

#include <ovktest/testmain.h>

#include <QLibrary>
#include <QtTest>

#include <functional>
#include <memory>

// Checks the quota records as plain values: what a fresh one holds, which casts succeed on it, and
// what remains after a copy or an assignment. QtTest runs initTestCase first, which resolves
// m_probe. The typing rows marked fromLibrary build their record through that pointer, while the
// other tests use records made here and share no state.
class TestQuotaRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaults();
    void typing_data();
    void typing();
    void copySurvivesTheOriginal();
    void assignmentReplacesEverything();
    void deviceOrder();

private:
    using Factory = ElementData *(*)(int);
    Factory m_probe = nullptr;
};

namespace {

// The values cross the library boundary as plain int, so the probe function has to number its
// records in this same order.
enum Kind { UserKind, GroupKind, GeneralKind, DevicesKind };

// Returns a new record that the caller owns. Any kind outside the three named cases yields the
// devices record, whose list holds the one path that typing() expects.
ElementData *localRecord(int kind)
{
    switch (kind) {
    case UserKind:
        return new UserData;
    case GroupKind:
        return new GroupData;
    case GeneralKind:
        return new GeneralData;
    default:
        return DevicesRecord::create({QStringLiteral("/dev/sda1")});
    }
}

// Fills nearly every field with something other than its default, so that a field lost in a copy
// can be noticed. Nothing is computed between the size fields: bytes, value, unit and text are
// each set by hand, and inodesDeadline stays invalid.
DeviceQuota sampleQuota(const QString &device)
{
    DeviceQuota quota;
    quota.usedBlocks.bytes = 4096;
    quota.usedBlocks.value = 4;
    quota.usedBlocks.unit = KilobyteUnit;
    quota.usedBlocks.text = QStringLiteral("4 Kb");
    quota.hardBlocks.value = 2;
    quota.hardBlocks.unit = MegabyteUnit;
    quota.softBlocks.value = 1;
    quota.softBlocks.unit = MegabyteUnit;
    quota.usedInodes = 12;
    quota.hardInodes = 100;
    quota.softInodes = 50;
    quota.blocksDeadline = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // 604800 seconds are 7 * 86400, which fromSeconds also turns into the text "1 weeks" that the
    // copy test reads back.
    quota.blockGrace = GraceTime::fromSeconds(604800);
    quota.inodeGrace = GraceTime::fromSeconds(86400);
    quota.device = device;
    quota.fileSystem = QStringLiteral("ext4");
    quota.quotaOn = true;
    quota.deviceQuotaOn = true;
    quota.inMtab = true;
    quota.filesExist = true;
    quota.quotaIncluded = true;
    return quota;
}

} // namespace

void TestQuotaRecords::initTestCase()
{
    // Destroying a QLibrary does not unload the library, so the function pointer stays usable
    // after this local goes out of scope.
    QLibrary library(QStringLiteral(OVK_QUOTA_RECORDS_PROBE));
    // A failure in initTestCase makes QtTest skip the remaining tests, so typing() never calls a
    // null m_probe.
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    m_probe = reinterpret_cast<Factory>(library.resolve("ovkQuotaProbeRecord"));
    QVERIFY(m_probe);
}

void TestQuotaRecords::defaults()
{
    const UserData user;
    QVERIFY(user.name.isEmpty());
    // The default is -1 because 0 is a real id, that of root.
    QCOMPARE(user.id, -1);
    QVERIFY(user.devices.isEmpty());
    QVERIFY(user.map().isEmpty());
    QCOMPARE(GroupData().id, -1);
    QVERIFY(GeneralData().devices.isEmpty());

    const DeviceQuota quota;
    for (const MemorySize &size : {quota.usedBlocks, quota.hardBlocks, quota.softBlocks}) {
        QCOMPARE(size.bytes, quint64(0));
        QCOMPARE(size.value, 0.0);
        QCOMPARE(size.unit, ByteUnit);
        QVERIFY(size.unitName.isEmpty() && size.text.isEmpty());
    }
    QCOMPARE(quota.usedInodes + quota.hardInodes + quota.softInodes, quint64(0));
    QVERIFY(!quota.inodesDeadline.isValid() && !quota.blocksDeadline.isValid());
    QCOMPARE(quota.blockGrace.toSeconds() + quota.inodeGrace.toSeconds(), qint64(0));
    QVERIFY(quota.blockGrace.text.isEmpty() && quota.inodeGrace.text.isEmpty());
    QVERIFY(quota.device.isEmpty() && quota.fileSystem.isEmpty());
    QVERIFY(!quota.quotaOn && !quota.deviceQuotaOn && !quota.inMtab && !quota.filesExist
            && !quota.quotaIncluded);

    const DeviceInfo info;
    QVERIFY(info.fileSystem.isEmpty());
    // Index 0 holds the state of user quota and index 1 that of group quota; both must start
    // empty.
    for (const DeviceQuotaState &state : info.state) {
        QVERIFY(state.device.isEmpty());
        QVERIFY(!state.inMtab && !state.inFstab && !state.quotaOn && !state.filesExist);
        QCOMPARE(state.blockGrace.toSeconds() + state.inodeGrace.toSeconds(), qint64(0));
    }
}

// Builds eight rows, four kinds times two origins. The suffix keeps the row names distinct, and
// the expected casts are the same on both sides of the library boundary.
void TestQuotaRecords::typing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("fromLibrary");
    QTest::addColumn<bool>("isAbstract");
    QTest::addColumn<bool>("isUser");
    QTest::addColumn<bool>("isGroup");
    QTest::addColumn<bool>("isGeneral");

    for (bool fromLibrary : {false, true}) {
        const QByteArray side = fromLibrary ? " made in another library" : "";
        QTest::newRow("a user record is an account record and a user record only" + side)
            << int(UserKind) << fromLibrary << true << true << false << false;
        QTest::newRow("a group record is an account record and a group record only" + side)
            << int(GroupKind) << fromLibrary << true << false << true << false;
        QTest::newRow("a general record is no account record" + side)
            << int(GeneralKind) << fromLibrary << false << false << false << true;
        QTest::newRow("the devices record is a plain record" + side)
            << int(DevicesKind) << fromLibrary << false << false << false << false;
    }
}

// A dynamic_cast on an object made in another library succeeds only if both sides agree on the
// type information of the class. A class that keeps its own copy in each library can pass the
// local rows and still fail the others.
void TestQuotaRecords::typing()
{
    QFETCH(int, kind);
    QFETCH(bool, fromLibrary);
    QFETCH(bool, isAbstract);
    QFETCH(bool, isUser);
    QFETCH(bool, isGroup);
    QFETCH(bool, isGeneral);

    // The record is deleted through ElementData wherever it was made, so the base class needs a
    // virtual destructor.
    std::unique_ptr<ElementData> record(fromLibrary ? m_probe(kind) : localRecord(kind));
    QVERIFY(record);
    QCOMPARE(dynamic_cast<AbstractElementData *>(record.get()) != nullptr, isAbstract);
    QCOMPARE(dynamic_cast<UserData *>(record.get()) != nullptr, isUser);
    QCOMPARE(dynamic_cast<GroupData *>(record.get()) != nullptr, isGroup);
    QCOMPARE(dynamic_cast<GeneralData *>(record.get()) != nullptr, isGeneral);
    // No cast identifies the devices record. It is recognised by its content: the list is stored
    // in the map under the single key "devices", whereas the other kinds keep their fields outside
    // the map and start with it empty.
    if (kind == DevicesKind) {
        QCOMPARE(record->keys(), QStringList{"devices"});
        QCOMPARE(DevicesRecord::devices(*record), QStringList{"/dev/sda1"});
    } else {
        QVERIFY(record->map().isEmpty());
    }
}

// Deletes each original before reading its copy, so a copy that still leaned on the original's
// storage would be caught.
void TestQuotaRecords::copySurvivesTheOriginal()
{
    auto original = new UserData;
    original->name = QStringLiteral("anna");
    original->id = 1001;
    original->devices.insert(QStringLiteral("/dev/sdb1"), sampleQuota(QStringLiteral("/dev/sdb1")));
    // This value goes into the map of the base class, so the copy has to cover the base part as
    // well as name, id and devices.
    original->insert(QStringLiteral("extra"), 5);
    const UserData copy(*original);
    delete static_cast<ElementData *>(original);

    QCOMPARE(copy.name, QStringLiteral("anna"));
    QCOMPARE(copy.id, 1001);
    QCOMPARE(copy.value(QStringLiteral("extra")).toInt(), 5);
    QCOMPARE(copy.devices.keys(), QStringList{"/dev/sdb1"});
    const DeviceQuota quota = copy.devices.value(QStringLiteral("/dev/sdb1"));
    QCOMPARE(quota.usedBlocks.text, QStringLiteral("4 Kb"));
    QCOMPARE(quota.hardBlocks.unit, MegabyteUnit);
    QCOMPARE(quota.softInodes, quint64(50));
    QCOMPARE(quota.blocksDeadline.toSecsSinceEpoch(), qint64(1700000000));
    QCOMPARE(quota.blockGrace.text, QStringLiteral("1 weeks"));
    QCOMPARE(quota.fileSystem, QStringLiteral("ext4"));
    QVERIFY(quota.quotaIncluded);

    auto general = new GeneralData;
    DeviceInfo info;
    info.fileSystem = QStringLiteral("ext3");
    // Only index 1 is filled. The check that state[0] is still at its default shows that the two
    // entries are neither swapped nor merged.
    info.state[1].device = QStringLiteral("/dev/sdc1");
    info.state[1].inFstab = true;
    info.state[1].blockGrace = GraceTime::fromSeconds(60);
    general->devices.insert(QStringLiteral("/dev/sdc1"), info);
    const GeneralData generalCopy(*general);
    delete static_cast<ElementData *>(general);
    const DeviceInfo copied = generalCopy.devices.value(QStringLiteral("/dev/sdc1"));
    QCOMPARE(copied.fileSystem, QStringLiteral("ext3"));
    QVERIFY(!copied.state[0].inFstab);
    QVERIFY(copied.state[1].inFstab);
    QCOMPARE(copied.state[1].device, QStringLiteral("/dev/sdc1"));
    QCOMPARE(copied.state[1].blockGrace.text, QStringLiteral("1 minutes"));
}

// The target starts with a device and a map entry that the source lacks. An assignment that merged
// instead of replacing would leave /dev/sdz9 or "stale" behind.
void TestQuotaRecords::assignmentReplacesEverything()
{
    GroupData source;
    source.name = QStringLiteral("staff");
    source.id = 50;
    source.devices.insert(QStringLiteral("/dev/sda1"), sampleQuota(QStringLiteral("/dev/sda1")));
    GroupData target;
    target.name = QStringLiteral("old");
    target.devices.insert(QStringLiteral("/dev/sdz9"), DeviceQuota());
    target.insert(QStringLiteral("stale"), true);
    target = source;
    QCOMPARE(target.name, QStringLiteral("staff"));
    QCOMPARE(target.id, 50);
    QCOMPARE(target.devices.keys(), QStringList{"/dev/sda1"});
    QVERIFY(target.map().isEmpty());
}

void TestQuotaRecords::deviceOrder()
{
    const QStringList fstabOrder{"/dev/sdb1", "/dev/sda2", "/dev/mapper/home"};
    UserData user;
    for (const QString &device : fstabOrder)
        user.devices.insert(device, sampleQuota(device));
    // The record walks its devices sorted by name; the list keeps the fstab order.
    QCOMPARE(user.devices.keys(), (QStringList{"/dev/mapper/home", "/dev/sda2", "/dev/sdb1"}));
    // create() hands over ownership, so the list is held in a unique_ptr.
    std::unique_ptr<ElementData> list(DevicesRecord::create(fstabOrder));
    QCOMPARE(DevicesRecord::devices(*list), fstabOrder);
}

OVK_TEST_GUILESS_MAIN(TestQuotaRecords)
#include "tst_quotarecords.moc"
