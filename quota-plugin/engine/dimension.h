// The display units of a size, in ascending order; each step is a factor of 1024.
#pragma once

#include <QMetaType>

enum Dimension : int { ByteUnit = 0, KilobyteUnit = 1, MegabyteUnit = 2, GigabyteUnit = 3 };

Q_DECLARE_METATYPE(Dimension)
