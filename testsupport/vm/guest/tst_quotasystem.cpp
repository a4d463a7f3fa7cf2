// The quota tasks on a real system: fstab, mount, the quota tools and the kernel's quotactl.
#include "capturepage.h"
#include "vmguest.h"

#include <generaldata.h>
#include <generalelement.h>
#include <groupdata.h>
#include <groupselement.h>
#include <memorysizetransfer.h>
#include <quotamanager.h>
#include <readallgroups.h>
#include <readallusers.h>
#include <readgeneraldata.h>
#include <readgroupdata.h>
#include <readuserdata.h>
#include <updategeneraldata.h>
#include <updategroupdata.h>
#include <updateuserdata.h>
#include <userdata.h>
#include <userselement.h>

#include <ovk/element.h>
#include <ovk/module.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the quota tasks against a real disk and compares their results with fstab, the mount table,
// repquota and the kernel. The tests form one sequence on shared system state: devices are read
// with quota off, quota is switched on, limits are set and enforced, grace periods and lists are
// compared, and quota is switched off again. A test run alone lacks the state its predecessors
// leave. Tasks run through VmGuest::perform, and what they read arrives at capture pages, which
// keep a copy of the latest record for the checks.
const QString device = QStringLiteral("/dev/vda");
const QString mountPoint = QStringLiteral("/srv/ovk-quota");
const QString fstab = QStringLiteral("/etc/fstab");

const QString userName = QStringLiteral("ovkvmuser");
const int userId = 2501;
const QString writerName = QStringLiteral("ovkvmwriter");
// An account apart from the limited user, so that a refusal of its writes can be traced to the
// group's limit.
const int writerId = 2502;
const QString groupName = QStringLiteral("ovkvmgroup");
const int groupId = 2601;

// One line of "repquota -O csv": limits in 1024-byte blocks and inodes.
struct RepquotaLine
{
    quint64 blocksUsed = 0;
    quint64 blocksSoft = 0;
    quint64 blocksHard = 0;
    quint64 inodesUsed = 0;
    quint64 inodesSoft = 0;
    quint64 inodesHard = 0;
    // When the soft limit turns hard, in seconds since 1970; 0 when no grace runs.
    qint64 blocksDeadline = 0;
    qint64 inodesDeadline = 0;
};

// "repquota -v" (accounts with limits but no usage too) for one quota type, by numeric id.
QMap<int, RepquotaLine> repquota(int type, QString *raw = nullptr)
{
    // Numeric ids (-n) make the map's keys, and -p prints the end of a grace period as plain
    // seconds, which can be compared exactly.
    const VmGuest::ProcessResult result
        = VmGuest::run(QStringLiteral("repquota"),
                       {type == 0 ? QStringLiteral("-u") : QStringLiteral("-g"),
                        QStringLiteral("-v"), QStringLiteral("-n"), QStringLiteral("-p"),
                        QStringLiteral("-O"), QStringLiteral("csv"), mountPoint});
    // The full text goes into failure messages; callers without use for it pass nothing.
    if (raw)
        *raw = result.text();
    QMap<int, RepquotaLine> lines;
    const QStringList rows = QString::fromLocal8Bit(result.standardOutput).split(QLatin1Char('\n'));
    for (const QString &row : rows) {
        // #id,block status,file status,used,soft,hard,grace,used,soft,hard,grace
        const QStringList fields = row.split(QLatin1Char(','));
        // Skips the header and the empty last row, neither of which starts with "#". Eleven fields
        // are needed because index 10 is read below.
        if (fields.size() < 11 || !fields.at(0).startsWith(QLatin1Char('#')))
            continue;
        RepquotaLine line;
        line.blocksUsed = fields.at(3).toULongLong();
        line.blocksSoft = fields.at(4).toULongLong();
        line.blocksHard = fields.at(5).toULongLong();
        line.blocksDeadline = fields.at(6).toLongLong();
        line.inodesUsed = fields.at(7).toULongLong();
        line.inodesSoft = fields.at(8).toULongLong();
        line.inodesHard = fields.at(9).toULongLong();
        line.inodesDeadline = fields.at(10).toLongLong();
        // "#2501" becomes the key 2501.
        lines.insert(fields.at(0).mid(1).toInt(), line);
    }
    return lines;
}

// The options column of the fstab line that mounts the test disk.
QStringList fstabOptions(QString *line = nullptr)
{
    const QStringList lines
        = QString::fromLatin1(VmGuest::readFile(fstab)).split(QLatin1Char('\n'));
    for (const QString &candidate : lines) {
        // fstab columns are padded with runs of blanks; simplified() makes each run one space, so
        // the indexes below hold.
        const QStringList fields = candidate.simplified().split(QLatin1Char(' '));
        // Picks the entry by mount point, which stays the same whichever way the disk is named in
        // the first column.
        if (fields.size() >= 4 && fields.at(1) == mountPoint) {
            if (line)
                *line = candidate;
            return fields.at(3).split(QLatin1Char(','));
        }
    }
    // No entry gives an empty list and leaves the caller's line untouched.
    return QStringList();
}

