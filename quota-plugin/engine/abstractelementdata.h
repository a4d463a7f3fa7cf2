// The quota limits of one user or group on every quota device.
#pragma once

#include "devicequota.h"

#include <ovk/elementdata.h>

#include <QMap>
#include <QString>

class AbstractElementData : public ElementData
{
public:
    AbstractElementData();
    AbstractElementData(const AbstractElementData &other);
    AbstractElementData &operator=(const AbstractElementData &other);
    ~AbstractElementData() override;

    QString name;
    int id = -1;
    QMap<QString, DeviceQuota> devices;
};
