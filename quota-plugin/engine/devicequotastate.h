// The switch state and grace periods of one quota type on one device.
#pragma once

#include "gracetime.h"

#include <QString>

struct DeviceQuotaState
{
    QString device;
    bool inMtab = false;
    bool inFstab = false;
    bool quotaOn = false;
    bool filesExist = false;
    GraceTime blockGrace;
    GraceTime inodeGrace;
};