// The options in force according to the kernel, as opposed to fstabOptions(), which tells what the
// table asks for. A changed fstab without a remount shows up as a difference between the two.
QStringList mountedOptions()
{
    const QStringList lines
        = QString::fromLatin1(VmGuest::readFile(QStringLiteral("/proc/self/mounts")))
              .split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '));
        // Both device and mount point have to match; the disk not being mounted there gives an
        // empty list.
        if (fields.size() >= 4 && fields.at(0) == device && fields.at(1) == mountPoint)
            return fields.at(3).split(QLatin1Char(','));
    }
    return QStringList();
}

// Writes as the given ids until the kernel refuses; the child's exit code is the errno.
int writeUntilRefused(uid_t uid, gid_t gid, const QString &path, int files, qint64 bytesPerFile)
{
    // Made before the fork, so parent and child share the same base name.
    const QByteArray base = QFile::encodeName(path);
    // A child process is needed because giving up root cannot be undone in the test itself, and
    // root's writes are not held to quota limits.
    const pid_t child = fork();
    if (child == 0) {
        // The order matters: after setuid() the process no longer has the right to change its
        // groups. Dropping the supplementary groups leaves the given gid alone. The code 250 lies
        // above Linux's errno values, so a failed switch is not mistaken for a refusal.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(250);
        // Static storage starts as zeros and keeps the 64 KiB off the stack.
        static char block[65536];
        for (int file = 0; file < files; ++file) {
            // Files are named path.0, path.1 and so on, the pattern the caller later removes.
            const QByteArray name = base + '.' + QByteArray::number(file);
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // An inode limit strikes here, when a new file is created; zero bytes per file are
            // enough to reach it.
            if (fd < 0)
                _exit(errno);
            // With zero bytes per file the loop is skipped and just the inode counts.
            for (qint64 written = 0; written < bytesPerFile;) {
                const qint64 chunk = qMin<qint64>(sizeof block, bytesPerFile - written);
                const ssize_t n = ::write(fd, block, size_t(chunk));
                if (n < 0)
                    _exit(errno);
                // A write that meets the limit may be cut short, so progress goes by the returned
                // count and the next write brings the error.
                written += n;
            }
            // An error that surfaces only when the data is flushed or the file closed counts as a
            // refusal as well.
            if (::fsync(fd) != 0 || ::close(fd) != 0)
                _exit(errno);
        }
        // _exit() skips the exit handlers and stdio buffers copied from the test program, which
        // would otherwise run or print twice. Code 0 means that everything fitted.
        _exit(0);
    }
    // -1 stands for a failed fork or wait, or a child ended by a signal, so it equals no errno.
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The state to ask for on the test disk, for one quota type. Grace periods are in seconds and 0
// when the caller names none.
DeviceQuotaState wantedState(bool on, quint32 blockGrace = 0, quint32 inodeGrace = 0)
{
    DeviceQuotaState state;
    state.device = device;
    state.quotaOn = on;
    state.blockGrace = GraceTime::fromSeconds(blockGrace);
    state.inodeGrace = GraceTime::fromSeconds(inodeGrace);
    return state;
}

} // namespace

// Qt Test runs the slots in the order declared here, and that order is part of the tests:
// limitsSetAndReadBack sets the limits that hardLimitsAreEnforced runs into and listsMatchRepquota
// lists. Moving a slot changes what the following ones find.
class TestQuotaSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void devicesFromFstabMtabAndBlkid_data();
    void devicesFromFstabMtabAndBlkid();
    void generalUpdateSwitchesQuotaOn();
    void limitsSetAndReadBack_data();
    void limitsSetAndReadBack();
    void hardLimitsAreEnforced_data();
    void hardLimitsAreEnforced();
    void gracePeriodsSetAndReadBack();
    void unknownAccountIsRefused();
    void listsMatchRepquota_data();
    void listsMatchRepquota();
    void generalUpdateSwitchesQuotaOff();
    void cleanupTestCase();

private:
    // Gives one element per type and name: the existing one when the account was met before, else
    // a new one in the module.
    Element *accountElement(int type, const QString &name);
    // Runs a reading task and returns the record its page received, or null when the page got none
    // or one of another type. The record stays owned by _lastRead, so the pointer ends with the
    // next read.
    template<typename Record>
    Record *readRecord(AbstractTask *task, CapturePage *page, TaskReport *report);
    GeneralData *readGeneral(TaskReport *report);
    // Uses QVERIFY in a function of its own, which ends just that function; callers have to ask
    // currentTestFailed() afterwards.
    void verifyFstab();

    Module _module{QStringLiteral("VmQuotaModule"), nullptr};
    GeneralElement *_general = nullptr;
    CapturePage *_generalPage = nullptr;
    CapturePage *_userPage = nullptr;
    CapturePage *_groupPage = nullptr;
    // Copy of the record the last read delivered. Every new read drops it, so values needed longer
    // have to be copied out.
    QScopedPointer<ElementData> _lastRead;
    MemorySizeTransfer _sizes;
    // The table initTestCase writes, not the guest's earlier one; later tests compare against it
    // byte for byte.
    QByteArray _fstabBefore;
    // The disk's first column in that table, "UUID=" and the value, for the rows that name the
    // disk another way.
    QByteArray _diskSource;
};

