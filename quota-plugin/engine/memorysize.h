// A byte count with the unit that shows it and its display text.
#pragma once

#include "dimension.h"

#include <QString>

struct MemorySize
{
    quint64 bytes = 0;
    double value = 0.0;
    Dimension unit = ByteUnit;
    QString unitName;
    QString text;
};
