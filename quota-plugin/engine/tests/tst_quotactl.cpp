// Tests the quota call wrapper: command words, device bytes, errors and the kernel seam.
#include "prefixtranslator.h"
#include "quotactl.h"
#include "quotactlfake.h"

#include <ovk/systemroot.h>
#include <ovktest/systemrootfixture.h>

#include <ovktest/testmain.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>

#include <unistd.h>

// Checks what QuotaCtl hands to quotactl and what it makes of the answer. Most tests put a
// QuotactlFake on the stack, run commands through a QuotaCtl and then read the calls the fake
// recorded. The last two send their commands without a fake: one under a sample root, where they
// must end in ENOSYS, the other as root on a loop device. A slot ending in _data fills the rows
// for the slot named before that ending.
class TestQuotaCtl : public QObject
{
    Q_OBJECT
private slots:
    void commandWord_data();
    void commandWord();
    void setCallsPassTheCallersStructure();
    void deviceBytes();
    void oneDoorForSeveralDevices();
    void failingCall_data();
    void failingCall();
    void errorTable_data();
    void errorTable();
    void translatedErrors();
    void readsAfterFailureAreZero_data();
    void readsAfterFailureAreZero();
    void successfulReads();
    void sampleRootNeverReachesTheKernel();
    void realKernel();
};

namespace {

// A data row carries one of these as an int and run() turns it back into a call. GetQuota has no
// case label in run() and is reached through default, so a value added here runs as a quota read
// until run() gets a case for it.
enum Operation { SetInfo, SetQuota, GetFormat, GetInfo, GetQuota };

// run() uses this name for its calls, so a test has to prepare the fake with the same constant
// before calling run().
const QString device = QStringLiteral("/dev/sdb1");

// Runs one operation and returns its result as a text: "true"/"false", the format word, or
// "info"/"quota" for the structure reads.
QString run(QuotaCtl &ctl, int operation, int type, int id = 1001)
{
    // Zeroed structures are enough, because the callers of run() look at the command word, the
    // result text and the signals. The contents are checked in setCallsPassTheCallersStructure().
    if_dqinfo info{};
    if_dqblk quota{};
    switch (operation) {
    case SetInfo:
        return ctl.setInfo(device, info, type) ? "true" : "false";
    case SetQuota:
        return ctl.setQuota(device, id, quota, type) ? "true" : "false";
    case GetFormat:
        // A failed format read becomes the text "-1", which lets one text column in
        // failingCall_data() cover bool, int and structure results.
        return QString::number(ctl.getFormat(device, type));
    case GetInfo:
        // The structure is dropped, so the text is the same for success and failure. For this
        // command and the quota read, only the error signals tell the two apart.
        ctl.getInfo(device, type);
        return "info";
    default:
        ctl.getQuota(device, id, type);
        return "quota";
    }
}

// Compares raw bytes, so padding counts as well as the named fields. That only makes sense for
// plain C structures such as if_dqinfo and if_dqblk.
template<typename Structure>
bool isZero(const Structure &structure)
{
    Structure zero;
    // memset clears padding too, which the byte comparison relies on.
    std::memset(&zero, 0, sizeof zero);
    return std::memcmp(&structure, &zero, sizeof zero) == 0;
}

// Giving findExecutable a list of directories makes it search those instead of PATH, so the sbin
// tools are found even when PATH leaves them out. The result is empty when nothing is found, and
// realKernel() then skips.
QString findTool(const QString &name)
{
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
}

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    // If a wait below times out, the destructor of this local object kills the process that is
    // still running.
    QProcess process;
    process.start(program, arguments);
    // Start and finish have separate limits of 30000 ms, so one call can block for close to a
    // minute.
    if (!process.waitForStarted(30000) || !process.waitForFinished(30000))
        return false;
    // Output is stored before the exit code is judged, so it can be filled although the function
    // returns false. Trimming removes the final newline, which lets the name printed by losetup be
    // used directly as a device path.
    if (output)
        *output = process.readAllStandardOutput().trimmed();
    // exitCode() means something only after a normal exit, so a crashed tool is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

void TestQuotaCtl::commandWord_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("type");
    // The words have their top bit set, so the literals are unsigned and need the int() cast.
    // QTest insists that the type of a value matches its column.
    QTest::addColumn<int>("word");
    // Info and format belong to a whole device and are expected to pass id 0. The quota rows carry
    // 1001, the default id of run().
    QTest::addColumn<int>("id");