void TestQuotaSystem::initTestCase()
{
    _general = new GeneralElement(_module, Module::isAdministratorHierarchy);
    _module.elementNodes().append(_general);
    _generalPage = new CapturePage(_module, _general->elementType());
    _userPage = new CapturePage(_module, QStringLiteral("QuotaUserElement"));
    _groupPage = new CapturePage(_module, QStringLiteral("QuotaGroupElement"));
    for (CapturePage *page : {_generalPage, _userPage, _groupPage}) {
        _module.insertElementWidget(page);
        // Copies the record by its actual type, because the page passes a pointer to const base
        // data that this class does not own. Null or a record of another kind leaves nothing
        // stored, which readRecord reports as null.
        page->onRead = [this](const ElementData *data) {
            if (const auto *general = dynamic_cast<const GeneralData *>(data))
                _lastRead.reset(new GeneralData(*general));
            else if (const auto *user = dynamic_cast<const UserData *>(data))
                _lastRead.reset(new UserData(*user));
            else if (const auto *group = dynamic_cast<const GroupData *>(data))
                _lastRead.reset(new GroupData(*group));
            else
                _lastRead.reset();
        };
    }
    // The general page has a fixed element; the account pages get theirs in accountElement().
    _generalPage->element = _general;

    // Accounts: a user with a limit of its own, and a writer whose files count for the group.
    OVK_VM_RUN(QStringLiteral("groupadd"),
               {QStringLiteral("-g"), QString::number(groupId), groupName});
    // -U gives the user a primary group of its own, so its files do not count for the limited
    // group unless a test asks for that.
    OVK_VM_RUN(QStringLiteral("useradd"),
               {QStringLiteral("-M"), QStringLiteral("-U"), QStringLiteral("-u"),
                QString::number(userId), userName});
    OVK_VM_RUN(QStringLiteral("useradd"),
               {QStringLiteral("-M"), QStringLiteral("-U"), QStringLiteral("-u"),
                QString::number(writerId), writerName});

    // An fstab as an installer writes it, with the test disk by its UUID and an entry whose
    // mount point needs an escape; the rewrites may change the disk's options field only.
    const VmGuest::ProcessResult uuid = VmGuest::run(
        QStringLiteral("blkid"), {QStringLiteral("-s"), QStringLiteral("UUID"),
                                  QStringLiteral("-o"), QStringLiteral("value"), device});
    QVERIFY2(uuid.exitCode == 0, qPrintable(uuid.text()));
    // The newline after blkid's value has to go, or the later search for this text followed by a
    // blank would not match.
    _diskSource = "UUID=" + uuid.standardOutput.trimmed();
    // The comments, the blank line and the uneven padding are there to be kept: after switching
    // on, the file must equal this text but for the options, and after switching off it must equal
    // it entirely.
    _fstabBefore = "# /etc/fstab: static file system information.\n"
                   "#\n"
                   "# <file system> <mount point>   <type>  <options>       <dump>  <pass>\n"
                   "proc            /proc           proc    defaults        0       0\n"
                   "\n"
                   "# quota test disk\n"
                   "UUID="
                   + uuid.standardOutput.trimmed() + " " + QFile::encodeName(mountPoint)
                   + "   ext4    defaults        0       2\n"
                     "tmpfs           /srv/ovk\\040scratch tmpfs defaults,size=1m 0 0\n";
    QVERIFY(VmGuest::writeFile(fstab, _fstabBefore));
    // The directory behind the "\040" entry; in fstab that escape stands for a space.
    QVERIFY(QDir().mkpath(QStringLiteral("/srv/ovk scratch")));
    QVERIFY(QDir().mkpath(mountPoint));
    OVK_VM_RUN(QStringLiteral("mount"), {mountPoint});
    // Lets the unprivileged test accounts create files in the top directory, which belongs to root
    // on a new file system.
    OVK_VM_RUN(QStringLiteral("chmod"), {QStringLiteral("1777"), mountPoint});
    verifyFstab();
    // A failed QVERIFY inside verifyFstab() returned from there alone, so the failure is asked for
    // here.
    if (QTest::currentTestFailed())
        return;
}

void TestQuotaSystem::verifyFstab()
{
    // findmnt parses the table and checks its entries, so a rewrite that broke a line is caught
    // even where the disk's own entry is fine.
    const VmGuest::ProcessResult verify
        = VmGuest::run(QStringLiteral("findmnt"),
                       {QStringLiteral("--verify"), QStringLiteral("--tab-file"), fstab});
    QVERIFY2(verify.exitCode == 0, qPrintable(verify.text() + "\n" + VmGuest::readFile(fstab)));
    // mount goes through the whole table too, but --fake leaves out the mounting itself.
    const VmGuest::ProcessResult fake
        = VmGuest::run(QStringLiteral("mount"), {QStringLiteral("--fake"), QStringLiteral("--all"),
                                                 QStringLiteral("--verbose")});
    QVERIFY2(fake.exitCode == 0, qPrintable(fake.text() + "\n" + VmGuest::readFile(fstab)));
}

Element *TestQuotaSystem::accountElement(int type, const QString &name)
{
    const QString elementType
        = type == 0 ? QStringLiteral("QuotaUserElement") : QStringLiteral("QuotaGroupElement");
    // Searches the module's shared node list, so the type has to match besides the title: a user
    // and a group may bear the same name.
    for (TreeNode *node : _module.elementNodes()) {
        auto *element = qobject_cast<Element *>(node);
        if (element && element->elementType() == elementType && element->title() == name)
            return element;
    }
    // An account met for the first time; its element joins the module and becomes the element of
    // the page for its type.
    auto *element = new OrdinaryElement(_module, Module::isAdministratorHierarchy);
    element->setElementType(elementType);
    element->setTitle(name);
    _module.elementNodes().append(element);
    (type == 0 ? _userPage : _groupPage)->element = element;
    return element;
}

