// The device chooser of the quota pages, refilled after every read.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

class DeviceList
{
public:
    DeviceList() = delete;

    // Refills and enables the chooser, showing the preset device if any (the preset is then
    // used up), else the device shown before; one the list lacks leaves the first current.
    static void refill(QComboBox *chooser, const QStringList &devices, QString &preset);
};
