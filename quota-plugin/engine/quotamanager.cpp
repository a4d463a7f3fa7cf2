// The quota engine's working object: devices (through its discovery), limits, switching, fstab.
#include "quotamanager.h"

#include "abstractelementdata.h"
#include "blkidlisting.h"
#include "fstabeditor.h"
#include "generaldata.h"
#include "groupdata.h"
#include "memorysizetransfer.h"
#include "quotactl.h"
#include "userdata.h"

#include <ovk/atomicfilewriter.h>
#include <ovk/systemroot.h>
#include <programrunner.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

const QString fstabPath = QStringLiteral("/etc/fstab");
const QString mtabPath = QStringLiteral("/etc/mtab");
const QString newFileSuffix = QStringLiteral(".new");

QDateTime fromKernelTime(quint64 seconds)
{
    // The kernel stores 0 when no deadline runs. It becomes an invalid QDateTime, which
    // updateQuota recognises and does not write back.
    if (seconds == 0)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), Qt::UTC).toLocalTime();
}

// Limits are whole 1024-byte blocks; a limit that is not zero never becomes "no limit".
quint64 toBlocks(quint64 bytes)
{
    // The shift drops the remainder: 1536 bytes give 1 block. 500 bytes would give 0, which the
    // kernel reads as unlimited, so they are raised to 1, while 0 bytes stay 0.
    const quint64 blocks = bytes >> 10;
    return (bytes > 0 && blocks == 0) ? 1 : blocks;
}

// Quota is on when the kernel knows the device's format; ESRCH alone means it is off, any
// other failure is told in message.
bool probeQuotaFormat(const QString &device, int type, QString *message)
{
    QuotaCtl ctl;
    QList<int> codes;
    QStringList texts;
    QObject::connect(
        &ctl, QOverload<int>::of(&QuotaCtl::error), &ctl,
        [&codes](int code) { codes.append(code); }, Qt::DirectConnection);
    QObject::connect(
        &ctl, QOverload<QString>::of(&QuotaCtl::error), &ctl,
        [&texts](const QString &text) { texts.append(text); }, Qt::DirectConnection);
    ctl.getFormat(device, type);
    if (codes.size() == 1 && codes.first() == ESRCH)
        return false;
    if (!texts.isEmpty()) {
        *message = texts.join(QLatin1Char(' '));
        return false;
    }
    return true;
}

} // namespace

QuotaManager::QuotaManager(QObject *parent)
    : QObject(parent)
{
    connect(&m_buffer, &BufferData::error, this, &QuotaManager::error);
    connect(&m_discovery, &QuotaDeviceDiscovery::error, this, &QuotaManager::error);
    connect(&m_readCtl, QOverload<QString>::of(&QuotaCtl::error), this, &QuotaManager::error,
            Qt::DirectConnection);
}

QuotaManager::~QuotaManager() = default;

QString QuotaManager::quotaOption(int type)
{
    return type == USRQUOTA ? QStringLiteral("usrquota") : QStringLiteral("grpquota");
}

QString QuotaManager::quotaFileName(int type)
{
    return type == USRQUOTA ? QStringLiteral("aquota.user") : QStringLiteral("aquota.group");
}

// Devices ---------------------------------------------------------------------------------

QString QuotaManager::resolveDevice(const QString &source, const QStringList &lines) const
{
    return BlkidListing(lines).resolve(source);
}

QString QuotaManager::resolved(const QString &source)
{
    return m_discovery.resolved(source);
}

void QuotaManager::forgetFiles()
{
    m_buffer.clear();
    forgetProbes();
    // The cleared cache runs blkid again only when asked; the parsed listing is kept.
    m_discovery.forget();
    m_uids.clear();
    m_gids.clear();
    m_uidsLoaded = false;
    m_gidsLoaded = false;
}

QStringList QuotaManager::fstabDevices()
{
    return m_discovery.fstabDevices();
}

QStringList QuotaManager::devices()
{
    return m_discovery.devices();
}

