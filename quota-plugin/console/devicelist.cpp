// The device chooser of the quota pages, refilled after every read.
#include "devicelist.h"

#include <QComboBox>

void DeviceList::refill(QComboBox *chooser, const QStringList &devices, QString &preset)
{
    QString device = chooser->currentText();
    if (!preset.isEmpty()) {
        device = preset;
        preset.clear();
    }
    // Every change of the current text fills the page, so the last fill shows the device.
    chooser->clear();
    chooser->addItems(devices);
    chooser->setEnabled(true);
    chooser->setCurrentText(device);
}
