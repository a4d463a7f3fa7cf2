// Tests how the quota manager finds devices, their mount data, quota files and quota state.
#include "quotactlfake.h"
#include "quotamanager.h"
#include "quotasystemtree.h"

#include <ovktest/testmain.h>

#include <QSignalSpy>
#include <QtTest>

#include <cerrno>

// Checks what QuotaManager reports about devices, mounts, quota files and accounts. A
// QuotaSystemTree provides the system it looks at, a QuotactlFake answers for the kernel in most
// tests, and the manager is created after them. Nearly all tests compare the error texts as well
// as the results, so an unexpected message fails a test even when the returned value is right.
class TestQuotaDevices : public QObject
{
    Q_OBJECT
private slots:
    void deviceLists();
    void queries_data();
    void queries();
    void quotaState_data();
    void quotaState();
    void accounts();
    void kernelMountTable_data();
    void kernelMountTable();
    void unconfiguredFstabHasNoDevices();
};

namespace {

// Keeps the order in which the signals were sent, so one comparison with a list covers the texts,
// their number and their order. An empty list stands for silence.
QStringList messagesOf(const QSignalSpy &spy)
{
    QStringList messages;
    for (const QList<QVariant> &arguments : spy)
        messages.append(arguments.at(0).toString());
    return messages;
}

} // namespace

void TestQuotaDevices::deviceLists()
{
    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    QuotactlFake kernel;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);

    // The fstab list is unfiltered: it still has the xfs device, the unmounted one and "proc",
    // which devices() leaves out. "/dev/sda1" is also the beginning of "/dev/sda10", so names have
    // to be compared whole.
    QCOMPARE(manager.fstabDevices(), QStringList({"/dev/sda1", "/dev/sda10", "/dev/sdb1",
                                                  "/dev/sdc1", "/dev/sdd1", "proc"}));
    // xfs and the unmounted stick drop out; the order is the order of fstab.
    QCOMPARE(manager.devices(), QStringList({"/dev/sda1", "/dev/sda10", "/dev/sdb1"}));
    // Asked again and followed by two queries whose results are ignored. They serve the blkid
    // check below: five queries in total may start the tool only once.
    QCOMPARE(manager.devices(), QStringList({"/dev/sda1", "/dev/sda10", "/dev/sdb1"}));
    manager.hasQuotaOption(QStringLiteral("/dev/sdb1"), 0, QStringLiteral("/etc/fstab"));
    manager.fileSystemType(QStringLiteral("/dev/sdc1"));
    QCOMPARE(tree.root().calls(QStringLiteral("blkid")).size(), 1);
    // The single run has no arguments, so its output has to serve for every device instead of
    // being requested one device at a time.
    QCOMPARE(tree.root().calls(QStringLiteral("blkid")).first(), QStringList());
    QVERIFY(errors.isEmpty());
}

