// How the users list task compares with repquota as the number of accounts grows.
#include "vmguest.h"

#include <readallusers.h>
#include <userselement.h>

#include <ovk/module.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <sys/quota.h>
#include <unistd.h>

namespace {

// Times the users list task against "repquota -u" on one ext4 disk with user quota on, at three
// account counts. initTestCase mounts the disk afresh and switches quota on. Every data row then
// tops the accounts up to its size, times both readers over several runs and keeps the two medians
// under that size. cleanupTestCase turns the kept medians into growth ratios. The rows have to run
// in rising order, since addAccounts can add accounts but not take them away. Times are printed,
// not judged: a row fails on a wrong status or row count, not on slowness.
const QString device = QStringLiteral("/dev/vda");
const QString mountPoint = QStringLiteral("/srv/ovk-perf");
// The accounts take the ids 20000, 20001 and so on; the number serves as uid, gid, name suffix and
// file suffix alike.
const int firstId = 20000;
const int runs = 5;

// Takes the list by value, so sorting leaves the caller's samples in run order. Five samples give
// index 2, the third smallest, so one slow run does not move the result. The list must not be
// empty.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

class TestQuotaListPerformance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listTaskAgainstRepquota_data();
    void listTaskAgainstRepquota();
    void cleanupTestCase();

private:
    bool addAccounts(int total);

    Module _module{QStringLiteral("VmQuotaPerformanceModule"), nullptr};
    // How many accounts exist so far; addAccounts starts from here and moves it up.
    int _accounts = 0;
    // Keyed by account count. QMap iterates in key order, which gives cleanupTestCase the sizes
    // from small to large.
    QMap<int, qint64> _taskMedians;
    QMap<int, qint64> _repquotaMedians;
};

void TestQuotaListPerformance::initTestCase()
{
    // The disk alone in fstab, with user quota on, whatever an earlier program left.
    const VmGuest::ProcessResult mounted
        = VmGuest::run(QStringLiteral("findmnt"), {QStringLiteral("-n"), QStringLiteral("-o"),
                                                   QStringLiteral("TARGET"), device});
    // A device may be mounted in several places, one target per line. An unmounted disk gives no
    // targets, and nothing is undone.
    for (const QByteArray &target : mounted.standardOutput.split('\n')) {
        // The output ends in a newline, so the split leaves an empty last piece.
        if (!target.isEmpty()) {
            VmGuest::run(QStringLiteral("quotaoff"), {QStringLiteral("-a")});
            OVK_VM_RUN(QStringLiteral("umount"), {QString::fromLocal8Bit(target)});
        }
    }
    // The usrquota option is what the quota tools look for in this table, and the entry lets mount
    // work from the mount point alone.
    QVERIFY(VmGuest::writeFile(QStringLiteral("/etc/fstab"),
                               "proc\t/proc\tproc\tdefaults\t0\t0\n" + device.toLatin1() + "\t"
                                   + QFile::encodeName(mountPoint)
                                   + "\text4\tdefaults,usrquota\t0\t2\n"));
    QVERIFY(QDir().mkpath(mountPoint));
    OVK_VM_RUN(QStringLiteral("mount"), {mountPoint});
    // A missing file makes remove() return false, which is fine here: the aim is that quotacheck
    // starts without old limits.
    QFile::remove(mountPoint + QStringLiteral("/aquota.user"));
    QFile::remove(mountPoint + QStringLiteral("/aquota.group"));
    // Builds aquota.user from a scan of the disk, which quotaon needs in place; -m keeps
    // quotacheck from remounting the file system read-only.
    OVK_VM_RUN(QStringLiteral("quotacheck"), {QStringLiteral("-cum"), mountPoint});
    OVK_VM_RUN(QStringLiteral("quotaon"), {QStringLiteral("-u"), mountPoint});
}

// Accounts with a file of their own on the disk and limits, up to total of them.
bool TestQuotaListPerformance::addAccounts(int total)
{
    QByteArray passwd;
    QByteArray limits;
    // With rows of 500, 1000 and 2000 this adds 500, 500 and 1000 accounts.
    for (int account = _accounts; account < total; ++account) {
        const QByteArray id = QByteArray::number(firstId + account);
        passwd += "ovkperf" + id + ":x:" + id + ":" + id + "::/nonexistent:/usr/sbin/nologin\n";
        // One setquota batch line: name, soft and hard blocks, soft and hard inodes. Account 60
        // gives "ovkperf20060 1060 4060 0 110", where the 0 means no soft inode limit.
        limits += "ovkperf" + id + " " + QByteArray::number(1000 + account) + " "
                  + QByteArray::number(4000 + account) + " 0 "
                  + QByteArray::number(100 + account % 50) + "\n";
        // Five bytes owned by the account give it some block usage and one inode. Ownership goes
        // by number, so the passwd line may follow later.
        const QByteArray file = QFile::encodeName(mountPoint) + "/file." + id;
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, "quota", 5) != 5
            || ::fchown(fd, uid_t(firstId + account), gid_t(firstId + account)) != 0
            || ::close(fd) != 0)
            return false;
    }
    // Has to come before setquota, which looks the names up in the password file.
    if (!VmGuest::appendFile(QStringLiteral("/etc/passwd"), passwd))
        return false;
    const VmGuest::ProcessResult set
        = VmGuest::run(QStringLiteral("setquota"),
                       {QStringLiteral("-u"), QStringLiteral("-b"), mountPoint}, limits);
    if (set.exitCode != 0) {
        qWarning("%s", qPrintable(set.text()));
        return false;
    }
    _accounts = total;
    return true;
}

