// A scripted stand-in for the kernel's quota call, installed as the QuotaCtl backend.
#include "quotactlfake.h"

#include <QMutexLocker>

#include <cerrno>
#include <cstring>

namespace {

// Answers quota calls from maps in memory instead of the kernel. QuotaCtl takes a plain function,
// so the static backend() reaches the object through this pointer, which the constructor sets and
// the destructor clears. Tests script formats, grace periods, quotas and failures with the
// setters; answer() decodes a call, applies those rules, updates the maps on a set and logs the
// result. One mutex guards the maps, the log and the counters, so calls may come from several
// threads.
QuotactlFake *activeFake = nullptr;

// Copies just the field groups whose flags are set in the source. With QIF_BLIMITS alone the two
// block limits change, while usage, inode limits and grace times keep their stored values.
void storeQuota(if_dqblk &target, const if_dqblk &source)
{
    const quint32 valid = source.dqb_valid;
    if (valid & QIF_BLIMITS) {
        target.dqb_bhardlimit = source.dqb_bhardlimit;
        target.dqb_bsoftlimit = source.dqb_bsoftlimit;
    }
    if (valid & QIF_SPACE)
        target.dqb_curspace = source.dqb_curspace;
    if (valid & QIF_ILIMITS) {
        target.dqb_ihardlimit = source.dqb_ihardlimit;
        target.dqb_isoftlimit = source.dqb_isoftlimit;
    }
    if (valid & QIF_INODES)
        target.dqb_curinodes = source.dqb_curinodes;
    if (valid & QIF_BTIME)
        target.dqb_btime = source.dqb_btime;
    if (valid & QIF_ITIME)
        target.dqb_itime = source.dqb_itime;
    // The stored record stays complete, so a later Q_GETQUOTA reports its fields as valid whatever
    // subset the last set named.
    target.dqb_valid = QIF_ALL;
}

// Same rule as storeQuota(): a set with IIF_BGRACE alone leaves the inode grace period and the
// flags untouched.
void storeInfo(if_dqinfo &target, const if_dqinfo &source)
{
    if (source.dqi_valid & IIF_BGRACE)
        target.dqi_bgrace = source.dqi_bgrace;
    if (source.dqi_valid & IIF_IGRACE)
        target.dqi_igrace = source.dqi_igrace;
    if (source.dqi_valid & IIF_FLAGS)
        target.dqi_flags = source.dqi_flags;
    target.dqi_valid = IIF_ALL;
}

if_dqblk emptyQuota()
{
    if_dqblk quota;
    std::memset(&quota, 0, sizeof quota);
    quota.dqb_valid = QIF_ALL;
    return quota;
}

} // namespace

QuotactlFake::QuotactlFake()
{
    // The pointer is set before the backend is installed, and the destructor undoes both in
    // reverse, so backend() does not run installed without an object behind it.
    activeFake = this;
    QuotaCtl::setBackend(&QuotactlFake::backend);
}

QuotactlFake::~QuotactlFake()
{
    QuotaCtl::setBackend(nullptr);
    activeFake = nullptr;
}

void QuotactlFake::setQuotaOn(const QString &device, int type, const if_dqinfo &info,
                              quint32 format)
{
    QMutexLocker locker(&m_mutex);
    m_formats.insert(Key(device.toUtf8(), type), format);
    m_infos.insert(Key(device.toUtf8(), type), info);
}

void QuotactlFake::setQuotaOff(const QString &device, int type)
{
    QMutexLocker locker(&m_mutex);
    // Only the format entry goes, since its presence is what marks quota as on. Grace periods and
    // quotas stay and can still be read with info() and quota().
    m_formats.remove(Key(device.toUtf8(), type));
}

void QuotactlFake::setQuota(const QString &device, int type, int id, const if_dqblk &quota)
{
    QMutexLocker locker(&m_mutex);
    m_quotas.insert(QuotaKey(device.toUtf8(), type, id), quota);
}

void QuotactlFake::setFailure(const QString &device, int type, int err, int command, int id)
{
    QMutexLocker locker(&m_mutex);
    m_failures.append(Failure{device.toUtf8(), type, err, command, id});
}

void QuotactlFake::clearFailures()
{
    QMutexLocker locker(&m_mutex);
    m_failures.clear();
}

void QuotactlFake::setScribbleOnFailure(bool scribble)
{
    QMutexLocker locker(&m_mutex);
    m_scribble = scribble;
}

if_dqblk QuotactlFake::quota(const QString &device, int type, int id) const
{
    QMutexLocker locker(&m_mutex);
    return m_quotas.value(QuotaKey(device.toUtf8(), type, id), emptyQuota());
}

if_dqinfo QuotactlFake::info(const QString &device, int type) const
{
    QMutexLocker locker(&m_mutex);
    return m_infos.value(Key(device.toUtf8(), type));
}

QList<QuotactlFake::Call> QuotactlFake::calls() const
{
    QMutexLocker locker(&m_mutex);
    return m_calls;
}