template<typename Record>
Record *TestQuotaSystem::readRecord(AbstractTask *task, CapturePage *page, TaskReport *report)
{
    // Dropped before the task runs, so an old record cannot pass for a new one.
    _lastRead.reset();
    // The page counts the records it receives. An unchanged count after the task means that
    // nothing arrived, whatever the status says.
    const int before = page->reads;
    *report = VmGuest::perform(task);
    if (page->reads == before)
        return nullptr;
    // The cast gives null for a record of another type.
    return dynamic_cast<Record *>(_lastRead.data());
}

GeneralData *TestQuotaSystem::readGeneral(TaskReport *report)
{
    return readRecord<GeneralData>(new ReadGeneralData(_general), _generalPage, report);
}

void TestQuotaSystem::devicesFromFstabMtabAndBlkid_data()
{
    // An empty source keeps the UUID entry that initTestCase wrote.
    QTest::addColumn<QByteArray>("source");
    QTest::newRow("an entry by UUID resolves through blkid's listing") << QByteArray();
    // Relies on the disk bearing the label ovkquota, which cleanupTestCase gives it again when
    // formatting.
    QTest::newRow("an entry by label resolves through blkid's listing")
        << QByteArray("LABEL=ovkquota");
    QTest::newRow("an entry by device path stands for itself") << device.toLatin1();
}

void TestQuotaSystem::devicesFromFstabMtabAndBlkid()
{
    QFETCH(QByteArray, source);
    QByteArray table = _fstabBefore;
    // The blank on both sides makes the match end at the column's end, so just the first field
    // changes.
    if (!source.isEmpty())
        table.replace(_diskSource + ' ', source + ' ');
    QVERIFY(VmGuest::writeFile(fstab, table));
    // Also runs when a check below returns early, so the next row and the later tests find the
    // UUID table again.
    const auto restore = qScopeGuard([this] { VmGuest::writeFile(fstab, _fstabBefore); });

    QuotaManager manager;
    QStringList messages;
    // Errors are collected and must be absent at the end; the queries below could give usable
    // values and still have reported one.
    connect(&manager, &QuotaManager::error, &manager,
            [&messages](const QString &message) { messages << message; });
    QVERIFY2(manager.fstabDevices().contains(device), qPrintable(manager.fstabDevices().join(' ')));
    // The list holds the disk alone, so the proc and tmpfs entries of the same table are left out.
    QCOMPARE(manager.devices(), QStringList({device}));
    QCOMPARE(manager.fileSystemType(device), QStringLiteral("ext4"));
    QCOMPARE(manager.mountPoint(device), mountPoint);
    QCOMPARE(manager.uid(userName), userId);
    QCOMPARE(manager.gid(groupName), groupId);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));

    TaskReport report;
    // The same facts once more, now by way of the task and the general page.
    const GeneralData *general = readGeneral(&report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QVERIFY(general);
    QCOMPARE(general->devices.keys(), QStringList({device}));
    const DeviceInfo info = general->devices.value(device);
    QCOMPARE(info.fileSystem, QStringLiteral("ext4"));
    // One state for user quota and one for group quota. All flags are still down, which holds
    // because this test runs before the one that switches quota on.
    for (const DeviceQuotaState &state : info.state) {
        QCOMPARE(state.device, device);
        QVERIFY(!state.inFstab && !state.inMtab && !state.quotaOn && !state.filesExist);
    }
}

