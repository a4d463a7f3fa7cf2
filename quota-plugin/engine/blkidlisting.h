// The device listing printed by blkid, parsed into devices and their tags.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class BlkidListing
{
public:
    struct Device
    {
        QString path;
        QList<QPair<QString, QString>> tags;
    };

    BlkidListing() = default;
    explicit BlkidListing(const QStringList &lines);

    const QList<Device> &devices() const { return m_devices; }

    // The device path an fstab source names: a path by exact path, UUID=, LABEL=, PARTUUID= and
    // PARTLABEL= by exact tag name and value; empty when no device matches.
    QString resolve(const QString &source) const;

    static bool parseLine(const QString &line, Device *device);

private:
    QList<Device> m_devices;
};