bool QuotaManager::isQuotaDevice(const QString &device)
{
    return m_discovery.isQuotaDevice(device);
}

QString QuotaManager::fileSystemType(const QString &device)
{
    return m_discovery.fileSystemType(device);
}

QString QuotaManager::mountPoint(const QString &device)
{
    return m_discovery.mountPoint(device);
}

QStringList QuotaManager::mountOptions(const QString &device, const QString &file)
{
    return m_discovery.mountOptions(device, file);
}

bool QuotaManager::hasQuotaOption(const QString &device, int type, const QString &file)
{
    // List items are compared whole, so "usrquota" is not found in an option such as
    // "usrjquota=aquota.user".
    return mountOptions(device, file).contains(quotaOption(type));
}

bool QuotaManager::isMountedWithQuota(const QString &device, int type)
{
    return hasQuotaOption(device, type, mtabPath);
}

QString QuotaManager::quotaFilePath(const QString &device, int type)
{
    QString point = mountPoint(device);
    // An unmounted device has no quota file; the root file system's is not its.
    if (point.isEmpty())
        return QString();
    if (point.endsWith(QLatin1Char('/')))
        point.chop(1);
    return QStringLiteral("%1/%2").arg(point, quotaFileName(type));
}

bool QuotaManager::quotaFileExists(const QString &device, int type)
{
    const QString file = quotaFilePath(device, type);
    return !file.isEmpty() && QFileInfo::exists(SystemRoot::path(file));
}

QuotaManager::DeviceProbe &QuotaManager::probe(const QString &device, int type)
{
    const QPair<QString, int> key(device, type);
    auto it = m_probes.find(key);
    if (it == m_probes.end()) {
        // The same queries, in the same order, as a record of the device has always made; of
        // their messages only an unmounted device's comes again for each record.
        DeviceProbe fresh;
        DeviceQuota &shared = fresh.shared;
        shared.device = device;
        shared.fileSystem = fileSystemType(device);
        shared.inMtab = isMountedWithQuota(device, type);
        const QString file = quotaFilePath(device, type);
        fresh.mounted = !file.isEmpty();
        shared.filesExist = fresh.mounted && QFileInfo::exists(SystemRoot::path(file));
        shared.quotaIncluded = hasQuotaOption(device, type, mtabPath);
        fresh.quotaOn = probeQuotaFormat(device, type, &fresh.probeMessage);
        shared.deviceQuotaOn = fresh.quotaOn;
        it = m_probes.insert(key, fresh);
    } else if (!it->mounted) {
        m_discovery.mountPoint(device);
    }
    return it.value();
}

void QuotaManager::forgetProbes()
{
    m_probes.clear();
}

bool QuotaManager::isQuotaOn(const QString &device, int type)
{
    QString message;
    const bool on = probeQuotaFormat(device, type, &message);
    if (!message.isEmpty())
        emit error(message);
    return on;
}

int QuotaManager::uid(const QString &name)
{
    if (!m_uidsLoaded) {
        const QList<PasswdRecord> users = m_buffer.users();
        for (const PasswdRecord &record : users) {
            // The first entry wins when a name occurs twice, as in a lookup that reads passwd from
            // the top.
            if (!m_uids.contains(record.name))
                m_uids.insert(record.name, static_cast<int>(record.uid));
        }
        m_uidsLoaded = true;
    }
    // An unknown name gives -1, and so does every name when passwd yielded no entries.
    return m_uids.value(name, -1);
}

int QuotaManager::gid(const QString &name)
{
    if (!m_gidsLoaded) {
        const QList<GroupRecord> groups = m_buffer.groups();
        for (const GroupRecord &record : groups) {
            // The first entry of a repeated group name is kept, the same rule as for users.
            if (!m_gids.contains(record.name))
                m_gids.insert(record.name, static_cast<int>(record.gid));
        }
        m_gidsLoaded = true;
    }
    return m_gids.value(name, -1);
}