void TestQuotaSystem::generalUpdateSwitchesQuotaOn()
{
    // Kept for the failure message, to show the entry before and after.
    QString before;
    fstabOptions(&before);
    auto *wanted = new GeneralData;
    DeviceInfo info;
    info.fileSystem = QStringLiteral("ext4");
    // Index 0 is user quota and index 1 group quota. No grace periods are given, so both stay 0 in
    // the request.
    info.state[0] = wantedState(true);
    info.state[1] = wantedState(true);
    wanted->devices.insert(device, info);
    const TaskReport update = VmGuest::perform(new UpdateGeneralData(_general, wanted));
    QVERIFY2(update.status == TaskDescription::Done, qPrintable(VmGuest::describe(update)));

    // The rewritten fstab keeps the UUID source, gains both options and still parses.
    QString line;
    const QStringList options = fstabOptions(&line);
    // The source column must not turn into the device path that the task works with.
    QVERIFY2(line.startsWith(QLatin1String("UUID=")), qPrintable(line));
    QVERIFY2(options.contains(QLatin1String("usrquota"))
                 && options.contains(QLatin1String("grpquota")),
             qPrintable(before + " -> " + line));
    // Comparing the whole file shows that the other entries, comments and padding came through the
    // rewrite. The padding around "defaults" is in the search text, so the proc and tmpfs lines do
    // not match it.
    QByteArray expected = _fstabBefore;
    expected.replace("   ext4    defaults        0",
                     "   ext4    defaults,usrquota,grpquota        0");
    QCOMPARE(VmGuest::readFile(fstab), expected);
    verifyFstab();
    if (QTest::currentTestFailed())
        return;
    // The options have to be in force on the mounted disk too, not just written to the table.
    const QStringList mounted = mountedOptions();
    QVERIFY2(mounted.contains(QLatin1String("usrquota")), qPrintable(mounted.join(',')));
    QVERIFY2(mounted.contains(QLatin1String("grpquota")), qPrintable(mounted.join(',')));
    QVERIFY(QFile::exists(mountPoint + QStringLiteral("/aquota.user")));
    QVERIFY(QFile::exists(mountPoint + QStringLiteral("/aquota.group")));
    // The quota files and mount options do not prove that quota runs; quotaon -p reports the state
    // itself.
    const VmGuest::ProcessResult state
        = VmGuest::run(QStringLiteral("quotaon"), {QStringLiteral("-p"), QStringLiteral("-u"),
                                                   QStringLiteral("-g"), mountPoint});
    QVERIFY2(state.standardOutput.contains("user quota on " + QFile::encodeName(mountPoint) + " ("
                                           + device.toLatin1() + ") is on"),
             qPrintable(state.text()));
    QVERIFY2(state.standardOutput.contains("group quota on " + QFile::encodeName(mountPoint) + " ("
                                           + device.toLatin1() + ") is on"),
             qPrintable(state.text()));

    TaskReport report;
    const GeneralData *general = readGeneral(&report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QVERIFY(general);
    // Read back through the task, both types must now have all four flags up.
    for (const DeviceQuotaState &read : general->devices.value(device).state) {
        QVERIFY(read.inFstab && read.inMtab && read.quotaOn && read.filesExist);
        // The kernel's default grace periods: one week.
        QCOMPARE(read.blockGrace.toSeconds(), qint64(604800));
        QCOMPARE(read.inodeGrace.toSeconds(), qint64(604800));
    }
}

void TestQuotaSystem::limitsSetAndReadBack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::addColumn<quint64>("softBytes");
    QTest::addColumn<quint64>("hardBytes");
    QTest::addColumn<quint64>("softInodes");
    QTest::addColumn<quint64>("hardInodes");

    QTest::newRow("a user's limits reach the kernel and come back")
        << 0 << userName << userId << quint64(1024 * 1024) << quint64(2 * 1024 * 1024)
        << quint64(40) << quint64(50);
    // The zeros mean no inode limit for the group.
    QTest::newRow("a group's limits reach the kernel and come back")
        << 1 << groupName << groupId << quint64(3 * 1024 * 1024) << quint64(4 * 1024 * 1024)
        << quint64(0) << quint64(0);
    // 100 * 1024 * 1024 + 1023 bytes are 102400 whole blocks and 1023 bytes over. The rest is
    // dropped, so 104857600 bytes are expected back.
    QTest::newRow("a byte count off the block size is cut to whole blocks")
        << 0 << writerName << writerId << quint64(0) << quint64(100 * 1024 * 1024 + 1023)
        << quint64(0) << quint64(1000);
}

void TestQuotaSystem::limitsSetAndReadBack()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(int, id);
    QFETCH(quint64, softBytes);
    QFETCH(quint64, hardBytes);
    QFETCH(quint64, softInodes);
    QFETCH(quint64, hardInodes);

    DeviceQuota quota;
    quota.device = device;
    quota.fileSystem = QStringLiteral("ext4");
    // Byte counts go in as sizes here; the cut to whole blocks is left to the update.
    quota.softBlocks = _sizes.fromBytes(softBytes);
    quota.hardBlocks = _sizes.fromBytes(hardBytes);
    quota.softInodes = softInodes;
    quota.hardInodes = hardInodes;
    // User and group records share a base class, which the conditional needs spelled out for one
    // branch. From here on the test treats both alike.
    AbstractElementData *record = type == 0 ? static_cast<AbstractElementData *>(new UserData)
                                            : static_cast<AbstractElementData *>(new GroupData);
    record->name = name;
    record->id = id;
    // Keyed by device, as one account may have limits on several disks.
    record->devices.insert(device, quota);
    Element *element = accountElement(type, name);
    const TaskReport update = VmGuest::perform(
        type == 0 ? static_cast<AbstractTask *>(new UpdateUserData(element, record))
                  : new UpdateGroupData(element, record));
    QVERIFY2(update.status == TaskDescription::Done, qPrintable(VmGuest::describe(update)));

    // Integer division gives the whole 1024-byte blocks that repquota prints: 1 MiB is 1024.
    const quint64 softKb = softBytes / 1024;
    const quint64 hardKb = hardBytes / 1024;
    QString raw;
    // An id missing from the report yields a line of zeros, which fails the checks below because
    // every row sets at least one limit.
    const RepquotaLine listed = repquota(type, &raw).value(id);
    QCOMPARE(listed.blocksSoft, softKb);
    QCOMPARE(listed.blocksHard, hardKb);
    QCOMPARE(listed.inodesSoft, softInodes);
    QCOMPARE(listed.inodesHard, hardInodes);

    TaskReport report;
    // The second check goes the opposite way, from the kernel through the reading task to the
    // page. The pointer belongs to _lastRead.
    const AbstractElementData *read
        = type == 0 ? static_cast<AbstractElementData *>(
              readRecord<UserData>(new ReadUserData(element), _userPage, &report))
                    : readRecord<GroupData>(new ReadGroupData(element), _groupPage, &report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QVERIFY(read);
    QCOMPARE(read->name, name);
    QCOMPARE(read->id, id);
    QCOMPARE(read->devices.keys(), QStringList({device}));
    const DeviceQuota back = read->devices.value(device);
    // Expected from the whole blocks, not from the bytes asked for, so the row with the odd byte
    // count passes as well.
    QCOMPARE(back.softBlocks.bytes, softKb * 1024);
    QCOMPARE(back.hardBlocks.bytes, hardKb * 1024);
    QCOMPARE(back.softInodes, softInodes);
    QCOMPARE(back.hardInodes, hardInodes);
    QVERIFY(back.quotaOn && back.deviceQuotaOn && back.inMtab && back.filesExist
            && back.quotaIncluded);
    QCOMPARE(back.fileSystem, QStringLiteral("ext4"));
}

