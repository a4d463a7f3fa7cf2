// Unit names and the conversions between byte counts and display sizes.
#include "memorysizetransfer.h"

#include <cmath>
#include <limits>

MemorySizeTransfer::MemorySizeTransfer(QObject *parent)
    : QObject(parent)
{
    units.insert(ByteUnit, tr("Bytes"));
    units.insert(KilobyteUnit, tr("Kb"));
    units.insert(MegabyteUnit, tr("Mb"));
    units.insert(GigabyteUnit, tr("Gb"));
}

MemorySizeTransfer::~MemorySizeTransfer() = default;

// Sizes no editor produces are clamped: negative or NaN gives 0, 2^64 bytes or more the
// largest count. The conversion from double goes straight to an unsigned type, so results
// from 2^63 up keep their value.
quint64 MemorySizeTransfer::toBytes(const MemorySize &size) const
{
    double result = 0.0;
    switch (size.unit) {
    case ByteUnit:
        result = size.value;
        break;
    case KilobyteUnit:
        result = size.value * 1024;
        break;
    case MegabyteUnit:
        result = size.value * 1024 * 1024;
        break;
    case GigabyteUnit:
        result = size.value * 1024 * 1024 * 1024;
        break;
    default:
        return 0;
    }
    if (std::isnan(result) || result <= 0.0)
        return 0;
    // 2^64 exactly as a double.
    constexpr double limit = 18446744073709551616.0;
    if (result >= limit)
        return std::numeric_limits<quint64>::max();
    return static_cast<quint64>(result);
}

MemorySize MemorySizeTransfer::fromBytes(quint64 bytes) const
{
    MemorySize size;
    size.bytes = bytes;
    size.value = static_cast<double>(bytes);
    auto unit = units.constBegin();
    if (unit == units.constEnd())
        return size;
    size.unit = unit.key();
    size.unitName = unit.value();
    while (size.value >= 1024.0 && std::next(unit) != units.constEnd()) {
        ++unit;
        size.value *= 0.0009765625;
        size.unit = unit.key();
        size.unitName = unit.value();
    }
    if (size.value != 0.0)
        size.text = QString::number(size.value, 'g', 4) + QLatin1Char(' ') + size.unitName;
    return size;
}