    // The words are written out: the command shifted by eight bits, the type in the low byte.
    QTest::newRow("set info for users") << int(SetInfo) << 0 << int(0x80000600) << 0;
    QTest::newRow("set info for groups") << int(SetInfo) << 1 << int(0x80000601) << 0;
    QTest::newRow("set quota for users") << int(SetQuota) << 0 << int(0x80000800) << 1001;
    // Worked through: command 0x800008 shifted by eight bits is 0x80000800, and type 1 in the low
    // byte makes it 0x80000801.
    QTest::newRow("set quota for groups") << int(SetQuota) << 1 << int(0x80000801) << 1001;
    QTest::newRow("get format for users") << int(GetFormat) << 0 << int(0x80000400) << 0;
    QTest::newRow("get format for groups") << int(GetFormat) << 1 << int(0x80000401) << 0;
    QTest::newRow("get info for users") << int(GetInfo) << 0 << int(0x80000500) << 0;
    QTest::newRow("get info for groups") << int(GetInfo) << 1 << int(0x80000501) << 0;
    QTest::newRow("get quota for users") << int(GetQuota) << 0 << int(0x80000700) << 1001;
    QTest::newRow("get quota for groups") << int(GetQuota) << 1 << int(0x80000701) << 1001;
    // 0x301 & 0xff is 1, so the word equals that of the plain group row. Without the mask the
    // upper bits would run into the command: 0x80000800 | 0x301 is 0x80000b01.
    QTest::newRow("only the low byte of the type enters the word")
        << int(SetQuota) << 0x301 << int(0x80000801) << 1001;
}

void TestQuotaCtl::commandWord()
{
    QFETCH(int, operation);
    QFETCH(int, type);
    QFETCH(int, word);
    QFETCH(int, id);

    QuotactlFake fake;
    // Masked like the word, so the 0x301 row switches quota on for type 1. Otherwise the call
    // would answer ESRCH and the check for error 0 would fail.
    fake.setQuotaOn(device, type & 0xff);
    QuotaCtl ctl;
    run(ctl, operation, type);
    const QList<QuotactlFake::Call> calls = fake.calls();
    // Exactly one call: the wrapper may neither probe the device first nor repeat the command.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().commandWord, word);
    QCOMPARE(calls.first().device, device.toUtf8());
    QCOMPARE(calls.first().id, id);
    QCOMPARE(calls.first().error, 0);
}

// Looks at the structures twice, as the bytes recorded for each call and as the state the fake
// keeps afterwards.
void TestQuotaCtl::setCallsPassTheCallersStructure()
{
    QuotactlFake fake;
    fake.setQuotaOn(device, 1);
    QuotaCtl ctl;
    if_dqblk quota{};
    quota.dqb_bhardlimit = 2048;
    quota.dqb_bsoftlimit = 1024;
    quota.dqb_ihardlimit = 30;
    quota.dqb_isoftlimit = 20;
    // The valid mask tells the kernel which fields of a set request to apply, here the block and
    // inode limits. It is among the bytes compared below, so a wrapper that rewrote it would be
    // noticed.
    quota.dqb_valid = QIF_LIMITS;
    QVERIFY(ctl.setQuota(device, 1002, quota, 1));
    if_dqinfo info{};
    // One week for blocks and one day for inodes: with two different values, swapped fields cannot
    // pass.
    info.dqi_bgrace = 604800;
    info.dqi_igrace = 86400;
    info.dqi_valid = IIF_BGRACE | IIF_IGRACE;
    QVERIFY(ctl.setInfo(device, info, 1));

    // The recorded calls are in calling order, so index 0 is setQuota and index 1 is setInfo.
    const QList<QuotactlFake::Call> calls = fake.setCalls();
    QCOMPARE(calls.size(), 2);
    QCOMPARE(calls[0].id, 1002);
    // Comparing the whole structure also covers the fields left at zero, which must not be filled
    // in on the way.
    QVERIFY(std::memcmp(&calls[0].quota, &quota, sizeof quota) == 0);
    QVERIFY(std::memcmp(&calls[1].info, &info, sizeof info) == 0);
    QCOMPARE(fake.quota(device, 1, 1002).dqb_bsoftlimit, quint64(1024));
    QCOMPARE(fake.info(device, 1).dqi_igrace, quint64(86400));
}

