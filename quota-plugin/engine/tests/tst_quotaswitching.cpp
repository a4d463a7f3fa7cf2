// Tests switching quotas on and off: the fstab rewrite, the tool runs and the grace periods.
#include "devicequotastate.h"
#include "generaldata.h"
#include "quotactlfake.h"
#include "quotamanager.h"
#include "quotasystemtree.h"

#include <ovk/atomicfilewriter.h>

#include <ovktest/testmain.h>

#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Runs QuotaManager against a QuotaSystemTree, which supplies the fstab, the mount table and fake
// tools with a call log, and in many tests against a QuotactlFake that answers for the kernel. A
// test sets up the tree and the fakes before it calls the manager, then judges the return value,
// the files left behind, the commands logged and the error signals. Some tests call single steps
// such as setFstabQuotaOption. The switching tests go through applyDeviceQuotaState, which for a
// first switch on rewrites fstab, remounts, runs quotacheck and then quotaon, and stops at the
// first check that fails.
class TestQuotaSwitching : public QObject
{
    Q_OBJECT
private slots:
    void fstabRewrite_data();
    void fstabRewrite();
    void failedRewriteLeavesFstab_data();
    void failedRewriteLeavesFstab();
    void rewriteKeepsMode();
    void leftoverNewFile_data();
    void leftoverNewFile();
    void missingFstabIsReported();
    void switching_data();
    void switching();
    void switchingOnWithKernelMountTable();
    void quotaonErrorOutput_data();
    void quotaonErrorOutput();
    void createQuotaFilesRejectsUnknownType();
    void toolFailures_data();
    void toolFailures();
    void generalUpdateWalksDevicesAndTypes();
    void readGeneralData();

private:
    // Returns the first argument of each recorded error signal in the order of emission, so a test
    // can compare count, order and text at once.
    static QStringList messagesOf(const QSignalSpy &spy);
};

namespace {

// Replaces every occurrence of the pattern and returns the content unchanged if there is none. A
// pattern must therefore match the fixture's spacing exactly, or the expected text silently equals
// the input.
QByteArray replaced(const QByteArray &content, const QByteArray &from, const QByteArray &to)
{
    QByteArray result = content;
    result.replace(from, to);
    return result;
}

// Has to equal the /home line of QuotaSystemTree::fstab() byte for byte. The entry belongs to
// /dev/sdb1 although it is written by uuid, and it carries both quota options, which makes it the
// one to remove from.
const QByteArray homeLine = "UUID=5555 /home ext4 defaults,usrquota,grpquota 0 2\n";

} // namespace

QStringList TestQuotaSwitching::messagesOf(const QSignalSpy &spy)
{
    QStringList messages;
    for (const QList<QVariant> &arguments : spy)
        messages.append(arguments.at(0).toString());
    return messages;
}

