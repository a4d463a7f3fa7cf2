// Unit names and the conversions between byte counts and display sizes.
#pragma once

#include "dimension.h"
#include "memorysize.h"

#include <QMap>
#include <QObject>
#include <QString>

class MemorySizeTransfer : public QObject
{
    Q_OBJECT
public:
    explicit MemorySizeTransfer(QObject *parent = nullptr);
    ~MemorySizeTransfer() override;

    quint64 toBytes(const MemorySize &size) const;
    MemorySize fromBytes(quint64 bytes) const;

    // Translated name of each unit, in ascending order.
    QMap<Dimension, QString> units;
};