void TestQuotaCtl::deviceBytes()
{
    QuotactlFake fake;
    // In UTF-8 the three non-ASCII characters take two, two and three bytes. The last one does not
    // exist in ISO-8859-1, so a conversion through the locale codec could not give the expected
    // bytes.
    const QString name = QStringLiteral("/dev/disk/by-label/Donn\u00e9es-\u00fc\u65e5");
    // The bytes are UTF-8 whatever the locale says.
    QTextCodec *previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    QuotaCtl ctl;
    // Quota is not switched on here and the result is ignored. Only the recorded device name
    // matters.
    ctl.getFormat(name, 0);
    // Restored before the first check, because a failing QCOMPARE returns from the function at
    // once and would leave the changed codec to the tests that follow.
    QTextCodec::setCodecForLocale(previous);

    QCOMPARE(fake.calls().size(), 1);
    // The literal is split after \xa9 because a hexadecimal escape takes in as many hex digits as
    // follow, and the next letter is an "e".
    QCOMPARE(fake.calls().first().device, QByteArray("/dev/disk/by-label/Donn\xc3\xa9"
                                                     "es-\xc3\xbc\xe6\x97\xa5"));
}

// One QuotaCtl serves changing devices, and each call must send its own name with nothing kept
// from the call before.
void TestQuotaCtl::oneDoorForSeveralDevices()
{
    QuotactlFake fake;
    QuotaCtl ctl;
    // The list repeats a name directly, returns to an earlier one and contains a null string. That
    // one has to arrive as an empty name and not as the device used before it.
    const QStringList devices = {QStringLiteral("/dev/sdb1"),
                                 QStringLiteral("/dev/sdc1"),
                                 QStringLiteral("/dev/sdc1"),
                                 QStringLiteral("/dev/sdb1"),
                                 QString(),
                                 QStringLiteral("/dev/sdb1")};
    for (const QString &device : devices)
        ctl.getQuota(device, 1000, 0);
    QList<QByteArray> sent;
    for (const QuotactlFake::Call &call : fake.calls())
        sent.append(call.device);
    QCOMPARE(sent, QList<QByteArray>(
                       {"/dev/sdb1", "/dev/sdc1", "/dev/sdc1", "/dev/sdb1", "", "/dev/sdb1"}));
}

void TestQuotaCtl::failingCall_data()
{
    // Only the result differs between the commands. The two signals are the same for all of them
    // and are therefore written out in the test itself.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("result");

    QTest::newRow("set info fails with false") << int(SetInfo) << "false";
    QTest::newRow("set quota fails with false") << int(SetQuota) << "false";
    QTest::newRow("get format fails with -1") << int(GetFormat) << "-1";
    QTest::newRow("get info reports through the signals only") << int(GetInfo) << "info";
    QTest::newRow("get quota reports through the signals only") << int(GetQuota) << "quota";
}

void TestQuotaCtl::failingCall()
{
    QFETCH(int, operation);
    QFETCH(QString, result);

    QuotactlFake fake;
    // Quota is off for groups: every command answers ESRCH.
    fake.setQuotaOn(device, 0);
    QuotaCtl ctl;
    QStringList log;
    // Both overloads of the signal write to one log, so the check covers their order as well: the
    // number first, then the text.
    connect(&ctl, QOverload<int>::of(&QuotaCtl::error), this,
            [&log](int err) { log << QStringLiteral("int %1").arg(err); });
    connect(&ctl, QOverload<QString>::of(&QuotaCtl::error), this,
            [&log](const QString &err) { log << QStringLiteral("text ") + err; });

    QCOMPARE(run(ctl, operation, 1), result);
    // ESRCH is 3 on Linux, hence "int 3". Comparing the whole list also rules out a signal sent
    // twice.
    QCOMPARE(log, (QStringList{"int 3", "text " + QuotaCtl::errorString(ESRCH)}));

    log.clear();
    // The same command for type 0, where quota is on, must stay silent even though the same object
    // has just reported a failure.
    run(ctl, operation, 0);
    QVERIFY2(log.isEmpty(), qPrintable(log.join('\n')));
}