void TestQuotaDevices::queries_data()
{
    // Each row is one query put to a new manager. Queries that need no type or file carry 0 and an
    // empty text in those columns.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("messages");

    const QString fstab = QStringLiteral("/etc/fstab");
    const QString mtab = QStringLiteral("/etc/mtab");
    QTest::newRow("the type of a device mounted as xfs") << "fileSystemType"
                                                         << "/dev/sdc1" << 0 << ""
                                                         << "xfs" << QStringList();
    // An empty type without a message. The mount point and quota file queries for the same device
    // also come back empty or false, but they report that it is not mounted.
    QTest::newRow("an unmounted device has no type") << "fileSystemType"
                                                     << "/dev/sdd1" << 0 << ""
                                                     << "" << QStringList();
    QTest::newRow("a source that resolves to nothing keeps its name") << "fileSystemType"
                                                                      << "proc" << 0 << ""
                                                                      << "proc" << QStringList();
    QTest::newRow("the mount point of a device") << "mountPoint"
                                                 << "/dev/sdb1" << 0 << ""
                                                 << "/home" << QStringList();
    QTest::newRow("an unmounted device has no mount point")
        << "mountPoint"
        << "/dev/sdd1" << 0 << ""
        << "" << QStringList{"Device /dev/sdd1 not mounted"};
    // The entry names its device by uuid, so the uuid has to be resolved to /dev/sdb1 before the
    // options can be found.
    QTest::newRow("fstab options of an entry written by uuid")
        << "mountOptions"
        << "/dev/sdb1" << 0 << fstab << "defaults,usrquota,grpquota" << QStringList();
    QTest::newRow("mtab options of a device")
        << "mountOptions"
        << "/dev/sda1" << 0 << mtab << "rw,relatime,errors=remount-ro" << QStringList();
    // The file name is matched exactly. One extra blank gives no options and a message, not the
    // options of /etc/fstab.
    QTest::newRow("a file name with a trailing blank is unknown")
        << "mountOptions"
        << "/dev/sdb1" << 0 << "/etc/fstab "
        << "" << QStringList{"Unknow file name /etc/fstab "};
    QTest::newRow("user quota option in fstab")
        << "hasQuotaOption"
        << "/dev/sdb1" << 0 << fstab << "true" << QStringList();
    QTest::newRow("group quota option missing in fstab")
        << "hasQuotaOption"
        << "/dev/sda10" << 1 << fstab << "false" << QStringList();
    // Identifiers of different kinds can have the same text. If only the value were compared,
    // /dev/sda1 would get the options of an entry that belongs to another device.
    QTest::newRow("a partuuid equal to a uuid does not lend its options")
        << "hasQuotaOption"
        << "/dev/sda1" << 0 << fstab << "false" << QStringList();
    // Type 0 stands for users and 1 for groups, as in the quota commands of the kernel.
    QTest::newRow("mounted with group quota") << "isMountedWithQuota"
                                              << "/dev/sdb1" << 1 << ""
                                              << "true" << QStringList();
    QTest::newRow("mounted without user quota") << "isMountedWithQuota"
                                                << "/dev/sda10" << 0 << ""
                                                << "false" << QStringList();
    QTest::newRow("the user quota file exists") << "quotaFileExists"
                                                << "/dev/sdb1" << 0 << ""
                                                << "true" << QStringList();
    QTest::newRow("the group quota file exists") << "quotaFileExists"
                                                 << "/dev/sdb1" << 1 << ""
                                                 << "true" << QStringList();
    QTest::newRow("no quota file on a device without one") << "quotaFileExists"
                                                           << "/dev/sda10" << 0 << ""
                                                           << "false" << QStringList();
    // The root file system carries /aquota.user in this tree; it is not the stick's.
    QTest::newRow("an unmounted device has no quota file")
        << "quotaFileExists"
        << "/dev/sdd1" << 0 << ""
        << "false" << QStringList{"Device /dev/sdd1 not mounted"};
    // Proves that the file written by queries() is found for the device that owns it, so the
    // "false" of the unmounted device does not come from a missing file.
    QTest::newRow("the root file system's quota file is its own") << "quotaFileExists"
                                                                  << "/dev/sda1" << 0 << ""
                                                                  << "true" << QStringList();
}

void TestQuotaDevices::queries()
{
    QFETCH(QString, query);
    QFETCH(QString, device);
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(QStringList, messages);

    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    // An unmounted device has an empty mount point, and an empty path followed by "/aquota.user"
    // is exactly this file. With it in place, a manager that ignores the missing mount would
    // answer "true" and fail the row.
    QVERIFY(tree.root().writeFile(QStringLiteral("/aquota.user"), ""));
    QuotactlFake kernel;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    // Turns a bool into text so that all queries can share the one "expected" column.
    auto text = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };

    QString result;
    // The last branch has no name check, so a mistyped query name in a row would run
    // quotaFileExists().
    if (query == QLatin1String("fileSystemType"))
        result = manager.fileSystemType(device);
    else if (query == QLatin1String("mountPoint"))
        result = manager.mountPoint(device);
    else if (query == QLatin1String("mountOptions"))
        result = manager.mountOptions(device, file).join(QLatin1Char(','));
    else if (query == QLatin1String("hasQuotaOption"))
        result = text(manager.hasQuotaOption(device, type, file));
    else if (query == QLatin1String("isMountedWithQuota"))
        result = text(manager.isMountedWithQuota(device, type));
    else
        result = text(manager.quotaFileExists(device, type));
    // Options are joined with commas before they get here, so their order counts and an empty list
    // equals an empty text.
    QCOMPARE(result, expected);
    QCOMPARE(messagesOf(errors), messages);
}

void TestQuotaDevices::quotaState_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("quota switched on") << 0 << true << true << QStringList();
    // ESRCH is the normal answer for a device whose quota is off, so the manager must not pass it
    // on as an error.
    QTest::newRow("quota off answers ESRCH silently") << 0 << false << false << QStringList();
    // The probe fails while quota is on. The state cannot be determined, so the answer is false,
    // but unlike ESRCH the reason has to be reported.
    QTest::newRow("a refused probe reports its reason once")
        << EPERM << true << false
        << QStringList{"The caller does not have the necessary rights (CAP_SYS_ADMIN) to perform "
                       "the specified operation"};
}