// Type 0 stands for usrquota and type 1 for grpquota. The "after" column is the whole file, so a
// changed separator or a touched neighbouring line fails a row just as a wrong option does.
void TestQuotaSwitching::fstabRewrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("add");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QStringList>("messages");

    const QByteArray fstab = QuotaSystemTree::fstab();
    QTest::newRow("adding to a tab-separated entry written by uuid")
        << fstab << "/dev/sda1" << 0 << true << true
        << replaced(fstab, "\terrors=remount-ro\t", "\terrors=remount-ro,usrquota\t")
        << QStringList();
    QTest::newRow("removing group quota from the middle of the options")
        << fstab << "/dev/sdb1" << 1 << false << true
        << replaced(fstab, homeLine, "UUID=5555 /home ext4 defaults,usrquota 0 2\n")
        << QStringList();
    // In fstab \040 is the escape for a space. It has to come out as written, since a bare space
    // would split the mount point into two fields.
    QTest::newRow("adding to an entry with an escaped mount point")
        << fstab << "/dev/sdd1" << 1 << true << true
        << replaced(fstab, "usb\\040stick ext4 noauto,user 0",
                    "usb\\040stick ext4 noauto,user,grpquota 0")
        << QStringList();
    QTest::newRow("adding an option already there leaves the file untouched")
        << fstab << "/dev/sdb1" << 0 << true << true << fstab << QStringList();
    QTest::newRow("removing an option not there leaves the file untouched")
        << fstab << "/dev/sda10" << 1 << false << true << fstab << QStringList();
    // Lists /dev/sdb1 twice, once by uuid and once by path. In the second entry the option stands
    // first, so removing it must also take the comma after it: "grpquota,ro,noexec" becomes
    // "ro,noexec".
    const QByteArray twice = fstab + "/dev/sdb1\t/mnt/home-again ext4 grpquota,ro,noexec 0 0\n";
    QTest::newRow("each entry of the device loses the option and keeps its others")
        << twice << "/dev/sdb1" << 1 << false << true
        << replaced(replaced(twice, homeLine, "UUID=5555 /home ext4 defaults,usrquota 0 2\n"),
                    "grpquota,ro,noexec", "ro,noexec")
        << QStringList();
    // The first entry of the device already has usrquota and only the second lacks it, so the
    // rewrite may not stop at the first entry it finds in order.
    const QByteArray twiceWithout = fstab + "/dev/sdb1\t/mnt/home-again ext4 ro,noexec 0 0\n";
    QTest::newRow("a second entry of the device gets the option added")
        << twiceWithout << "/dev/sdb1" << 0 << true << true
        << replaced(twiceWithout, "ro,noexec 0 0\n", "ro,noexec,usrquota 0 0\n") << QStringList();
    // The options field cannot be left empty, so taking away its last option writes "defaults".
    // This input was made from the fixture by the opposite replacement, which is why the expected
    // result is the fixture itself.
    const QByteArray only = replaced(fstab, "/srv  ext4  defaults  0", "/srv  ext4  usrquota  0");
    QTest::newRow("removing the only option writes defaults")
        << only << "/dev/sda10" << 0 << false << true << fstab << QStringList();
    // Here false means that nothing could be done, in contrast to the two rows where the file is
    // untouched because it is already as wanted, and the result is true.
    QTest::newRow("a device without an entry is not written")
        << fstab << "/dev/sde1" << 0 << true << false << fstab
        << QStringList{"Device /dev/sde1 has no entry in /etc/fstab"};
    // The entry is an xfs one and is rewritten all the same: setFstabQuotaOption does not look at
    // the file system. The refusal of /dev/sdc1 belongs to applyDeviceQuotaState, as a row of
    // switching_data shows.
    QTest::newRow("a label holding another device's path does not make it an entry")
        << fstab << "/dev/sdc1" << 0 << true << true
        << replaced(fstab, "LABEL=backup /backup xfs defaults 0",
                    "LABEL=backup /backup xfs defaults,usrquota 0")
        << QStringList();
}

// Runs the rewrite alone and compares the result, the complete file, the messages and the inode of
// fstab before and after.
void TestQuotaSwitching::fstabRewrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, device);
    QFETCH(int, type);
    QFETCH(bool, add);
    QFETCH(bool, result);
    QFETCH(QByteArray, after);
    QFETCH(QStringList, messages);

    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    QVERIFY(tree.root().writeFile(QStringLiteral("/etc/fstab"), before));
    // stat() needs the path on the real disk, because /etc/fstab in these tests means the file
    // inside the tree.
    const QByteArray realFstab = QFile::encodeName(tree.root().path(QStringLiteral("/etc/fstab")));
    struct stat original;
    QCOMPARE(::stat(realFstab.constData(), &original), 0);
    QuotactlFake kernel;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);

    QCOMPARE(manager.setFstabQuotaOption(device, type, add), result);
    QCOMPARE(tree.root().readFile(QStringLiteral("/etc/fstab")), after);
    QCOMPARE(messagesOf(errors), messages);
    QVERIFY(!tree.root().exists(QStringLiteral("/etc/fstab.new")));
    // An unchanged file is not written at all: it keeps its inode.
    struct stat now;
    QCOMPARE(::stat(realFstab.constData(), &now), 0);
    // Holds in both directions: same content, same inode; new content, new inode. The old file
    // still exists while the new one is written, so the new one cannot be given the old number by
    // chance.
    QCOMPARE(now.st_ino == original.st_ino, after == before);
    // The rewrite must not remount by itself. That is a separate step, which applyDeviceQuotaState
    // takes afterwards.
    QVERIFY(tree.root().callLog().filter(QStringLiteral("mount")).isEmpty());
}