void TestQuotaSystem::hardLimitsAreEnforced_data()
{
    QTest::addColumn<int>("uid");
    QTest::addColumn<int>("gid");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("files");
    QTest::addColumn<qint64>("bytesPerFile");

    // Limits from limitsSetAndReadBack: the user 2 MiB and 50 inodes, the group 4 MiB.
    // A gid of -1 is the user's own primary group.
    QTest::newRow("the user's block hard limit stops the user's writes")
        << userId << -1 << "user-blocks" << 1 << qint64(3 * 1024 * 1024);
    // Sixty empty files against a limit of 50 inodes: creating a file is refused before the loop
    // ends, and no block is written.
    QTest::newRow("the user's inode hard limit stops the user's files")
        << userId << -1 << "user-inodes" << 60 << qint64(0);
    // The writer's own hard limit from limitsSetAndReadBack is 100 MiB, far above these 5 MiB, so
    // the refusal has to come from the group's 4 MiB.
    QTest::newRow("the group's block hard limit stops a member without a limit of its own")
        << writerId << groupId << "group-blocks" << 1 << qint64(5 * 1024 * 1024);
}

void TestQuotaSystem::hardLimitsAreEnforced()
{
    QFETCH(int, uid);
    QFETCH(int, gid);
    QFETCH(QString, file);
    QFETCH(int, files);
    QFETCH(qint64, bytesPerFile);

    // The primary group made by useradd gets no limit in these tests, so just the user's limit can
    // stop the writes.
    if (gid < 0) {
        const struct passwd *account = getpwuid(uid_t(uid));
        QVERIFY(account);
        gid = int(account->pw_gid);
    }
    const QString path = mountPoint + QLatin1Char('/') + file;
    // EDQUOT is the one accepted result. 0 would mean that everything was written, -1 that the
    // child did not end normally, and another errno a refusal for some other reason.
    QCOMPARE(writeUntilRefused(uid_t(uid), gid_t(gid), path, files, bytesPerFile), EDQUOT);
    // The path is passed as $0 and quoted, so the shell expands nothing but the ".*" behind it.
    // Files left over would count against the limits in the next row and in listsMatchRepquota.
    OVK_VM_RUN(QStringLiteral("sh"),
               {QStringLiteral("-c"), QStringLiteral("rm -f \"$0\".*"), path});
}

void TestQuotaSystem::gracePeriodsSetAndReadBack()
{
    auto *wanted = new GeneralData;
    DeviceInfo info;
    info.fileSystem = QStringLiteral("ext4");
    // The four periods all differ, from one another and from the one-week default, so a mix-up of
    // types or of blocks and inodes shows. Users get 172800 and 10800 seconds, groups 691200 and
    // 5400.
    info.state[0] = wantedState(true, 2 * 86400, 3 * 3600);
    info.state[1] = wantedState(true, 604800 + 86400, 90 * 60);
    wanted->devices.insert(device, info);
    // Quota is on already, so this update is about the periods alone.
    const TaskReport update = VmGuest::perform(new UpdateGeneralData(_general, wanted));
    QVERIFY2(update.status == TaskDescription::Done, qPrintable(VmGuest::describe(update)));
    verifyFstab();
    if (QTest::currentTestFailed())
        return;

    TaskReport report;
    const GeneralData *general = readGeneral(&report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QVERIFY(general);
    // A copy, since the user record read further down replaces the data that general points to.
    const DeviceInfo read = general->devices.value(device);
    QCOMPARE(read.state[0].blockGrace.toSeconds(), qint64(2 * 86400));
    QCOMPARE(read.state[0].inodeGrace.toSeconds(), qint64(3 * 3600));
    QCOMPARE(read.state[1].blockGrace.toSeconds(), qint64(604800 + 86400));
    QCOMPARE(read.state[1].inodeGrace.toSeconds(), qint64(90 * 60));

    // repquota's header shows the same periods.
    const VmGuest::ProcessResult users
        = VmGuest::run(QStringLiteral("repquota"), {QStringLiteral("-u"), mountPoint});
    // 172800 seconds print as 2days and 10800 as 03:00.
    QVERIFY2(users.standardOutput.contains("Block grace time: 2days; Inode grace time: 03:00"),
             qPrintable(users.text()));
    const VmGuest::ProcessResult groups
        = VmGuest::run(QStringLiteral("repquota"), {QStringLiteral("-g"), mountPoint});
    // 604800 + 86400 seconds make 8days, and 90 * 60 make 01:30.
    QVERIFY2(groups.standardOutput.contains("Block grace time: 8days; Inode grace time: 01:30"),
             qPrintable(groups.text()));

    // A user record carries its device's periods.
    const UserData *user
        = readRecord<UserData>(new ReadUserData(accountElement(0, userName)), _userPage, &report);
    QVERIFY(user);
    // The periods belong to the device and quota type, not to the account, so they must equal
    // those set for users above.
    QCOMPARE(user->devices.value(device).blockGrace.toSeconds(), qint64(2 * 86400));
    QCOMPARE(user->devices.value(device).inodeGrace.toSeconds(), qint64(3 * 3600));
}

void TestQuotaSystem::unknownAccountIsRefused()
{
    // An account missing from passwd reads with id -1, which the kernel does not take.
    TaskReport report;
    // No step creates this account, so the name has no passwd entry.
    const UserData *user = readRecord<UserData>(
        new ReadUserData(accountElement(0, QStringLiteral("ovkvmnobody"))), _userPage, &report);
    qInfo("%s", qPrintable(VmGuest::describe(report)));
    // The page gets a record in spite of the failure, with the device listed and the id showing
    // that the account is unknown.
    QVERIFY(user);
    QCOMPARE(user->id, -1);
    QCOMPARE(user->devices.keys(), QStringList({device}));
    // The task has to report the failure and give a message for it.
    QCOMPARE(report.status, TaskDescription::Failed);
    QVERIFY2(!report.message.isEmpty(), qPrintable(VmGuest::describe(report)));
}

void TestQuotaSystem::listsMatchRepquota_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("the users list shows what repquota -u shows") << 0;
    QTest::newRow("the groups list shows what repquota -g shows") << 1;
}

