// A loadable library that builds quota records on its side of the library boundary.
#include "devicesrecord.h"
#include "generaldata.h"
#include "groupdata.h"
#include "userdata.h"

#include <QStringList>

extern "C" Q_DECL_EXPORT ElementData *ovkQuotaProbeRecord(int kind)
{
    switch (kind) {
    case 0:
        return new UserData;
    case 1:
        return new GroupData;
    case 2:
        return new GeneralData;
    case 3:
        return DevicesRecord::create({QStringLiteral("/dev/sda1")});
    default:
        return nullptr;
    }
}