// Covers the two points at which a rewrite can break off: creating the new file and renaming it
// over the old one.
void TestQuotaSwitching::failedRewriteLeavesFstab_data()
{
    QTest::addColumn<bool>("directoryInTheWay");
    QTest::addColumn<QString>("message");

    QTest::newRow("a directory in place of the new file")
        << true << "File /etc/fstab.new can not be created";
    QTest::newRow("a rename that fails") << false << "Can not rename /etc/fstab.new to /etc/fstab";
}

void TestQuotaSwitching::failedRewriteLeavesFstab()
{
    QFETCH(bool, directoryInTheWay);
    QFETCH(QString, message);

    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    // The directory blocks the creation for real, while the other failure is injected and applies
    // to the next write, so it is armed after the tree has been set up. Its text "disk full" does
    // not show up in the reported message.
    if (directoryInTheWay)
        QVERIFY(tree.root().makeDirectory(QStringLiteral("/etc/fstab.new")));
    else
        AtomicFileWriter::failNextWriteForTesting(QStringLiteral("disk full"));
    QuotactlFake kernel;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);

    QVERIFY(!manager.setFstabQuotaOption(QStringLiteral("/dev/sda10"), 0, true));
    QCOMPARE(tree.root().readFile(QStringLiteral("/etc/fstab")), QuotaSystemTree::fstab());
    QCOMPARE(messagesOf(errors), QStringList{message});
    // Our own new file goes; a directory we did not make stays.
    QCOMPARE(QFileInfo(tree.root().path(QStringLiteral("/etc/fstab.new"))).isDir(),
             directoryInTheWay);
    // isDir() is false for a missing path and for a plain file alike, so this second check is the
    // one that proves the new file was removed after the failed rename.
    QCOMPARE(tree.root().exists(QStringLiteral("/etc/fstab.new")), directoryInTheWay);
}

// The rewrite puts a new file in place of the old one, so the permissions have to be carried over
// explicitly. Mode 0640 is used because a file created with the common 0644 would then be noticed.
void TestQuotaSwitching::rewriteKeepsMode()
{
    QuotaSystemTree tree;
    QVERIFY(tree.root().writeFile(QStringLiteral("/etc/fstab"), QuotaSystemTree::fstab(), 0640));
    QuotactlFake kernel;
    QuotaManager manager;
    QVERIFY(manager.setFstabQuotaOption(QStringLiteral("/dev/sda10"), 1, true));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(tree.root().path(QStringLiteral("/etc/fstab"))).constData(),
                    &info),
             0);
    // The mask drops the file type bits that st_mode also holds: a regular file with this mode
    // reads 0100640, and 0100640 & 07777 is 0640.
    QCOMPARE(int(info.st_mode & 07777), 0640);
    QVERIFY(tree.root().readFile(QStringLiteral("/etc/fstab")).contains("ext4  defaults,grpquota"));
}

void TestQuotaSwitching::leftoverNewFile_data()
{
    QTest::addColumn<bool>("hardLink");

    QTest::newRow("a leftover new file is replaced") << false;
    // Truncating such a link would empty fstab itself before the new content is written.
    QTest::newRow("a new file linked to fstab is not written through") << true;
}