void TestQuotaSystem::listsMatchRepquota()
{
    QFETCH(int, type);

    // Some usage to compare: files of the user and of the group.
    OVK_VM_RUN(QStringLiteral("setpriv"),
               {QStringLiteral("--reuid"), QString::number(userId), QStringLiteral("--regid"),
                QString::number(groupId), QStringLiteral("--clear-groups"), QStringLiteral("dd"),
                QStringLiteral("if=/dev/zero"),
                QStringLiteral("of=") + mountPoint + QStringLiteral("/usage"),
                QStringLiteral("bs=1k"), QStringLiteral("count=1500"),
                QStringLiteral("conv=fsync")});

    // A container of its own for the list, not part of the module's nodes.
    Element *container
        = type == 0
              ? static_cast<Element *>(new UsersElement(_module, Module::isAdministratorHierarchy))
              : new GroupsElement(_module, Module::isAdministratorHierarchy);
    // Deletes the container and its rows whichever check ends the test.
    QScopedPointer<Element> owner(container);
    const TaskReport report
        = VmGuest::perform(type == 0 ? static_cast<AbstractTask *>(new ReadAllUsers(container))
                                     : new ReadAllGroups(container));
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));

    QuotaManager manager;
    // The account names in system order give both the number and the order of rows expected below.
    const QStringList names = type == 0 ? manager.userNames() : manager.groupNames();
    QCOMPARE(container->childCount(), names.size());
    QString raw;
    const QMap<int, RepquotaLine> listed = repquota(type, &raw);
    // Without this the loop could skip the account that matters and still find nothing wrong.
    QVERIFY2(listed.contains(type == 0 ? userId : groupId), qPrintable(raw));
    int compared = 0;
    // The file above takes 1500 blocks. That is over the user's soft limit of 1024 and under its
    // hard limit of 2048, so a grace period starts; the group's soft limit of 3072 is not reached.
    int deadlines = 0;
    for (int row = 0; row < container->childCount(); ++row) {
        auto *element = qobject_cast<Element *>(container->child(row));
        QVERIFY(element);
        QCOMPARE(element->title(), names.at(row));
        const auto *record = dynamic_cast<const AbstractElementData *>(element->elementData());
        QVERIFY(record);
        const DeviceQuota quota = record->devices.value(device);
        QVERIFY(quota.deviceQuotaOn);
        // root is left out: the switch-on creates aquota.group while user quota is already on,
        // and the kernel keeps that file's blocks in root's usage until quota is switched off
        // and on again, while repquota shows the usage stored in aquota.user.
        if (!listed.contains(record->id) || record->id == 0)
            continue;
        const RepquotaLine line = listed.value(record->id);
        // Prepared for every check of the row. The report text goes in last, so a percent sign
        // followed by a digit in it cannot be taken for a place marker.
        const QString where = QStringLiteral("%1 #%2: task %3/%4/%5 %6/%7/%8, repquota %9")
                                  .arg(record->name)
                                  .arg(record->id)
                                  .arg(quota.usedBlocks.bytes)
                                  .arg(quota.softBlocks.bytes)
                                  .arg(quota.hardBlocks.bytes)
                                  .arg(quota.usedInodes)
                                  .arg(quota.softInodes)
                                  .arg(quota.hardInodes)
                                  .arg(raw);
        // Usage is counted in bytes and repquota rounds it up to blocks: 1025 bytes give (1025 +
        // 1023) / 1024 = 2.
        QVERIFY2((quota.usedBlocks.bytes + 1023) / 1024 == line.blocksUsed, qPrintable(where));
        // Limits are whole blocks already, so dividing is exact and needs no rounding up.
        QVERIFY2(quota.softBlocks.bytes / 1024 == line.blocksSoft, qPrintable(where));
        QVERIFY2(quota.hardBlocks.bytes / 1024 == line.blocksHard, qPrintable(where));
        QVERIFY2(quota.usedInodes == line.inodesUsed, qPrintable(where));
        QVERIFY2(quota.softInodes == line.inodesSoft, qPrintable(where));
        QVERIFY2(quota.hardInodes == line.inodesHard, qPrintable(where));
        // An invalid date means that no grace period runs, for which the repquota line holds 0.
        const auto seconds = [](const QDateTime &deadline) {
            return deadline.isValid() ? deadline.toSecsSinceEpoch() : qint64(0);
        };
        const QString deadlinesRead = QStringLiteral(" (task deadlines %1 %2)")
                                          .arg(seconds(quota.blocksDeadline))
                                          .arg(seconds(quota.inodesDeadline));
        QVERIFY2(seconds(quota.blocksDeadline) == line.blocksDeadline,
                 qPrintable(where + deadlinesRead));
        QVERIFY2(seconds(quota.inodesDeadline) == line.inodesDeadline,
                 qPrintable(where + deadlinesRead));
        if (line.blocksDeadline != 0)
            ++deadlines;
        // Counts rows really compared, since accounts missing from repquota and root were passed
        // over. For users the limited user and the writer make two, for groups the one limited
        // group.
        ++compared;
    }
    // The account with the usage and the limited ones at least.
    QVERIFY2(compared >= (type == 0 ? 2 : 1), qPrintable(raw));
    // The user's usage is past its soft limit, so its grace runs (the group's is not).
    QCOMPARE(deadlines, type == 0 ? 1 : 0);
}