void TestQuotaListPerformance::listTaskAgainstRepquota_data()
{
    QTest::addColumn<int>("accounts");
    QTest::newRow("500 accounts") << 500;
    QTest::newRow("1000 accounts") << 1000;
    QTest::newRow("2000 accounts") << 2000;
}

void TestQuotaListPerformance::listTaskAgainstRepquota()
{
    QFETCH(int, accounts);
    QVERIFY(addAccounts(accounts));
    // Counts the system's own accounts too, since the task lists the whole password file.
    const int names = QString::fromLocal8Bit(VmGuest::readFile(QStringLiteral("/etc/passwd")))
                          .count(QLatin1Char('\n'));

    UsersElement container(_module, Module::isAdministratorHierarchy);
    QList<qint64> task;
    QList<qint64> repquota;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const TaskReport report = VmGuest::perform(new ReadAllUsers(&container));
        // The time is taken before the checks, so they do not count.
        task.append(timer.nsecsElapsed());
        QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
        // Holds on every run, so a repeated read replaces the rows instead of adding to them.
        QCOMPARE(container.childCount(), names);

        timer.restart();
        const VmGuest::ProcessResult listed
            = VmGuest::run(QStringLiteral("repquota"), {QStringLiteral("-u"), mountPoint});
        repquota.append(timer.nsecsElapsed());
        QCOMPARE(listed.exitCode, 0);
        // One line per account plus the report's header lines, hence strictly more.
        QVERIFY(listed.standardOutput.count('\n') > accounts);
    }
    // The same task run by hand, to tell the engine's reading from the rows' building.
    QList<qint64> reading;
    QList<qint64> building;
    for (int run = 0; run < runs; ++run) {
        auto *byHand = new ReadAllUsers(&container);
        QElapsedTimer timer;
        timer.start();
        byHand->run();
        reading.append(timer.nsecsElapsed());
        timer.restart();
        byHand->afterRun();
        building.append(timer.nsecsElapsed());
        delete byHand;
    }
    // The floor of the reading: one Q_GETQUOTA per account in the password file, nothing else.
    QList<qint64> kernel;
    const QByteArray special = device.toLatin1();
    const QStringList lines
        = QString::fromLocal8Bit(VmGuest::readFile(QStringLiteral("/etc/passwd")))
              .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The ids are parsed ahead of the timer, so the loop below measures the calls alone.
    QList<int> ids;
    for (const QString &line : lines)
        ids.append(line.section(QLatin1Char(':'), 2, 2).toInt());
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int id : qAsConst(ids)) {
            if_dqblk block{};
            quotactl(QCMD(Q_GETQUOTA, USRQUOTA), special.constData(), id,
                     reinterpret_cast<caddr_t>(&block));
        }
        kernel.append(timer.nsecsElapsed());
    }
    const qint64 taskMedian = median(task);
    const qint64 repquotaMedian = median(repquota);
    // Reached only when the checks above passed; a failed row leaves no entry, which is why
    // cleanupTestCase asks before it divides.
    _taskMedians.insert(accounts, taskMedian);
    _repquotaMedians.insert(accounts, repquotaMedian);
    qInfo("%d accounts (%d in passwd): users list task %.1f ms (reading %.1f ms, rows %.1f ms; "
          "the kernel's quota calls alone %.1f ms), repquota -u %.1f ms, ratio %.2f",
          accounts, names, taskMedian / 1e6, median(reading) / 1e6, median(building) / 1e6,
          median(kernel) / 1e6, repquotaMedian / 1e6, double(taskMedian) / double(repquotaMedian));
}

void TestQuotaListPerformance::cleanupTestCase()
{
    if (_taskMedians.contains(500) && _taskMedians.contains(2000))
        qInfo("users list task from 500 to 2000 accounts: %.2f times the time",
              double(_taskMedians.value(2000)) / double(_taskMedians.value(500)));
    // Each size is twice the one before.
    for (auto size = _taskMedians.cbegin(); size != _taskMedians.cend(); ++size) {
        // For 1000 the half is 500 and a ratio is printed; for 500 it is 250, which has no entry,
        // so the smallest size is skipped.
        const int half = size.key() / 2;
        if (!_taskMedians.contains(half) || !_repquotaMedians.contains(size.key()))
            continue;
        qInfo("%d to %d accounts: users list task x%.2f, repquota -u x%.2f per doubling", half,
              size.key(), double(size.value()) / double(_taskMedians.value(half)),
              double(_repquotaMedians.value(size.key())) / double(_repquotaMedians.value(half)));
    }
    // The disk stays mounted; initTestCase unmounts it when the program runs again.
    VmGuest::run(QStringLiteral("quotaoff"), {QStringLiteral("-u"), mountPoint});
}

OVK_VM_TEST_MAIN(TestQuotaListPerformance)

#include "tst_quotalistperformance.moc"
