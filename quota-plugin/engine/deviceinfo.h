// One device's general quota settings: user quota at index 0, group quota at index 1.
#pragma once

#include "devicequotastate.h"

#include <QString>

struct DeviceInfo
{
    QString fileSystem;
    DeviceQuotaState state[2];
};