void TestQuotaSystem::generalUpdateSwitchesQuotaOff()
{
    // The counterpart of generalUpdateSwitchesQuotaOn: the same request with both types off.
    auto *wanted = new GeneralData;
    DeviceInfo info;
    info.fileSystem = QStringLiteral("ext4");
    info.state[0] = wantedState(false);
    info.state[1] = wantedState(false);
    wanted->devices.insert(device, info);
    const TaskReport update = VmGuest::perform(new UpdateGeneralData(_general, wanted));
    QVERIFY2(update.status == TaskDescription::Done, qPrintable(VmGuest::describe(update)));

    QString line;
    const QStringList options = fstabOptions(&line);
    QVERIFY2(line.startsWith(QLatin1String("UUID=")), qPrintable(line));
    QVERIFY2(!options.contains(QLatin1String("usrquota"))
                 && !options.contains(QLatin1String("grpquota")),
             qPrintable(line));
    // Taking the options out must restore the table exactly, with no stray comma and the padding
    // as it was.
    QCOMPARE(VmGuest::readFile(fstab), _fstabBefore);
    verifyFstab();
    if (QTest::currentTestFailed())
        return;
    const VmGuest::ProcessResult state
        = VmGuest::run(QStringLiteral("quotaon"), {QStringLiteral("-p"), QStringLiteral("-u"),
                                                   QStringLiteral("-g"), mountPoint});
    // Checked for both types, as switching off one would leave the other's line at "is on".
    QVERIFY2(state.standardOutput.contains("user quota on " + QFile::encodeName(mountPoint) + " ("
                                           + device.toLatin1() + ") is off"),
             qPrintable(state.text()));
    QVERIFY2(state.standardOutput.contains("group quota on " + QFile::encodeName(mountPoint) + " ("
                                           + device.toLatin1() + ") is off"),
             qPrintable(state.text()));

    TaskReport report;
    const GeneralData *general = readGeneral(&report);
    QVERIFY2(report.status == TaskDescription::Done, qPrintable(VmGuest::describe(report)));
    QVERIFY(general);
    for (const DeviceQuotaState &read : general->devices.value(device).state) {
        // The mount flag and the quota files are not asked about here; the entry in fstab and the
        // running state are what has to be gone.
        QVERIFY(!read.inFstab && !read.quotaOn);
        // With quota off the periods read as 0, not as the values set before.
        QCOMPARE(read.blockGrace.toSeconds(), qint64(0));
    }
}

// Leaves the guest as it was found, so that the program can run again (without /etc/mtab).
void TestQuotaSystem::cleanupTestCase()
{
    // Usually quota is off by now; this covers a run in which an earlier test failed. The result
    // is ignored for that reason.
    VmGuest::run(QStringLiteral("quotaoff"), {QStringLiteral("-ug"), mountPoint});
    // Has to come before mkfs.ext4, which does not format a mounted disk.
    VmGuest::run(QStringLiteral("umount"), {mountPoint});
    // Formatting removes limits, usage and quota files in one go. The label must stay ovkquota,
    // since a row of devicesFromFstabMtabAndBlkid finds the disk by it.
    OVK_VM_RUN(QStringLiteral("mkfs.ext4"),
               {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-L"),
                QStringLiteral("ovkquota"), device});
    // Frees the fixed names and ids, so that useradd and groupadd succeed in the next run.
    VmGuest::run(QStringLiteral("userdel"), {userName});
    VmGuest::run(QStringLiteral("userdel"), {writerName});
    VmGuest::run(QStringLiteral("groupdel"), {groupName});
}

OVK_VM_TEST_MAIN(TestQuotaSystem)

#include "tst_quotasystem.moc"