// Starts with /etc/fstab.new already present and expects the same outcome in both rows: the
// rewrite succeeds without a message, the new content is complete, and nothing of the leftover
// survives.
void TestQuotaSwitching::leftoverNewFile()
{
    QFETCH(bool, hardLink);

    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    const QByteArray realFstab = QFile::encodeName(tree.root().path(QStringLiteral("/etc/fstab")));
    const QByteArray realNew
        = QFile::encodeName(tree.root().path(QStringLiteral("/etc/fstab.new")));
    // After link() both names lead to one inode. Writing through the new name would change fstab
    // in place and keep its inode number, which the last check rules out.
    if (hardLink)
        QCOMPARE(::link(realFstab.constData(), realNew.constData()), 0);
    else
        QVERIFY(tree.root().writeFile(QStringLiteral("/etc/fstab.new"), "stale\n"));
    struct stat original;
    QCOMPARE(::stat(realFstab.constData(), &original), 0);
    QuotactlFake kernel;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);

    QVERIFY(manager.setFstabQuotaOption(QStringLiteral("/dev/sda10"), 0, true));
    QCOMPARE(tree.root().readFile(QStringLiteral("/etc/fstab")),
             replaced(QuotaSystemTree::fstab(), "/srv  ext4  defaults  0",
                      "/srv  ext4  defaults,usrquota  0"));
    QVERIFY(errors.isEmpty());
    QVERIFY(!tree.root().exists(QStringLiteral("/etc/fstab.new")));
    // The old file was never opened for writing: a new one took its place.
    struct stat now;
    QCOMPARE(::stat(realFstab.constData(), &now), 0);
    QVERIFY(now.st_ino != original.st_ino);
}

// Without an fstab the call has to fail and leave things as they are. Creating a file here would
// give the system an fstab with no real entries.
void TestQuotaSwitching::missingFstabIsReported()
{
    QuotaSystemTree tree;
    QVERIFY(tree.root().remove(QStringLiteral("/etc/fstab")));
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    QVERIFY(!manager.setFstabQuotaOption(QStringLiteral("/dev/sda10"), 0, true));
    QCOMPARE(messagesOf(errors), QStringList{"File /etc/fstab can not be open"});
    QVERIFY(!tree.root().exists(QStringLiteral("/etc/fstab")));
    QVERIFY(!tree.root().exists(QStringLiteral("/etc/fstab.new")));
}

