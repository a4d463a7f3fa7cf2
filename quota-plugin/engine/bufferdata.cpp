// Reads fstab, mtab, passwd, group and the blkid listing once and keeps them for one task.
#include "bufferdata.h"

#include <ovk/systemroot.h>
#include <programrunner.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <grp.h>
#include <mntent.h>
#include <pwd.h>

namespace {

// The five getters share one pattern: the first call reads the source, stores the result and sets
// a loaded flag, and later calls return the stored list until clear() resets both. Mount tables,
// account files and the blkid output each have their own reader, which turns C library entries or
// program output into Qt values. A reader that cannot get its source emits error() and returns an
// empty list, which is then stored like any other result.
const QString fstabPath = QStringLiteral("/etc/fstab");
const QString mtabPath = QStringLiteral("/etc/mtab");
// What /etc/mtab links to on a full system; minimal systems and containers lack the link.
const QString kernelMountsPath = QStringLiteral("/proc/self/mounts");
const QString passwdPath = QStringLiteral("/etc/passwd");
const QString groupPath = QStringLiteral("/etc/group");
const QString blkidProgram = QStringLiteral("blkid");

// getmntent_r has no way to ask for a larger buffer, so this one is generous from the start and
// serves the whole table.
constexpr int mountLineSize = 64 * 1024;
constexpr size_t initialEntrySize = 16 * 1024;
// Upper bound of the doubling in readEntries: from 16 KiB it takes ten doublings to get here, and
// an entry that still does not fit ends the reading.
constexpr size_t largestEntrySize = 16 * 1024 * 1024;

// Makes a copy in Qt's own storage, so a record stays valid after the C buffer is reused. A null
// pointer gives a null string.
QString local(const char *text)
{
    return text ? QString::fromLocal8Bit(text) : QString();
}

// Reads every entry of an account file with a reentrant reader, growing the buffer for long
// entries (the reader goes back to the start of the entry when the buffer is too small).
template<typename Entry, typename Reader, typename Convert>
void readEntries(FILE *file, Reader reader, Convert convert)
{
    QByteArray buffer(int(initialEntrySize), Qt::Uninitialized);
    for (;;) {
        Entry entry;
        Entry *result = nullptr;
        // The strings of the entry point into buffer, so convert must copy what it needs before
        // the next pass overwrites them.
        const int status = reader(file, &entry, buffer.data(), size_t(buffer.size()), &result);
        if (status == ERANGE && size_t(buffer.size()) < largestEntrySize) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // The end of the file and a real failure both stop here without a message. Entries
        // converted before that stay with the caller.
        if (status != 0 || !result)
            return;
        convert(*result);
    }
}

} // namespace

BufferData::BufferData(QObject *parent)
    : QObject(parent)
{}

BufferData::~BufferData() = default;

QList<MountRecord> BufferData::fstab()
{
    // The flag, not an empty list, decides whether to read. An empty table or a failed read
    // therefore counts as loaded, and its error is not emitted again before clear().
    if (!m_fstabLoaded) {
        m_fstab = readMountFile(fstabPath);
        m_fstabLoaded = true;
    }
    return m_fstab;
}

QList<MountRecord> BufferData::mtab()
{
    if (!m_mtabLoaded) {
        // Only a missing table falls back: one that exists but cannot be read is an error.
        const QFileInfo table(SystemRoot::path(mtabPath));
        // exists() follows links, so a dangling /etc/mtab link looks absent to it. The isSymLink()
        // test keeps that case out of the fallback, and it is reported as a table that cannot be
        // opened.
        const bool missing = !table.exists() && !table.isSymLink();
        m_mtab = missing ? readMountFile(kernelMountsPath, mtabPath) : readMountFile(mtabPath);
        m_mtabLoaded = true;
    }
    return m_mtab;
}

QStringList BufferData::blkid()
{
    if (!m_blkidLoaded) {
        m_blkid = readBlkid();
        m_blkidLoaded = true;
    }
    return m_blkid;
}

QList<PasswdRecord> BufferData::users()
{
    if (!m_usersLoaded) {
        m_users = readPasswd();
        m_usersLoaded = true;
    }
    return m_users;
}

