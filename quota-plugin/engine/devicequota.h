// One account's quota on one device.
#pragma once

#include "gracetime.h"
#include "memorysize.h"

#include <QDateTime>
#include <QString>

// Snapshot that QuotaManager::readQuota fills for one account on one device, and whose limits and
// deadlines updateQuota writes back.
struct DeviceQuota
{
    MemorySize usedBlocks;
    MemorySize hardBlocks;
    MemorySize softBlocks;
    quint64 usedInodes = 0;
    quint64 hardInodes = 0;
    quint64 softInodes = 0;
    QDateTime inodesDeadline;
    QDateTime blocksDeadline;
    GraceTime inodeGrace;
    GraceTime blockGrace;
    QString device;
    QString fileSystem;
    // True when some block or inode limit is nonzero.
    bool quotaOn = false;
    // While false, readQuota skips the kernel read, so sizes, deadlines and grace periods keep
    // their defaults.
    bool deviceQuotaOn = false;
    bool inMtab = false;
    bool filesExist = false;
    bool quotaIncluded = false;
};
