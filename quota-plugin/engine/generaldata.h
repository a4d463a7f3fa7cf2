// The quota switch state and grace periods of every quota device.
#pragma once

#include "deviceinfo.h"

#include <ovk/elementdata.h>

#include <QMap>
#include <QString>

class GeneralData : public ElementData
{
public:
    GeneralData();
    GeneralData(const GeneralData &other);
    GeneralData &operator=(const GeneralData &other);
    ~GeneralData() override;

    QMap<QString, DeviceInfo> devices;
};