QList<GroupRecord> BufferData::groups()
{
    if (!m_groupsLoaded) {
        m_groups = readGroups();
        m_groupsLoaded = true;
    }
    return m_groups;
}

// Lists and flags go together: the flags bring about the next read, and emptying the lists
// releases the old data at once.
void BufferData::clear()
{
    m_fstab.clear();
    m_mtab.clear();
    m_blkid.clear();
    m_users.clear();
    m_groups.clear();
    m_fstabLoaded = false;
    m_mtabLoaded = false;
    m_blkidLoaded = false;
    m_usersLoaded = false;
    m_groupsLoaded = false;
}

QList<MountRecord> BufferData::readMountFile(const QString &path, const QString &reportedPath)
{
    QList<MountRecord> records;
    // The path is opened below the current system root, while the message further down names it
    // without that root.
    FILE *table = setmntent(SystemRoot::path(path).toUtf8().constData(), "r");
    if (!table) {
        emit error(tr("File %1 can not be open").arg(reportedPath.isEmpty() ? path : reportedPath));
        return records;
    }
    QByteArray buffer(mountLineSize, Qt::Uninitialized);
    mntent entry;
    // getmntent_r skips comments and blank lines and decodes escapes such as \040, so the records
    // hold plain names. Each pass reuses buffer, hence the copies made through local().
    while (getmntent_r(table, &entry, buffer.data(), buffer.size())) {
        MountRecord record;
        record.fsName = local(entry.mnt_fsname);
        record.dir = local(entry.mnt_dir);
        record.type = local(entry.mnt_type);
        record.options = local(entry.mnt_opts);
        record.freq = entry.mnt_freq;
        record.passNo = entry.mnt_passno;
        records.append(record);
    }
    endmntent(table);
    return records;
}

QList<PasswdRecord> BufferData::readPasswd()
{
    QList<PasswdRecord> records;
    // The "e" in the mode sets close-on-exec, so a program started while the file is open does not
    // inherit the descriptor.
    FILE *file = std::fopen(QFile::encodeName(SystemRoot::path(passwdPath)).constData(), "re");
    if (!file) {
        emit error(tr("File %1 can not be open").arg(passwdPath));
        return records;
    }
    readEntries<passwd>(file, &fgetpwent_r, [&records](const passwd &entry) {
        PasswdRecord record;
        record.name = local(entry.pw_name);
        record.password = local(entry.pw_passwd);
        record.uid = entry.pw_uid;
        record.gid = entry.pw_gid;
        record.gecos = local(entry.pw_gecos);
        record.home = local(entry.pw_dir);
        record.shell = local(entry.pw_shell);
        records.append(record);
    });
    std::fclose(file);
    return records;
}

QList<GroupRecord> BufferData::readGroups()
{
    QList<GroupRecord> records;
    FILE *file = std::fopen(QFile::encodeName(SystemRoot::path(groupPath)).constData(), "re");
    if (!file) {
        emit error(tr("File %1 can not be open").arg(groupPath));
        return records;
    }
    readEntries<group>(file, &fgetgrent_r, [&records](const group &entry) {
        GroupRecord record;
        record.name = local(entry.gr_name);
        record.password = local(entry.gr_passwd);
        record.gid = entry.gr_gid;
        // gr_mem is an array of pointers ended by a null pointer; a group without members leaves
        // the list empty.
        for (char **member = entry.gr_mem; member && *member; ++member)
            record.members.append(local(*member));
        records.append(record);
    });
    std::fclose(file);
    return records;
}

QStringList BufferData::readBlkid()
{
    const ProgramRunner::Result result = ProgramRunner(blkidProgram).run();
    if (!result.started) {
        emit error(tr("Process %1 can not started").arg(blkidProgram));
        return QStringList();
    }
    if (!result.finished) {
        emit error(tr("Process %1 can not finished").arg(blkidProgram));
        return QStringList();
    }
    // The lines are passed on unparsed. Output ending in a newline leaves an empty last item:
    // "a\nb\n" gives "a", "b" and "".
    return QString::fromLocal8Bit(result.standardOutput).split(QLatin1Char('\n'));
}