// An empty mtabAfterRemount leaves the mount table as it is, and quotacheckCreates names the file
// that the fake quotacheck makes, if any. The log column is the full list of commands in order, so
// an extra command fails a row as much as a missing one. The fstab column is the file after the
// switch, also for switches that fail.
void TestQuotaSwitching::switching_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("kernelOn");
    QTest::addColumn<QByteArray>("mtabAfterRemount");
    QTest::addColumn<QString>("quotacheckCreates");
    QTest::addColumn<int>("quotacheckExit");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QByteArray>("fstab");
    QTest::addColumn<int>("setInfoCalls");
    QTest::addColumn<QStringList>("messages");

    const QByteArray fstab = QuotaSystemTree::fstab();
    // The mount table as it looks once the remount has taken the new option. Rows that do not use
    // it for /dev/sda10 leave the option missing after the remount.
    const QByteArray srvWithQuota
        = replaced(QuotaSystemTree::mtab(), "/srv ext4 rw,relatime 0", "/srv ext4 rw,usrquota 0");
    const QByteArray srvFstabWithQuota
        = replaced(fstab, "/srv  ext4  defaults  0", "/srv  ext4  defaults,usrquota  0");
    // The full sequence of a first switch on. The state carries grace periods, yet no Q_SETINFO is
    // expected, because this pass ends with quotaon.
    QTest::newRow("switching user quota on for the first time")
        << "/dev/sda10" << 0 << true << false << srvWithQuota << "/srv/aquota.user" << 0 << true
        << QStringList{"blkid", "mount /dev/sda10 -o remount", "quotacheck -um /dev/sda10",
                       "quotaon -u /dev/sda10"}
        << srvFstabWithQuota << 0 << QStringList();
    // With quota already on in the kernel, the remount still runs but quotacheck and quotaon do
    // not. Instead the grace periods are sent, which gives the one expected call.
    QTest::newRow("applying the on state again with quota on")
        << "/dev/sdb1" << 0 << true << true << QByteArray() << "" << 0 << true
        << QStringList{"blkid", "mount /dev/sdb1 -o remount"} << fstab << 1 << QStringList();
    // Switching off needs no remount: the option leaves fstab and quotaoff runs. The usrquota
    // option of the same entry has to stay.
    QTest::newRow("switching group quota off while it is on")
        << "/dev/sdb1" << 1 << false << true << QByteArray() << "" << 0 << true
        << QStringList{"blkid", "quotaoff -g /dev/sdb1"}
        << replaced(fstab, homeLine, "UUID=5555 /home ext4 defaults,usrquota 0 2\n") << 0
        << QStringList();
    QTest::newRow("switching off what is off runs nothing and writes nothing")
        << "/dev/sda10" << 1 << false << false << QByteArray() << "" << 0 << true
        << QStringList{"blkid"} << fstab << 0 << QStringList();
    // The fstab change is not rolled back when a later step fails, so the new option is expected
    // in the file even though the result is false. The message drops the line break that ends the
    // tool's output, while the one from quotaon keeps it.
    QTest::newRow("a quotacheck that fails stops the switch")
        << "/dev/sda10" << 0 << true << false << srvWithQuota << "" << 2 << false
        << QStringList{"blkid", "mount /dev/sda10 -o remount", "quotacheck -um /dev/sda10"}
        << srvFstabWithQuota << 0
        << QStringList{"Process quotacheck -um /dev/sda10 return error quotacheck: cannot create"};
    // Exit code 0 is not enough. The quota file itself is looked for afterwards, and quotaon is
    // not run without it.
    QTest::newRow("a quotacheck that leaves no quota file stops the switch")
        << "/dev/sda10" << 0 << true << false << srvWithQuota << "" << 0 << false
        << QStringList{"blkid", "mount /dev/sda10 -o remount", "quotacheck -um /dev/sda10"}
        << srvFstabWithQuota << 0
        << QStringList{"Quota file aquota.user not found on device /dev/sda10"};
    // The mount table keeps its old options here, so the switch ends before quotacheck, although
    // quotacheck would have created its file. The rewritten fstab stays.
    QTest::newRow("a remount that does not bring the option stops the switch")
        << "/dev/sda10" << 0 << true << false << QByteArray() << "/srv/aquota.user" << 0 << false
        << QStringList{"blkid", "mount /dev/sda10 -o remount"} << srvFstabWithQuota << 0
        << QStringList{"Device /dev/sda10 is not mounted with option usrquota"};
    // The device is refused after blkid but before the rewrite, so its fstab entry remains as it
    // was.
    QTest::newRow("a device mounted as xfs is no quota device")
        << "/dev/sdc1" << 0 << true << false << QByteArray() << "" << 0 << false
        << QStringList{"blkid"} << fstab << 0
        << QStringList{"Device /dev/sdc1 is not a quota device"};
    // An empty name is refused before blkid is run, hence the empty log. The message has two
    // spaces in a row where the name would stand.
    QTest::newRow("an empty device name is no quota device")
        << "" << 0 << false << false << QByteArray() << "" << 0 << false << QStringList() << fstab
        << 0 << QStringList{"Device  is not a quota device"};
}

