// One entry of a mount table.
#pragma once

#include <QString>

struct MountRecord
{
    QString fsName;
    QString dir;
    QString type;
    QString options;
    int freq = 0;
    int passNo = 0;
};