void TestQuotaDevices::quotaState()
{
    QFETCH(int, failure);
    QFETCH(bool, on);
    QFETCH(bool, expected);
    QFETCH(QStringList, messages);

    QuotaSystemTree tree;
    QuotactlFake kernel;
    // When quota is meant to be off the fake is left unprepared, and its answer is then ESRCH.
    if (on)
        kernel.setQuotaOn(QStringLiteral("/dev/sdb1"), 1);
    if (failure)
        kernel.setFailure(QStringLiteral("/dev/sdb1"), 1, failure);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    QCOMPARE(manager.isQuotaOn(QStringLiteral("/dev/sdb1"), 1), expected);
    QCOMPARE(messagesOf(errors), messages);
    // A single probe must provide both the state and the error text. A second call made to fetch
    // the reason would be counted here.
    QCOMPARE(kernel.count(Q_GETFMT), 1);
    QCOMPARE(kernel.calls().first().device, QByteArray("/dev/sdb1"));
    QCOMPARE(kernel.calls().first().type, 1);
}

// Unknown names give -1, which cannot be confused with an account because "nobody" has the real id
// 65534. The lists are not sorted by name: "daemon" is expected before "alice".
void TestQuotaDevices::accounts()
{
    QuotaSystemTree tree;
    QuotaManager manager;
    QCOMPARE(manager.uid(QStringLiteral("alice")), 1000);
    QCOMPARE(manager.uid(QStringLiteral("nobody")), 65534);
    QCOMPARE(manager.uid(QStringLiteral("carol")), -1);
    QCOMPARE(manager.gid(QStringLiteral("staff")), 50);
    QCOMPARE(manager.gid(QStringLiteral("wheel")), -1);
    QCOMPARE(manager.userNames(), QStringList({"root", "daemon", "alice", "bob", "nobody"}));
    QCOMPARE(manager.groupNames(), QStringList({"root", "staff", "users"}));
}

void TestQuotaDevices::kernelMountTable_data()
{
    QTest::addColumn<bool>("kernelTable");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<bool>("mountedWithQuota");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("without /etc/mtab the kernel's table gives devices, options and mount points")
        << true << QStringList({"/dev/sda1", "/dev/sda10", "/dev/sdb1"}) << true << "/home"
        << QStringList();
    // Three queries lead to two messages: the table that cannot be opened is reported once and not
    // for each query, and then the mount point query adds its own.
    QTest::newRow("without any mount table no device takes part and the reason is given")
        << false << QStringList() << false << ""
        << QStringList({"File /etc/mtab can not be open", "Device /dev/sdb1 not mounted"});
}

void TestQuotaDevices::kernelMountTable()
{
    QFETCH(bool, kernelTable);
    QFETCH(QStringList, devices);
    QFETCH(bool, mountedWithQuota);
    QFETCH(QString, mountPoint);
    QFETCH(QStringList, messages);

    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    // Done before the manager is created. /etc/mtab is gone in both rows, and the argument decides
    // whether the kernel's table is there to take its place.
    QVERIFY(tree.useKernelMountTable(kernelTable));
    QuotactlFake kernel;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    // The order of these three queries matters for the second row, whose messages are compared as
    // an ordered list.
    QCOMPARE(manager.devices(), devices);
    QCOMPARE(manager.isMountedWithQuota(QStringLiteral("/dev/sdb1"), 1), mountedWithQuota);
    QCOMPARE(manager.mountPoint(QStringLiteral("/dev/sdb1")), mountPoint);
    QCOMPARE(messagesOf(errors), messages);
}

// What a fresh minimal system has: an fstab of one comment and no /etc/mtab.
void TestQuotaDevices::unconfiguredFstabHasNoDevices()
{
    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    QVERIFY(tree.useKernelMountTable());
    // Replaces the tree's fstab. The comment line must not be read as an entry with "#" as its
    // device.
    QVERIFY(tree.root().writeFile(QStringLiteral("/etc/fstab"),
                                  "# UNCONFIGURED FSTAB FOR BASE SYSTEM\n"));
    QuotactlFake kernel;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    QVERIFY(manager.fstabDevices().isEmpty());
    QVERIFY(manager.devices().isEmpty());
    // An fstab without entries is a valid state, so the empty lists have to come without a
    // message.
    QVERIFY(errors.isEmpty());
}

OVK_TEST_GUILESS_MAIN(TestQuotaDevices)
#include "tst_quotadevices.moc"