void TestQuotaCtl::errorTable_data()
{
    QTest::addColumn<int>("err");
    QTest::addColumn<QString>("text");

    // The fallback for whatever is not in the table, which the last rows try with zero, a negative
    // value, a large one and codes between the known ones.
    const QString unknown = QStringLiteral("Unknown error while executing quotactl");
    QTest::newRow("EPERM") << 1
                           << "The caller does not have the necessary rights (CAP_SYS_ADMIN) to "
                              "perform the specified operation";
    QTest::newRow("ENOENT") << 2 << "File specified in special or addr not exist";
    QTest::newRow("ESRCH") << 3
                           << "No disk map was found for the specified user. Quota turned off in "
                              "file system";
    QTest::newRow("EACCES") << 13
                            << "Quota file specified in addr exist but is not a perpetual file or "
                               "quota file specified in addr exist but is not on the file system "
                               "of the specified in special";
    QTest::newRow("EFAULT") << 14 << "Wrong value addr or special";
    QTest::newRow("ENOTBLK") << 15 << "Value special does not indicate on block device";
    QTest::newRow("EBUSY") << 16
                           << "Attemp to execut Q_QUOTAON but another start is already in "
                              "progress Q_QUOTAON";
    QTest::newRow("EINVAL") << 22 << "Wrong value cmd or type";
    QTest::newRow("ENOSYS") << 38 << "Core assembled with parameter turned off CONFIG_QUOTA";
    QTest::newRow("no errno at all is unknown") << 0 << unknown;
    QTest::newRow("EINTR is unknown") << 4 << unknown;
    QTest::newRow("ENOTEMPTY is unknown") << 39 << unknown;
    QTest::newRow("ESRCH's neighbour EINTR is unknown") << 5 << unknown;
    QTest::newRow("a negative value is unknown") << -3 << unknown;
    QTest::newRow("a large value is unknown") << 100000 << unknown;
}

void TestQuotaCtl::errorTable()
{
    QFETCH(int, err);
    QFETCH(QString, text);

    // Asked without any QuotaCtl object, so the text depends on the number alone.
    QCOMPARE(QuotaCtl::errorString(err), text);

    // The same value and text arrive through the signals of a call failing with it.
    QuotactlFake fake;
    // The failure is limited to Q_GETFMT, the one command sent below. In the row with err 0 the
    // call must still count as failed, with -1 returned and 0 signalled, so failure has to be
    // judged by the return value and not by errno.
    fake.setFailure(device, 0, err, Q_GETFMT);
    QuotaCtl ctl;
    QSignalSpy numbers(&ctl, QOverload<int>::of(&QuotaCtl::error));
    QSignalSpy texts(&ctl, QOverload<QString>::of(&QuotaCtl::error));
    QCOMPARE(ctl.getFormat(device, 0), -1);
    QCOMPARE(numbers.size(), 1);
    QCOMPARE(numbers.first().first().toInt(), err);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first().first().toString(), text);
}

void TestQuotaCtl::translatedErrors()
{
    // Puts the context in front of each text it translates, which shows both that a text went
    // through translation and under which context it was looked up.
    PrefixTranslator translator({QStringLiteral("QuotaCtl")});
    QCoreApplication::installTranslator(&translator);
    const QString known = QuotaCtl::errorString(EINVAL);
    // 4 is not in the table, so this covers the fallback text, which has to be translated as well.
    const QString unknown = QuotaCtl::errorString(4);
    // Taken out before the comparisons, so that an early return from a failing one does not leave
    // it installed.
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(known, QStringLiteral("QuotaCtl:Wrong value cmd or type"));
    QCOMPARE(unknown, QStringLiteral("QuotaCtl:Unknown error while executing quotactl"));
}

