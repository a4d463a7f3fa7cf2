// Measures the users list task over a generated system with many accounts and quota devices.
#include "quotactlfake.h"
#include "readallusers.h"
#include "userselement.h"

#include <ovk/module.h>
#include <ovktest/systemrootfixture.h>
#include <ovktest/testmain.h>

#include <QElapsedTimer>

// Builds a fixture root and a fake kernel for a given number of accounts and devices, then times
// ReadAllUsers on them. usersList_data() supplies the sizes, and usersList() writes the tables and
// installs blkid before the module and its users element are created. A pass times run() and
// afterRun() apart and checks the task status. The row count and the blkid count are checked once
// the passes are over.
class bench_QuotaList : public QObject
{
    Q_OBJECT
private slots:
    void usersList_data();
    void usersList();
};

void bench_QuotaList::usersList_data()
{
    QTest::addColumn<int>("accounts");
    QTest::addColumn<int>("devices");

    // The first three rows double the accounts at a fixed device count, and the last halves the
    // devices of the third, so growth by accounts and growth by devices can be told apart.
    QTest::newRow("2500 accounts on 4 devices") << 2500 << 4;
    QTest::newRow("5000 accounts on 4 devices") << 5000 << 4;
    QTest::newRow("10000 accounts on 4 devices") << 10000 << 4;
    QTest::newRow("10000 accounts on 2 devices") << 10000 << 2;
}

void bench_QuotaList::usersList()
{
    QFETCH(int, accounts);
    QFETCH(int, devices);

    SystemRootFixture root;
    QuotactlFake kernel;
    // The root file system is not one of the quota devices.
    QByteArray fstab = "UUID=root-0 / xfs defaults 0 1\nproc /proc proc defaults 0 0\n";
    QByteArray mtab = "/dev/sda1 / xfs rw 0 0\nproc /proc proc rw 0 0\n";
    QByteArray listing = "/dev/sda1: UUID=\"root-0\" TYPE=\"xfs\"\n";
    for (int i = 0; i < devices; ++i) {
        // The three tables must agree on a device: fstab names it by UUID, mtab by path, and the
        // blkid listing links the two. For i = 0 that is UUID data-0, /dev/sdb1 and /data0.
        const QByteArray device = "/dev/sd" + QByteArray(1, char('b' + i)) + "1";
        const QByteArray uuid = "data-" + QByteArray::number(i);
        const QByteArray point = "/data" + QByteArray::number(i);
        fstab += "UUID=" + uuid + " " + point + " ext4 defaults,usrquota 0 2\n";
        mtab += device + " " + point + " ext4 rw,usrquota 0 0\n";
        listing += device + ": UUID=\"" + uuid + "\" TYPE=\"ext4\"\n";
        QVERIFY(root.writeFile(QString::fromLatin1(point + "/aquota.user"), ""));
        if_dqinfo info{};
        info.dqi_bgrace = 604800;
        kernel.setQuotaOn(QString::fromLatin1(device), 0, info);
    }
    QByteArray passwd;
    for (int i = 0; i < accounts; ++i) {
        const int uid = 1000 + i;
        passwd += "user" + QByteArray::number(i) + ":x:" + QByteArray::number(uid)
                  + ":100::/home/u:/bin/sh\n";
        // Accounts 0, 3, 6 and so on get a stored quota on the first device, 3334 of 10000; the
        // others read as zero there.
        if (i % 3 == 0) {
            if_dqblk block{};
            block.dqb_bhardlimit = 1000 + i;
            block.dqb_curspace = 4096 * i;
            kernel.setQuota(QStringLiteral("/dev/sdb1"), 0, uid, block);
        }
    }
    FakeProgramBehaviour blkid;
    blkid.standardOutput = listing;
    QVERIFY(root.writeFile(QStringLiteral("/etc/fstab"), fstab));
    QVERIFY(root.writeFile(QStringLiteral("/etc/mtab"), mtab));
    QVERIFY(root.writeFile(QStringLiteral("/etc/passwd"), passwd));
    QVERIFY(root.fakeProgram(QStringLiteral("blkid"), blkid));

    Module module(QStringLiteral("QuotaUsersModule"), nullptr);
    UsersElement users(module, Module::isAdministratorHierarchy);
    int runs = 0;
    qint64 runMs = 0;
    qint64 afterRunMs = 0;
    // QBENCHMARK may repeat its body, so the times are summed and divided by runs at the end. Both
    // logs are cleared per pass, which makes the counts below those of the last pass alone.
    QBENCHMARK
    {
        kernel.clearCalls();
        root.clearCalls();
        ReadAllUsers task(&users);
        QElapsedTimer timer;
        timer.start();
        task.run();
        runMs += timer.elapsed();
        timer.restart();
        task.afterRun();
        afterRunMs += timer.elapsed();
        ++runs;
        QCOMPARE(int(task.status()), 2);
    }
    // One row per account must remain after repeated passes too, so afterRun() has to replace
    // earlier rows, not add to them.
    QCOMPARE(users.childCount(), accounts);
    const int blkidRuns = root.calls(QStringLiteral("blkid")).size();
    const int programRuns = root.callLog().size();
    QCOMPARE(blkidRuns, 1);
    qInfo("%d accounts x %d devices: run() %lld ms, afterRun() %lld ms (mean of %d); "
          "program runs %d (blkid %d); kernel calls %d (Q_GETFMT %d, Q_GETQUOTA %d, Q_GETINFO %d)",
          accounts, devices, runMs / runs, afterRunMs / runs, runs, programRuns, blkidRuns,
          kernel.calls().size(), kernel.count(Q_GETFMT), kernel.count(Q_GETQUOTA),
          kernel.count(Q_GETINFO));
}

OVK_TEST_MAIN(bench_QuotaList)
#include "bench_quotalist.moc"
