// One device's general quota settings: user quota at index USRQUOTA, group quota at GRPQUOTA.
#pragma once

#include "devicequotastate.h"

#include <QString>

struct DeviceInfo
{
    QString fileSystem;
    DeviceQuotaState state[2];
};