// Applies one state to one quota type and checks each trace it leaves: commands, fstab, messages
// and calls to the fake kernel.
void TestQuotaSwitching::switching()
{
    QFETCH(QString, device);
    QFETCH(int, type);
    QFETCH(bool, on);
    QFETCH(bool, kernelOn);
    QFETCH(QByteArray, mtabAfterRemount);
    QFETCH(QString, quotacheckCreates);
    QFETCH(int, quotacheckExit);
    QFETCH(bool, result);
    QFETCH(QStringList, log);
    QFETCH(QByteArray, fstab);
    QFETCH(int, setInfoCalls);
    QFETCH(QStringList, messages);

    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    if (!mtabAfterRemount.isEmpty())
        QVERIFY(tree.setMtabAfterRemount(mtabAfterRemount));
    // Only a failing quotacheck prints an error, so a row with exit code 0 tests nothing but the
    // file it creates or leaves out.
    QVERIFY(tree.setQuotacheck(quotacheckCreates, quotacheckExit,
                               quotacheckExit ? "quotacheck: cannot create\n" : ""));
    QuotactlFake kernel;
    if (kernelOn)
        kernel.setQuotaOn(device, type);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);

    DeviceQuotaState state;
    state.device = device;
    state.quotaOn = on;
    // The two periods differ, 3600 and 604800 seconds, so that block and inode grace cannot be
    // swapped unnoticed.
    state.blockGrace = GraceTime::fromSeconds(3600);
    state.inodeGrace = GraceTime::fromSeconds(7 * 86400);
    QCOMPARE(manager.applyDeviceQuotaState(state, type), result);
    QCOMPARE(tree.root().callLog(), log);
    QCOMPARE(tree.root().readFile(QStringLiteral("/etc/fstab")), fstab);
    // The remount comes after the rewrite, so that it takes the new options.
    if (!log.filter(QStringLiteral("mount")).isEmpty())
        QCOMPARE(tree.fstabAtLastRemount(), fstab);
    QCOMPARE(messagesOf(errors), messages);
    const QList<QuotactlFake::Call> sets = kernel.setCalls();
    QCOMPARE(sets.size(), setInfoCalls);
    // Looks at the call only in rows that expect one, since first() needs a list that is not
    // empty.
    if (setInfoCalls) {
        QCOMPARE(sets.first().command, Q_SETINFO);
        QCOMPARE(sets.first().type, type);
        QCOMPARE(sets.first().device, device.toUtf8());
        QCOMPARE(quint64(sets.first().info.dqi_bgrace), quint64(3600));
        QCOMPARE(quint64(sets.first().info.dqi_igrace), quint64(7 * 86400));
        QCOMPARE(sets.first().info.dqi_flags, 0u);
        // Q_SETINFO takes only the fields marked in dqi_valid, so without the right mask the grace
        // periods checked above would not take effect.
        QCOMPARE(sets.first().info.dqi_valid, 7u);
    }
}

// Repeats the first switch on with a system that has no /etc/mtab, only the mount table of the
// kernel. The expected commands are the same, and the switch must not create an /etc/mtab of its
// own.
void TestQuotaSwitching::switchingOnWithKernelMountTable()
{
    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    QVERIFY(tree.useKernelMountTable());
    QVERIFY(tree.setMtabAfterRemount(
        replaced(QuotaSystemTree::mtab(), "/srv ext4 rw,relatime 0", "/srv ext4 rw,usrquota 0")));
    QVERIFY(tree.setQuotacheck(QStringLiteral("/srv/aquota.user")));
    QuotactlFake kernel;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);

    DeviceQuotaState state;
    state.device = QStringLiteral("/dev/sda10");
    state.quotaOn = true;
    // The option check after the remount reads the kernel's table that the remount changed.
    QVERIFY(manager.applyDeviceQuotaState(state, 0));
    QCOMPARE(tree.root().callLog(),
             QStringList({"blkid", "mount /dev/sda10 -o remount", "quotacheck -um /dev/sda10",
                          "quotaon -u /dev/sda10"}));
    QVERIFY(!tree.root().exists(QStringLiteral("/etc/mtab")));
    QVERIFY(errors.isEmpty());
}

// Success is judged by the error output and not by the exit code: code 1 with no output passes,
// while code 0 with a complaint fails. The notice about the quota format is the exception, as it
// is output that still counts as success.
void TestQuotaSwitching::quotaonErrorOutput_data()
{
    QTest::addColumn<QByteArray>("errorOutput");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("no error output is success") << QByteArray() << 0 << true << QStringList();
    QTest::newRow("an exit code without error output is success")
        << QByteArray() << 1 << true << QStringList();
    QTest::newRow("a notice on the format in use is success")
        << QByteArray("quotaon: Your kernel probably supports journaled quota: using old format\n")
        << 0 << true << QStringList();
    QTest::newRow("other error output fails")
        << QByteArray("quotaon: cannot find /srv/aquota.group\n") << 0 << false
        << QStringList{"Process quotaon -g /dev/sda10 return error quotaon: cannot find "
                       "/srv/aquota.group\n"};
}

