// The plain record that carries the quota device list to the list pages.
#pragma once

#include <QString>
#include <QStringList>

class ElementData;

class DevicesRecord
{
public:
    DevicesRecord() = delete;

    // The one key of the record, "devices".
    static QString key();
    // A plain ElementData holding the device list in the given order; the caller owns it.
    static ElementData *create(const QStringList &devices);
    static QStringList devices(const ElementData &record);
};
