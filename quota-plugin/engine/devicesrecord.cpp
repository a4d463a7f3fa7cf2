// The plain record that carries the quota device list to the list pages.
#include "devicesrecord.h"

#include <ovk/elementdata.h>

QString DevicesRecord::key()
{
    return QStringLiteral("devices");
}

ElementData *DevicesRecord::create(const QStringList &devices)
{
    auto record = new ElementData;
    record->insert(key(), devices);
    return record;
}

QStringList DevicesRecord::devices(const ElementData &record)
{
    return record.value(key()).toStringList();
}