QStringList QuotaManager::userNames()
{
    QStringList names;
    const QList<PasswdRecord> users = m_buffer.users();
    names.reserve(users.size());
    // File order and repeated names are kept, so readAllUsers returns one record per passwd entry,
    // though uid gives repeated names the same id.
    for (const PasswdRecord &record : users)
        names.append(record.name);
    return names;
}

QStringList QuotaManager::groupNames()
{
    QStringList names;
    const QList<GroupRecord> groups = m_buffer.groups();
    names.reserve(groups.size());
    for (const GroupRecord &record : groups)
        names.append(record.name);
    return names;
}

// Limits ----------------------------------------------------------------------------------

DeviceQuota QuotaManager::readQuota(const QString &device, int id, int type)
{
    DeviceProbe &deviceProbe = probe(device, type);
    if (!deviceProbe.probeMessage.isEmpty())
        emit error(deviceProbe.probeMessage);
    if (!deviceProbe.quotaOn)
        return deviceProbe.shared;

    const if_dqblk block = m_readCtl.getQuota(device, id, type);
    if (!deviceProbe.infoRead) {
        QuotaCtl infoCtl;
        connect(
            &infoCtl, QOverload<QString>::of(&QuotaCtl::error), &infoCtl,
            [&deviceProbe](const QString &text) { deviceProbe.infoMessages.append(text); },
            Qt::DirectConnection);
        const if_dqinfo info = infoCtl.getInfo(device, type);
        deviceProbe.infoRead = true;
        deviceProbe.shared.blockGrace
            = GraceTime::fromSeconds(static_cast<quint32>(info.dqi_bgrace));
        deviceProbe.shared.inodeGrace
            = GraceTime::fromSeconds(static_cast<quint32>(info.dqi_igrace));
    }
    for (const QString &message : qAsConst(deviceProbe.infoMessages))
        emit error(message);

    DeviceQuota quota = deviceProbe.shared;
    quota.usedBlocks = m_transfer.fromBytes(block.dqb_curspace);
    quota.hardBlocks = m_transfer.fromBytes(static_cast<quint64>(block.dqb_bhardlimit) << 10);
    quota.softBlocks = m_transfer.fromBytes(static_cast<quint64>(block.dqb_bsoftlimit) << 10);
    quota.blocksDeadline = fromKernelTime(block.dqb_btime);
    quota.usedInodes = block.dqb_curinodes;
    quota.hardInodes = block.dqb_ihardlimit;
    quota.softInodes = block.dqb_isoftlimit;
    quota.inodesDeadline = fromKernelTime(block.dqb_itime);
    quota.quotaOn = block.dqb_bhardlimit != 0 || block.dqb_bsoftlimit != 0 || quota.hardInodes != 0
                    || quota.softInodes != 0;
    return quota;
}

// Shared by users and groups: Record needs name, id and devices, and type must match the kind of
// id. The record is allocated here and belongs to the caller.
template<typename Record>
Record *QuotaManager::readAccount(const QString &name, int id, int type,
                                  const QStringList &deviceList)
{
    auto *record = new Record;
    record->name = name;
    record->id = id;
    for (const QString &device : deviceList)
        record->devices.insert(device, readQuota(device, id, type));
    return record;
}

UserData *QuotaManager::readUserData(const QString &name)
{
    const int id = uid(name);
    return readAccount<UserData>(name, id, USRQUOTA, devices());
}

GroupData *QuotaManager::readGroupData(const QString &name)
{
    const int id = gid(name);
    return readAccount<GroupData>(name, id, GRPQUOTA, devices());
}

QList<AbstractElementData *> QuotaManager::readAllUsers()
{
    QList<AbstractElementData *> result;
    const QStringList deviceList = devices();
    const QStringList names = userNames();
    result.reserve(names.size());
    for (const QString &name : names)
        result.append(readAccount<UserData>(name, uid(name), USRQUOTA, deviceList));
    return result;
}