QList<QuotactlFake::Call> QuotactlFake::setCalls() const
{
    // Reads m_calls directly: calls() would lock m_mutex a second time, and a plain QMutex
    // deadlocks on that.
    QMutexLocker locker(&m_mutex);
    QList<Call> result;
    for (const Call &call : m_calls) {
        if (call.command == Q_SETINFO || call.command == Q_SETQUOTA)
            result.append(call);
    }
    return result;
}

int QuotactlFake::count(int command) const
{
    QMutexLocker locker(&m_mutex);
    return m_counts.value(command);
}

void QuotactlFake::clearCalls()
{
    QMutexLocker locker(&m_mutex);
    m_calls.clear();
    m_counts.clear();
}

void QuotactlFake::setCallLog(bool kept)
{
    QMutexLocker locker(&m_mutex);
    m_callLog = kept;
}

// The caller must hold m_mutex, as answer() does. Counting comes first and does not depend on the
// log being kept.
void QuotactlFake::record(const Call &call)
{
    ++m_counts[call.command];
    if (m_callLog)
        m_calls.append(call);
}

// Follows the convention of the system call: -1 with errno set on failure, also when no fake is
// active.
int QuotactlFake::backend(int commandWord, const char *special, int id, caddr_t address)
{
    if (!activeFake) {
        errno = ENOSYS;
        return -1;
    }
    return activeFake->answer(commandWord, special, id, address);
}

// The order of the checks decides which error wins: scripted failures first, then null pointers,
// then an unknown command or a type that is off. A call that passes them reads or changes the maps
// under the same lock.
int QuotactlFake::answer(int commandWord, const char *special, int id, caddr_t address)
{
    QMutexLocker locker(&m_mutex);
    Call call;
    call.commandWord = commandWord;
    // The command sits above the low byte, which holds the type. Q_GETQUOTA for type 1 arrives as
    // 0x80000701, a negative int; the unsigned shift gives 0x800007, where a signed one would drag
    // the sign bit along.
    call.command = int(quint32(commandWord) >> 8);
    call.type = commandWord & 0xff;
    call.device = special ? QByteArray(special) : QByteArray();
    call.id = id;
    const bool reads
        = call.command == Q_GETFMT || call.command == Q_GETINFO || call.command == Q_GETQUOTA;
    // The structure is copied before the failure checks, so the log shows what a rejected set
    // tried to write.
    if (call.command == Q_SETQUOTA && address)
        std::memcpy(&call.quota, address, sizeof call.quota);
    if (call.command == Q_SETINFO && address)
        std::memcpy(&call.info, address, sizeof call.info);

    // Overwrites the caller's buffer by the size that belongs to the command, so a quint32 for
    // Q_GETFMT is not overrun. The caller then sees if code uses a result after an error. errno is
    // set last so that logging cannot change it.
    const auto fail = [&](int err) {
        if (reads && address && m_scribble) {
            const size_t size = call.command == Q_GETFMT    ? sizeof(quint32)
                                : call.command == Q_GETINFO ? sizeof(if_dqinfo)
                                                            : sizeof(if_dqblk);
            std::memset(address, 0xa5, size);
        }
        call.error = err;
        record(call);
        errno = err;
        return -1;
    };

    // The first matching entry wins, so a broad failure added early hides a narrower one added
    // later for the same device and type.
    for (const Failure &failure : qAsConst(m_failures)) {
        if (failure.device == call.device && failure.type == call.type
            && (failure.command == 0 || failure.command == call.command)
            && (failure.id == -1 || failure.id == id))
            return fail(failure.err);
    }
    if (!special || !address)
        return fail(EFAULT);
    const Key key(call.device, call.type);
    const QuotaKey quotaKey(call.device, call.type, id);
    switch (call.command) {
    case Q_GETFMT:
    case Q_GETINFO:
    case Q_GETQUOTA:
    case Q_SETINFO:
    case Q_SETQUOTA:
        if (!m_formats.contains(key))
            return fail(ESRCH);
        break;
    default:
        return fail(EINVAL);
    }

    switch (call.command) {
    case Q_GETFMT:
        call.format = m_formats.value(key);
        std::memcpy(address, &call.format, sizeof call.format);
        break;
    case Q_GETINFO:
        call.info = m_infos.value(key);
        std::memcpy(address, &call.info, sizeof call.info);
        break;
    case Q_GETQUOTA:
        call.quota = m_quotas.value(quotaKey, emptyQuota());
        std::memcpy(address, &call.quota, sizeof call.quota);
        break;
    case Q_SETINFO:
        storeInfo(m_infos[key], call.info);
        break;
    case Q_SETQUOTA: {
        // An id without a record starts from the empty quota, so fields the set does not flag read
        // as zero afterwards.
        auto stored = m_quotas.find(quotaKey);
        if (stored == m_quotas.end())
            stored = m_quotas.insert(quotaKey, emptyQuota());
        storeQuota(*stored, call.quota);
        break;
    }
    }
    record(call);
    return 0;
}