void TestQuotaCtl::readsAfterFailureAreZero_data()
{
    QTest::addColumn<int>("err");

    QTest::newRow("quota switched off") << int(ESRCH);
    QTest::newRow("no rights") << int(EPERM);
    QTest::newRow("no such device") << int(ENOENT);
}

void TestQuotaCtl::readsAfterFailureAreZero()
{
    QFETCH(int, err);

    QuotactlFake fake;
    // The fake scribbles over the structure before failing, as a careless kernel path could.
    fake.setScribbleOnFailure(true);
    // Non-zero values are stored for both reads. A zero result therefore cannot come from a device
    // that simply has nothing to report.
    if_dqinfo info{};
    info.dqi_bgrace = 600;
    fake.setQuotaOn(device, 0, info);
    if_dqblk quota{};
    quota.dqb_bhardlimit = 99;
    fake.setQuota(device, 0, 1001, quota);
    // No command is named here, unlike in errorTable(), and the failure then meets both the info
    // read and the quota read.
    fake.setFailure(device, 0, err);

    QuotaCtl ctl;
    QSignalSpy numbers(&ctl, QOverload<int>::of(&QuotaCtl::error));
    // Clearing the structure before the call is not enough, since the fake writes into it and then
    // fails. It has to be zero after the failure.
    QVERIFY(isZero(ctl.getInfo(device, 0)));
    QVERIFY(isZero(ctl.getQuota(device, 1001, 0)));
    // One number for each failed read, in calling order.
    QCOMPARE(numbers.size(), 2);
    QCOMPARE(numbers.at(0).first().toInt(), err);
    QCOMPARE(numbers.at(1).first().toInt(), err);
}

void TestQuotaCtl::successfulReads()
{
    QuotactlFake fake;
    if_dqinfo info{};
    info.dqi_bgrace = 604800;
    info.dqi_igrace = 3600;
    info.dqi_flags = 1;
    // Type and format are given explicitly, so getFormat() below has a definite answer to return.
    fake.setQuotaOn(device, 1, info, QFMT_VFS_V0);
    if_dqblk quota{};
    quota.dqb_bhardlimit = 4096;
    quota.dqb_curspace = 123456789;
    quota.dqb_curinodes = 17;
    quota.dqb_btime = 1700000000;
    quota.dqb_valid = QIF_ALL;
    fake.setQuota(device, 1, 50, quota);

    QuotaCtl ctl;
    QSignalSpy numbers(&ctl, QOverload<int>::of(&QuotaCtl::error));
    QCOMPARE(ctl.getFormat(device, 1), int(QFMT_VFS_V0));
    const if_dqinfo readInfo = ctl.getInfo(device, 1);
    QVERIFY(std::memcmp(&readInfo, &info, sizeof info) == 0);
    const if_dqblk readQuota = ctl.getQuota(device, 50, 1);
    QVERIFY(std::memcmp(&readQuota, &quota, sizeof quota) == 0);
    // An id without limits reads as zero, like the kernel's.
    QCOMPARE(ctl.getQuota(device, 51, 1).dqb_bhardlimit, quint64(0));
    // Four reads and no signal: an id for which nothing is stored is an ordinary answer, not an
    // error.
    QCOMPARE(numbers.size(), 0);
}

void TestQuotaCtl::sampleRootNeverReachesTheKernel()
{
    {
        // Installing and dropping a fake leaves the default backend in place.
        QuotactlFake fake;
    }
    SystemRootFixture fixture;
    QVERIFY(fixture.isValid());
    // Checked before any command is sent. Under the default root, the set call below would go to
    // the running machine's own /dev/sda1.
    QVERIFY(!SystemRoot::isDefault());
    QuotaCtl ctl;
    QSignalSpy numbers(&ctl, QOverload<int>::of(&QuotaCtl::error));
    if_dqblk quota{};
    quota.dqb_valid = QIF_LIMITS;
    // No fake is installed at this point, so the default backend answers. It must refuse a write
    // and a read alike with ENOSYS.
    QVERIFY(!ctl.setQuota(QStringLiteral("/dev/sda1"), 0, quota, 0));
    QCOMPARE(ctl.getFormat(QStringLiteral("/dev/sda1"), 0), -1);
    QCOMPARE(numbers.size(), 2);
    QCOMPARE(numbers.at(0).first().toInt(), int(ENOSYS));
    QCOMPARE(numbers.at(1).first().toInt(), int(ENOSYS));
}