QList<AbstractElementData *> QuotaManager::readAllGroups()
{
    QList<AbstractElementData *> result;
    const QStringList deviceList = devices();
    const QStringList names = groupNames();
    result.reserve(names.size());
    for (const QString &name : names)
        result.append(readAccount<GroupData>(name, gid(name), GRPQUOTA, deviceList));
    return result;
}

void QuotaManager::updateUserData(const UserData &data)
{
    updateQuota(data, USRQUOTA);
}

void QuotaManager::updateGroupData(const GroupData &data)
{
    updateQuota(data, GRPQUOTA);
}

void QuotaManager::updateQuota(const AbstractElementData &data, int type)
{
    QuotaCtl ctl;
    connect(&ctl, QOverload<QString>::of(&QuotaCtl::error), this, &QuotaManager::error,
            Qt::DirectConnection);
    // A failure on one device is reported and skips that device, and the loop goes on with the
    // others. There is no result, so the error signal is the one sign of it.
    for (const DeviceQuota &quota : data.devices) {
        const QString &device = quota.device;
        if (!isQuotaDevice(device)) {
            emit error(tr("Device %1 is not a quota device").arg(device));
            continue;
        }
        if (!quotaFileExists(device, type)) {
            // The remount lets a quota option already in fstab take effect, since fstab itself is
            // not edited here. It also drops the caches, so the next check sees the new mount
            // table.
            remount(device);
            if (!isMountedWithQuota(device, type)) {
                emit error(
                    tr("Device %1 is not mounted with option %2").arg(device, quotaOption(type)));
                continue;
            }
            if (!createQuotaFiles(device, type))
                continue;
            // Looks for the file itself instead of inferring it from the exit code of quotacheck.
            if (!quotaFileExists(device, type)) {
                emit error(
                    tr("Quota file %1 not found on device %2").arg(quotaFileName(type), device));
                continue;
            }
        }
        // Limits can be set just while quota is on, so quotaon runs first, without asking whether
        // it is needed.
        if (!quotaOnOff(device, type, true))
            continue;

        MemorySizeTransfer transfer;
        if_dqblk block = {};
        block.dqb_bhardlimit = toBlocks(transfer.toBytes(quota.hardBlocks));
        block.dqb_bsoftlimit = toBlocks(transfer.toBytes(quota.softBlocks));
        block.dqb_ihardlimit = quota.hardInodes;
        block.dqb_isoftlimit = quota.softInodes;
        // The kernel changes the flagged groups of fields and leaves the usage counters alone.
        // Both limits of a group are written together, so a zero in data removes that limit.
        block.dqb_valid = QIF_BLIMITS | QIF_ILIMITS;
        // Without a valid deadline the time flag stays off, so the kernel keeps its own value
        // instead of receiving a zero.
        if (quota.blocksDeadline.isValid()) {
            block.dqb_btime = static_cast<quint64>(quota.blocksDeadline.toSecsSinceEpoch());
            block.dqb_valid |= QIF_BTIME;
        }
        if (quota.inodesDeadline.isValid()) {
            block.dqb_itime = static_cast<quint64>(quota.inodesDeadline.toSecsSinceEpoch());
            block.dqb_valid |= QIF_ITIME;
        }
        ctl.setQuota(device, data.id, block, type);
    }
}

// Switching -------------------------------------------------------------------------------

bool QuotaManager::remount(const QString &device)
{
    ProgramRunner runner(QStringLiteral("mount"),
                         {device, QStringLiteral("-o"), QStringLiteral("remount")});
    // A remount waits for the file system to settle, which has no bound worth guessing.
    runner.setWait(ProgramRunner::noWaitLimit);
    const bool ok = runner.run().succeeded();
    // The mount table changes with a remount; fstab may have been rewritten before it.
    forgetFiles();
    return ok;
}