void TestQuotaSwitching::quotaonErrorOutput()
{
    QFETCH(QByteArray, errorOutput);
    QFETCH(int, exitCode);
    QFETCH(bool, result);
    QFETCH(QStringList, messages);

    QuotaSystemTree tree;
    FakeProgramBehaviour behaviour;
    behaviour.standardError = errorOutput;
    behaviour.exitCode = exitCode;
    // Replaces the quotaon of the tree with one that prints and exits as the row says.
    QVERIFY(tree.root().fakeProgram(QStringLiteral("quotaon"), behaviour));
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    // Any type but 0 is the group quota.
    QCOMPARE(manager.quotaOnOff(QStringLiteral("/dev/sda10"), 2, true), result);
    QCOMPARE(tree.root().callLog(), QStringList{"quotaon -g /dev/sda10"});
    QCOMPARE(messagesOf(errors), messages);
}

// Here type 2 is refused before a process is started, whereas quotaOnOff takes the same number as
// group quota. Callers cannot rely on one rule for both.
void TestQuotaSwitching::createQuotaFilesRejectsUnknownType()
{
    QuotaSystemTree tree;
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    QVERIFY(!manager.createQuotaFiles(QStringLiteral("/dev/sda10"), 2));
    QCOMPARE(messagesOf(errors), QStringList{"Unknown type option for createQuotaFiles"});
    QVERIFY(tree.root().callLog().isEmpty());
}

// Each tool is tried in two ways, absent and too slow, except quotaon, which is only tried as
// absent. Messages are compared exactly, and they are not uniform: a quotacheck that cannot start
// is reported with its arguments, the others by name alone.
void TestQuotaSwitching::toolFailures_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("a missing quotaon")
        << "quotaon" << true << QStringList{"Process quotaon can not started"};
    // A minimal system has none of the quota tools.
    QTest::newRow("a missing quotaoff")
        << "quotaoff" << true << QStringList{"Process quotaoff can not started"};
    QTest::newRow("a quotaoff that does not end")
        << "quotaoff" << false << QStringList{"Process quotaoff can not finished"};
    QTest::newRow("a missing quotacheck")
        << "quotacheck" << true << QStringList{"Process quotacheck -gm /dev/sda10 can not started"};
    QTest::newRow("a quotacheck that does not end")
        << "quotacheck" << false << QStringList{"Process quotacheck can not finished"};
    // The remount reports nothing; the checks after it decide.
    QTest::newRow("a missing mount") << "mount" << true << QStringList();
    QTest::newRow("a mount that does not end") << "mount" << false << QStringList();
}

// Calls the single step that uses the tool instead of the whole switch, so no earlier step can
// hide the failure.
void TestQuotaSwitching::toolFailures()
{
    QFETCH(QString, tool);
    QFETCH(bool, missing);
    QFETCH(QStringList, messages);

    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    if (missing) {
        // Programs of the tree live in its /usr/bin, so removing the file there is what makes the
        // start fail.
        QVERIFY(tree.root().remove(QStringLiteral("/usr/bin/") + tool));
    } else {
        FakeProgramBehaviour behaviour;
        behaviour.sleepMs = 1500; // beyond the fixture's wait cap
        QVERIFY(tree.root().fakeProgram(tool, behaviour));
    }
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    const QString device = QStringLiteral("/dev/sda10");
    // Starts as true, so the check below passes only if the call that was chosen returned false.
    bool result = true;
    if (tool == QLatin1String("quotaon"))
        result = manager.quotaOnOff(device, 0, true);
    else if (tool == QLatin1String("quotaoff"))
        result = manager.quotaOnOff(device, 1, false);
    else if (tool == QLatin1String("quotacheck"))
        result = manager.createQuotaFiles(device, 1);
    else
        result = manager.remount(device);
    QVERIFY(!result);
    QCOMPARE(messagesOf(errors), messages);
}

