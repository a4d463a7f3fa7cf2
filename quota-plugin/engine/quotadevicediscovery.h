// Which devices take part in quota management, and their names, types, mount points and options.
#pragma once

#include "blkidlisting.h"
#include "mountrecord.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class BufferData;

// Answers from the cached fstab, mount table and blkid listing of one task, and keeps what it
// worked out until forget().
class QuotaDeviceDiscovery : public QObject
{
    Q_OBJECT
public:
    explicit QuotaDeviceDiscovery(BufferData &buffer, QObject *parent = nullptr);
    ~QuotaDeviceDiscovery() override;

    // The device an fstab source names in the listing, or the source itself.
    QString resolved(const QString &source);
    QStringList fstabDevices();
    QStringList devices();
    bool isQuotaDevice(const QString &device);
    QString fileSystemType(const QString &device);
    QString mountPoint(const QString &device);
    QStringList mountOptions(const QString &device, const QString &file);

    // Forgets what was worked out of the files; the blkid listing stays, since neither a
    // remount nor a rewrite changes the devices.
    void forget();

signals:
    void error(QString error);

private:
    const BlkidListing &listing();
    QList<MountRecord> records(const QString &file);

    BufferData &m_buffer;
    BlkidListing m_listing;
    bool m_listingLoaded = false;
    QHash<QString, QString> m_resolved;
    QHash<QString, QStringList> m_fstabOptions;
    QHash<QString, QStringList> m_mtabOptions;
    QHash<QString, QString> m_types;
    QHash<QString, QString> m_mountPoints;
};
