// Which devices take part in quota management, and their names, types, mount points and options.
#include "quotadevicediscovery.h"

#include "bufferdata.h"

#include <QCoreApplication>

namespace {

// Names from fstab and mtab are brought to device paths through the blkid listing, so that an
// entry written as UUID= can be matched with a mounted device. A quota device is one that fstab
// lists and mtab shows mounted as ext2, ext3 or ext4. The tables come from the shared BufferData,
// and the answers for each device are cached here until forget(), which keeps the parsed listing
// and the resolved names.
const QString fstabPath = QStringLiteral("/etc/fstab");
const QString mtabPath = QStringLiteral("/etc/mtab");

bool isQuotaFileSystem(const QString &type)
{
    return type == QLatin1String("ext2") || type == QLatin1String("ext3")
           || type == QLatin1String("ext4");
}

} // namespace

QuotaDeviceDiscovery::QuotaDeviceDiscovery(BufferData &buffer, QObject *parent)
    : QObject(parent)
    , m_buffer(buffer)
{}

QuotaDeviceDiscovery::~QuotaDeviceDiscovery() = default;

const BlkidListing &QuotaDeviceDiscovery::listing()
{
    if (!m_listingLoaded) {
        m_listing = BlkidListing(m_buffer.blkid());
        m_listingLoaded = true;
    }
    return m_listing;
}

// A source that blkid does not know, such as "tmpfs", stands for itself, so the result is empty
// only for an empty source. Both outcomes are cached.
QString QuotaDeviceDiscovery::resolved(const QString &source)
{
    auto it = m_resolved.constFind(source);
    if (it != m_resolved.constEnd())
        return it.value();
    QString device = listing().resolve(source);
    if (device.isEmpty())
        device = source;
    m_resolved.insert(source, device);
    return device;
}

QList<MountRecord> QuotaDeviceDiscovery::records(const QString &file)
{
    // Any name other than the fstab path means mtab here; mountOptions() rejects unknown names
    // before it asks.
    return file == fstabPath ? m_buffer.fstab() : m_buffer.mtab();
}

void QuotaDeviceDiscovery::forget()
{
    m_fstabOptions.clear();
    m_mtabOptions.clear();
    m_types.clear();
    m_mountPoints.clear();
}

// Keeps the order of fstab, with one item per entry even when two entries name the same device.
QStringList QuotaDeviceDiscovery::fstabDevices()
{
    QStringList result;
    const QList<MountRecord> fstab = m_buffer.fstab();
    for (const MountRecord &record : fstab)
        result.append(resolved(record.fsName));
    return result;
}

QStringList QuotaDeviceDiscovery::devices()
{
    QStringList result;
    const QStringList candidates = fstabDevices();
    for (const QString &device : candidates) {
        // The type comes from mtab, not from fstab, so a device that is not mounted has an empty
        // type and drops out.
        if (isQuotaFileSystem(fileSystemType(device)))
            result.append(device);
    }
    return result;
}

bool QuotaDeviceDiscovery::isQuotaDevice(const QString &device)
{
    // An empty name is refused before any table is read.
    return !device.isEmpty() && devices().contains(device);
}

QString QuotaDeviceDiscovery::fileSystemType(const QString &device)
{
    auto it = m_types.constFind(device);
    if (it != m_types.constEnd())
        return it.value();
    QString type;
    const QList<MountRecord> mtab = m_buffer.mtab();
    for (const MountRecord &record : mtab) {
        if (resolved(record.fsName) == device) {
            type = record.type;
            break;
        }
    }
    // An empty type is stored too, so a device missing from mtab is not searched for again until
    // forget().
    m_types.insert(device, type);
    return type;
}

// The messages keep the translation context of the manager, whose texts they are.
QString QuotaDeviceDiscovery::mountPoint(const QString &device)
{
    auto it = m_mountPoints.constFind(device);
    if (it == m_mountPoints.constEnd()) {
        QString point;
        const QList<MountRecord> mtab = m_buffer.mtab();
        for (const MountRecord &record : mtab) {
            if (record.fsName == device) {
                point = record.dir;
                break;
            }
        }
        it = m_mountPoints.insert(device, point);
    }
    // Placed after the cache lookup, so the message goes out on every call for a device without a
    // mount point, not just on the first.
    if (it.value().isEmpty())
        emit error(
            QCoreApplication::translate("QuotaManager", "Device %1 not mounted").arg(device));
    return it.value();
}

QStringList QuotaDeviceDiscovery::mountOptions(const QString &device, const QString &file)
{
    if (file != fstabPath && file != mtabPath) {
        emit error(QCoreApplication::translate("QuotaManager", "Unknow file name %1").arg(file));
        return QStringList();
    }
    // One cache per table, since the options configured in fstab can differ from those in force in
    // mtab.
    QHash<QString, QStringList> &cache = file == fstabPath ? m_fstabOptions : m_mtabOptions;
    auto it = cache.constFind(device);
    if (it != cache.constEnd())
        return it.value();
    QStringList options;
    const QList<MountRecord> table = records(file);
    for (const MountRecord &record : table) {
        if (resolved(record.fsName) == device) {
            // "rw,usrquota" gives two items. The first matching entry wins, and a device with no
            // entry gets an empty list.
            options = record.options.split(QLatin1Char(','));
            break;
        }
    }
    cache.insert(device, options);
    return options;
}