void TestQuotaCtl::realKernel()
{
    // Each missing requirement ends the test with a skip instead of a failure, and these checks
    // come before anything is created or attached.
    if (geteuid() != 0)
        QSKIP("needs root to attach a loop device and mount it");
    if (!SystemRoot::isDefault())
        QSKIP("needs the default system root");
    if (!QFile::exists(QStringLiteral("/dev/loop-control")))
        QSKIP("no loop device support on this machine");
    const QString mkfs = findTool(QStringLiteral("mkfs.ext4"));
    const QString losetup = findTool(QStringLiteral("losetup"));
    const QString mount = findTool(QStringLiteral("mount"));
    const QString umount = findTool(QStringLiteral("umount"));
    if (mkfs.isEmpty() || losetup.isEmpty() || mount.isEmpty() || umount.isEmpty())
        QSKIP("mkfs.ext4, losetup, mount or umount is missing");

    // Declared before the cleanup guard and so destroyed after it: the image and the mount point
    // still exist while they are being unmounted and detached.
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString image = directory.filePath(QStringLiteral("image.ext4"));
    const QString mountPoint = directory.filePath(QStringLiteral("mnt"));
    {
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(16 * 1024 * 1024));
    }
    QVERIFY(QDir().mkpath(mountPoint));
    // The image is a regular file, and -F makes mkfs.ext4 accept it without asking.
    if (!runTool(mkfs, {"-q", "-F", image}))
        QSKIP("mkfs.ext4 could not make a file system image");

    QByteArray loop;
    // With --show losetup prints the device it picked. The prefix check keeps any other output
    // from being used as a device name in the mount below.
    if (!runTool(losetup, {"--find", "--show", image}, &loop) || !loop.startsWith("/dev/loop"))
        QSKIP("no loop device could be attached here");
    // The guard captures this by reference and reads it when the function is left, so umount runs
    // only if the mount succeeded. Unmounting comes before detaching because a mounted loop device
    // is still in use.
    bool mounted = false;
    // Undo exactly what this test set up, whatever happens below.
    const auto cleanup = qScopeGuard([&] {
        if (mounted)
            runTool(umount, {mountPoint});
        runTool(losetup, {"-d", QString::fromLocal8Bit(loop)});
    });
    mounted = runTool(mount,
                      {"-t", "ext4", "-o", "usrquota", QString::fromLocal8Bit(loop), mountPoint});
    if (!mounted)
        QSKIP("the loop device could not be mounted here");

    QuotaCtl ctl;
    QSignalSpy numbers(&ctl, QOverload<int>::of(&QuotaCtl::error));
    QSignalSpy texts(&ctl, QOverload<QString>::of(&QuotaCtl::error));
    // Mounted with the option but never switched on: the kernel says quota is off.
    QCOMPARE(ctl.getFormat(QString::fromLocal8Bit(loop), 0), -1);
    QCOMPARE(numbers.size(), 1);
    // takeFirst() empties the spy again, so the count after the second call starts from zero.
    QCOMPARE(numbers.takeFirst().first().toInt(), int(ESRCH));
    QCOMPARE(texts.takeFirst().first().toString(), QuotaCtl::errorString(ESRCH));

    // A regular file is no block device.
    QCOMPARE(ctl.getFormat(image, 0), -1);
    QCOMPARE(numbers.size(), 1);
    const int err = numbers.takeFirst().first().toInt();
    // Either error is accepted for a regular file. The number is added to the message because
    // QVERIFY2 would not show it by itself.
    QVERIFY2(err == ENOTBLK || err == ENOENT, qPrintable(QString::number(err)));
}

OVK_TEST_GUILESS_MAIN(TestQuotaCtl)
#include "tst_quotactl.moc"