bool QuotaManager::quotaOnOff(const QString &device, int type, bool on)
{
    const QString program = on ? QStringLiteral("quotaon") : QStringLiteral("quotaoff");
    const QStringList arguments{type == USRQUOTA ? QStringLiteral("-u") : QStringLiteral("-g"),
                                device};
    forgetProbes();
    const ProgramRunner::Result result = ProgramRunner(program, arguments).run();
    if (!result.started) {
        emit error(tr("Process %1 can not started").arg(program));
        return false;
    }
    if (!result.finished) {
        emit error(tr("Process %1 can not finished").arg(program));
        return false;
    }
    const QString errorOutput = QString::fromLocal8Bit(result.standardError);
    if (errorOutput.isEmpty() || errorOutput.contains(QLatin1String(": using")))
        return true;
    emit error(tr("Process %1 %2 return error %3")
                   .arg(program, arguments.join(QLatin1Char(' ')), errorOutput));
    return false;
}

bool QuotaManager::createQuotaFiles(const QString &device, int type)
{
    QString option;
    if (type == USRQUOTA)
        option = QStringLiteral("-um");
    else if (type == GRPQUOTA)
        option = QStringLiteral("-gm");
    else {
        emit error(tr("Unknown type option for createQuotaFiles"));
        return false;
    }
    const QString program = QStringLiteral("quotacheck");
    const QStringList arguments{option, device};
    forgetProbes();
    ProgramRunner runner(program, arguments);
    // quotacheck scans the whole file system, which takes as long as the file system is big.
    runner.setFinishWait(ProgramRunner::noWaitLimit);
    const ProgramRunner::Result result = runner.run();
    if (!result.started) {
        emit error(
            tr("Process %1 %2 can not started").arg(program, arguments.join(QLatin1Char(' '))));
        return false;
    }
    if (!result.finished) {
        emit error(tr("Process %1 can not finished").arg(program));
        return false;
    }
    if (!result.succeeded()) {
        QString reason = QString::fromLocal8Bit(result.standardError).trimmed();
        if (reason.isEmpty())
            reason = QString::number(result.exitCode);
        emit error(tr("Process %1 %2 return error %3")
                       .arg(program, arguments.join(QLatin1Char(' ')), reason));
        return false;
    }
    return true;
}

bool QuotaManager::writeFstab(const QString &device, const QString &option, bool add)
{
    QFile file(SystemRoot::path(fstabPath));
    if (!file.open(QIODevice::ReadOnly)) {
        emit error(tr("File %1 can not be open").arg(fstabPath));
        return false;
    }
    const QByteArray content = file.readAll();
    const bool readOk = file.error() == QFileDevice::NoError;
    file.close();
    if (!readOk) {
        emit error(tr("File %1 can not be open").arg(fstabPath));
        return false;
    }

    int targets = 0;
    const QByteArray edited = FstabEditor::editOption(
        content, [&](const QString &source) { return resolved(source) == device; },
        option.toLatin1(), add, &targets);
    if (targets == 0) {
        emit error(tr("Device %1 has no entry in %2").arg(device, fstabPath));
        return false;
    }
    if (edited == content)
        return true;

    // The new file takes the old one's mode and owner and is synced before it is renamed over
    // fstab; it is removed on failure. The reason has no room in either message.
    const QString newPath = fstabPath + newFileSuffix;
    AtomicFileWriter::Step failedStep = AtomicFileWriter::Step::None;
    if (!AtomicFileWriter::write(SystemRoot::path(fstabPath), edited, nullptr, 0644,
                                 SystemRoot::path(newPath), &failedStep)) {
        if (failedStep == AtomicFileWriter::Step::TemporaryFile)
            emit error(tr("File %1 can not be created").arg(newPath));
        else
            emit error(tr("Can not rename %1 to %2").arg(newPath, fstabPath));
        return false;
    }
    return true;
}

bool QuotaManager::setFstabQuotaOption(const QString &device, int type, bool add)
{
    return writeFstab(device, quotaOption(type), add);
}

