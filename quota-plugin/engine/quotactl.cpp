// The engine's door to the kernel's disk quota interface.
#include "quotactl.h"

#include <ovk/systemroot.h>

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// Every quota operation goes through call(), which joins command and quota type, runs the current
// backend and turns a failure into the two error signals. The backend is one process-wide function
// pointer, by default this function, which reaches the kernel only under the default system root.
// Callers see failure as false from the setters, -1 from getFormat() and a zeroed structure from
// getInfo() and getQuota().
int defaultBackend(int command, const char *special, int id, caddr_t address)
{
    // A sample system tree must never reach the kernel.
    if (!SystemRoot::isDefault()) {
        // Follows the convention of the C function: call() takes the reason from errno after a
        // nonzero result, so a replacement backend has to set it too.
        errno = ENOSYS;
        return -1;
    }
    return ::quotactl(command, special, id, address);
}

// Atomic, so replacing the backend while another thread is making a call is not a data race.
std::atomic<QuotaCtl::QuotactlFunction> backend{&defaultBackend};

} // namespace

QuotaCtl::QuotaCtl(QObject *parent)
    : QObject(parent)
{}

QuotaCtl::~QuotaCtl() = default;

void QuotaCtl::setBackend(QuotactlFunction function)
{
    backend.store(function ? function : &defaultBackend);
}

int QuotaCtl::call(int command, const QString &device, int id, const int &type, caddr_t address)
{
    // The null test covers a first call with an empty device name, which would otherwise equal the
    // initial m_device and skip the conversion.
    if (m_special.isNull() || device != m_device) {
        m_device = device;
        m_special = device.toUtf8();
    }
    // Keeps a value left by some earlier call from being reported if the backend fails without
    // setting errno.
    errno = 0;
    if (backend.load()(QCMD(command, type), m_special.constData(), id, address) == 0)
        return 0;
    // Saved before the signals go out, because connected slots may change errno.
    const int err = errno;
    emitError(err);
    return -1;
}

bool QuotaCtl::setInfo(const QString &device, if_dqinfo &info, const int &type)
{
    // The id is 0 because this command concerns the whole file system, not one account. The kernel
    // applies only the fields marked in dqi_valid.
    return call(Q_SETINFO, device, 0, type, reinterpret_cast<caddr_t>(&info)) == 0;
}

// The id is a user or group number depending on type. The kernel applies only the limits marked in
// dqb_valid, so the caller must set it.
bool QuotaCtl::setQuota(const QString &device, int id, if_dqblk &quota, const int &type)
{
    return call(Q_SETQUOTA, device, id, type, reinterpret_cast<caddr_t>(&quota)) == 0;
}

int QuotaCtl::getFormat(const QString &device, const int &type)
{
    quint32 format = 0;
    if (call(Q_GETFMT, device, 0, type, reinterpret_cast<caddr_t>(&format)) != 0)
        return -1;
    return int(format);
}

// After a failed read the structure is zeroed, so no stale or partial data can be shown or
// applied again.
if_dqinfo QuotaCtl::getInfo(const QString &device, const int &type)
{
    if_dqinfo info;
    // Cleared before the call as well, so fields the backend does not fill read as zero.
    std::memset(&info, 0, sizeof info);
    if (call(Q_GETINFO, device, 0, type, reinterpret_cast<caddr_t>(&info)) != 0)
        std::memset(&info, 0, sizeof info);
    return info;
}

if_dqblk QuotaCtl::getQuota(const QString &device, int id, const int &type)
{
    if_dqblk quota;
    std::memset(&quota, 0, sizeof quota);
    if (call(Q_GETQUOTA, device, id, type, reinterpret_cast<caddr_t>(&quota)) != 0)
        std::memset(&quota, 0, sizeof quota);
    return quota;
}

// Sends the number first and the text second; a slot connected to both overloads runs twice for
// one failure.
void QuotaCtl::emitError(int err)
{
    emit error(err);
    emit error(errorString(err));
}

QString QuotaCtl::errorString(int err)
{
    switch (err) {
    case EPERM:
        return tr("The caller does not have the necessary rights (CAP_SYS_ADMIN) to perform the "
                  "specified operation");
    case ENOENT:
        return tr("File specified in special or addr not exist");
    case ESRCH:
        return tr("No disk map was found for the specified user. Quota turned off in file system");
    case EACCES:
        return tr("Quota file specified in addr exist but is not a perpetual file or quota file "
                  "specified in addr exist but is not on the file system of the specified in "
                  "special");
    case EFAULT:
        return tr("Wrong value addr or special");
    case ENOTBLK:
        return tr("Value special does not indicate on block device");
    case EBUSY:
        return tr("Attemp to execut Q_QUOTAON but another start is already in progress Q_QUOTAON");
    case EINVAL:
        return tr("Wrong value cmd or type");
    // Also the answer of the default backend under a system root other than the default.
    case ENOSYS:
        return tr("Core assembled with parameter turned off CONFIG_QUOTA");
    default:
        return tr("Unknown error while executing quotactl");
    }
}