// One update has to visit both types of each device in the record and treat every pair by its own
// state.
void TestQuotaSwitching::generalUpdateWalksDevicesAndTypes()
{
    QuotaSystemTree tree;
    QVERIFY(tree.isValid());
    QuotactlFake kernel;
    kernel.setQuotaOn(QStringLiteral("/dev/sdb1"), 0);
    kernel.setQuotaOn(QStringLiteral("/dev/sdb1"), 1);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);

    // User quota on /dev/sdb1 stays on with a new grace period, and its group quota goes from on
    // to off. Both types of /dev/sda10 are left at the default of off, which the fake kernel
    // already reports.
    GeneralData data;
    DeviceInfo home;
    home.state[0].device = QStringLiteral("/dev/sdb1");
    home.state[0].quotaOn = true;
    home.state[0].blockGrace = GraceTime::fromSeconds(60);
    home.state[1].device = QStringLiteral("/dev/sdb1");
    home.state[1].quotaOn = false;
    DeviceInfo srv;
    srv.state[0].device = QStringLiteral("/dev/sda10");
    srv.state[1].device = QStringLiteral("/dev/sda10");
    data.devices.insert(QStringLiteral("/dev/sdb1"), home);
    data.devices.insert(QStringLiteral("/dev/sda10"), srv);
    manager.updateGeneralData(data);

    // Key order: /dev/sda10 first, both of its types off and already off.
    QCOMPARE(tree.root().callLog(),
             QStringList({"blkid", "mount /dev/sdb1 -o remount", "quotaoff -g /dev/sdb1"}));
    QCOMPARE(tree.root().readFile(QStringLiteral("/etc/fstab")),
             replaced(QuotaSystemTree::fstab(), homeLine,
                      "UUID=5555 /home ext4 defaults,usrquota 0 2\n"));
    // Of the four pairs only user quota on /dev/sdb1 is on both before and after, so it alone
    // sends grace periods. The 60 seconds come from state[0].
    QCOMPARE(kernel.setCalls().size(), 1);
    QCOMPARE(quint64(kernel.setCalls().first().info.dqi_bgrace), quint64(60));
    QVERIFY(errors.isEmpty());
}

// Reads the state of the whole system into one record and compares a device with quota in use
// against one without.
void TestQuotaSwitching::readGeneralData()
{
    QuotaSystemTree tree;
    QuotactlFake kernel;
    // The braces set the rest of the struct to zero, so only the two grace periods carry a value:
    // one week and one day.
    if_dqinfo info{};
    info.dqi_bgrace = 604800;
    info.dqi_igrace = 86400;
    kernel.setQuotaOn(QStringLiteral("/dev/sdb1"), 0, info);
    QuotaManager manager;
    QSignalSpy errors(&manager, &QuotaManager::error);
    // The record returned belongs to the caller.
    std::unique_ptr<GeneralData> data(manager.readGeneralData());
    // The xfs device /dev/sdc1 and the noauto entry of /dev/sdd1 are in fstab too but do not
    // appear in the record.
    QCOMPARE(data->devices.keys(), QStringList({"/dev/sda1", "/dev/sda10", "/dev/sdb1"}));
    const DeviceInfo home = data->devices.value(QStringLiteral("/dev/sdb1"));
    QCOMPARE(home.fileSystem, QStringLiteral("ext4"));
    QCOMPARE(home.state[0].device, QStringLiteral("/dev/sdb1"));
    QVERIFY(home.state[0].inFstab && home.state[0].inMtab && home.state[0].quotaOn
            && home.state[0].filesExist);
    // A period is split into units with the largest first: 604800 seconds give weeks = 1 and not
    // days = 7, while 86400 seconds give days = 1.
    QCOMPARE(home.state[0].blockGrace.weeks, 1u);
    QCOMPARE(home.state[0].inodeGrace.days, 1u);
    // Group quota is off here: its grace periods stay at their defaults.
    QVERIFY(home.state[1].inFstab && home.state[1].inMtab && !home.state[1].quotaOn);
    QCOMPARE(home.state[1].blockGrace.toSeconds(), qint64(0));
    const DeviceInfo srv = data->devices.value(QStringLiteral("/dev/sda10"));
    QVERIFY(!srv.state[0].inFstab && !srv.state[0].inMtab && !srv.state[0].filesExist);
    // Three devices with two types make six pairs, but the kernel is asked for grace periods just
    // once, for the one pair with quota on.
    QCOMPARE(kernel.count(Q_GETINFO), 1);
    QVERIFY(errors.isEmpty());
}

OVK_TEST_GUILESS_MAIN(TestQuotaSwitching)
#include "tst_quotaswitching.moc"