DeviceQuotaState QuotaManager::deviceQuotaState(const QString &device, int type)
{
    DeviceQuotaState state;
    state.device = device;
    state.inFstab = hasQuotaOption(device, type, fstabPath);
    state.inMtab = hasQuotaOption(device, type, mtabPath);
    state.quotaOn = isQuotaOn(device, type);
    state.filesExist = quotaFileExists(device, type);
    // The kernel has no grace periods to give while quota is off, so they stay zero with an empty
    // text and no error is raised.
    if (state.quotaOn) {
        QuotaCtl ctl;
        connect(&ctl, QOverload<QString>::of(&QuotaCtl::error), this, &QuotaManager::error,
                Qt::DirectConnection);
        const if_dqinfo info = ctl.getInfo(device, type);
        state.blockGrace = GraceTime::fromSeconds(static_cast<quint32>(info.dqi_bgrace));
        state.inodeGrace = GraceTime::fromSeconds(static_cast<quint32>(info.dqi_igrace));
    }
    return state;
}

GeneralData *QuotaManager::readGeneralData()
{
    auto *data = new GeneralData;
    const QStringList deviceList = devices();
    for (const QString &device : deviceList) {
        DeviceInfo info;
        info.state[USRQUOTA] = deviceQuotaState(device, USRQUOTA);
        info.state[GRPQUOTA] = deviceQuotaState(device, GRPQUOTA);
        info.fileSystem = fileSystemType(device);
        data->devices.insert(device, info);
    }
    return data;
}

bool QuotaManager::setGraceTimes(const DeviceQuotaState &state, int type)
{
    QuotaCtl ctl;
    connect(&ctl, QOverload<QString>::of(&QuotaCtl::error), this, &QuotaManager::error,
            Qt::DirectConnection);
    if_dqinfo info = {};
    info.dqi_bgrace = static_cast<quint64>(state.blockGrace.toSeconds());
    info.dqi_igrace = static_cast<quint64>(state.inodeGrace.toSeconds());
    info.dqi_flags = 0;
    info.dqi_valid = IIF_BGRACE | IIF_IGRACE | IIF_FLAGS;
    forgetProbes();
    return ctl.setInfo(state.device, info, type);
}

bool QuotaManager::applyDeviceQuotaState(const DeviceQuotaState &state, int type)
{
    const QString &device = state.device;
    if (!isQuotaDevice(device)) {
        emit error(tr("Device %1 is not a quota device").arg(device));
        return false;
    }
    if (!state.quotaOn) {
        bool ok = true;
        if (isQuotaOn(device, type))
            ok = quotaOnOff(device, type, false);
        // The fstab edit stands first in the expression, so the option is removed even when
        // quotaoff failed; the result is still false then.
        return setFstabQuotaOption(device, type, false) && ok;
    }

    // The remount must see the new fstab, and the checks after it the new mount table.
    if (!setFstabQuotaOption(device, type, true))
        return false;
    remount(device);
    // Judges the remount by its effect: if the option is missing from the mount table, quotacheck
    // and quotaon are not tried.
    if (!isMountedWithQuota(device, type)) {
        emit error(tr("Device %1 is not mounted with option %2").arg(device, quotaOption(type)));
        return false;
    }
    if (!quotaFileExists(device, type)) {
        if (!createQuotaFiles(device, type))
            return false;
        if (!quotaFileExists(device, type)) {
            emit error(tr("Quota file %1 not found on device %2").arg(quotaFileName(type), device));
            return false;
        }
    }
    if (isQuotaOn(device, type))
        return setGraceTimes(state, type);
    return quotaOnOff(device, type, true);
}

void QuotaManager::updateGeneralData(const GeneralData &data)
{
    for (const DeviceInfo &info : data.devices) {
        applyDeviceQuotaState(info.state[USRQUOTA], USRQUOTA);
        forgetFiles();
        applyDeviceQuotaState(info.state[GRPQUOTA], GRPQUOTA);
    }
}
