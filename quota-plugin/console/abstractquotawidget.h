// The device quota editor: one account's limits, one device at a time.
#pragma once

#include "abstractelementdata.h"
#include "devicequota.h"

#include <pagefill.h>

#include <ovk/vieweditelementwidget.h>

#include <QList>
#include <QMetaObject>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QSpinBox;
class Ui_DeviceWidget;

class AbstractQuotaWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    AbstractQuotaWidget(Module &module, AccessPredicate predicate, QWidget *parent = nullptr);
    ~AbstractQuotaWidget() override;

    void afterSuccessfulRead(Element *element, ElementData *data) override;
    void applyContentChanges() override;

public slots:
    void setDeviceToNextShow(QString deviceName);
    void currentDeviceChanged(QString deviceName);
    void changeData();
    void goToGeneralForm();
    void connectChangeDataWidgets();

protected:
    // Sets the device form up on the outer form's container and prepares its controls.
    void setUpDeviceForm(QWidget *container, const QString &deviceSupportText,
                         const QString &quotaIsOnText);
    void initDeviceForm();
    DeviceQuota exportDeviceQuota() const;
    MemorySize readMemoryLimit(QCheckBox *checkBox, QDoubleSpinBox *spinBox,
                               QComboBox *unitComboBox) const;
    void resetDateTimeEdit(QDateTimeEdit *edit);
    void enableWidgets(QCheckBox *checkBox, const QList<QWidget *> &widgets);
    void linkCheckBox(QCheckBox *checkBox, const QList<QWidget *> &widgets);
    void disconnectChangeDataWidgets();

    // The user and group editors' shared steps: whether a read brings a record of their type,
    // and their export of the shown device under the name and id of the record read.
    bool acceptsRead(Element *element, ElementData *data, bool recordOfOwnType);
    void exportShownDevice(const AbstractElementData &readRecord,
                           AbstractElementData *exported) const;

    Ui_DeviceWidget *_ui = nullptr;
    AbstractElementData _quotaData;
    QList<QComboBox *> _limitDimensionComboBoxes;
    QList<QCheckBox *> _checkBoxes;
    QList<QDoubleSpinBox *> _doubleSpinBoxes;
    QList<QSpinBox *> _spinBoxes;
    QList<QComboBox *> _comboBoxes;
    QList<QDateTimeEdit *> _dateTimeEdits;
    QList<QMetaObject::Connection> _changeDataConnections;
    QString deviceToNextShow;

private:
    void applyMaximumRule(QDoubleSpinBox *spinBox, int unitIndex);
    void fillMemoryLimit(const MemorySize &limit, QCheckBox *checkBox, QDoubleSpinBox *spinBox,
                         QComboBox *unitComboBox);
    void fillInodeLimit(quint64 count, QCheckBox *checkBox, QSpinBox *spinBox);
    void fillDeadline(const QDateTime &deadline, QDateTimeEdit *edit);
    DeviceQuota shownDeviceQuota() const;

    // What the last fill put into each limit's and deadline's controls.
    PageFill _fill;
};
