// The general quota settings page: quotas switched on per device, with their grace periods.
#pragma once

#include "generaldata.h"

#include <pagefill.h>

#include <ovk/vieweditelementwidget.h>

#include <QHash>
#include <QList>

class QGroupBox;
class QSpinBox;
class QTimeEdit;
class Ui_GeneralWidget;
struct GraceTime;

class GeneralWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    GeneralWidget(Module &module, AccessPredicate predicate, QWidget *parent = nullptr);
    ~GeneralWidget() override;

    ElementData *exportElementData() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    void applyContentChanges() override;

public slots:
    void setDeviceToNextShow(QString deviceName);
    void changeData();
    void rebootSystem();
    void connectChangeDataWidgets();

private:
    struct GracePeriodEditors
    {
        QString setting;
        QSpinBox *weeks = nullptr;
        QSpinBox *days = nullptr;
        QTimeEdit *time = nullptr;
    };

    void currentDeviceChanged(const QString &device);
    void disconnectChangeDataWidgets();
    void setGraceTime(QSpinBox *weeks, QSpinBox *days, QTimeEdit *time, const GraceTime &grace);
    GraceTime graceTime(QSpinBox *weeks, QSpinBox *days, QTimeEdit *time) const;
    GraceTime exportedGraceTime(const GracePeriodEditors &editors, const GraceTime &read) const;
    QList<GracePeriodEditors> gracePeriodEditors() const;

    Ui_GeneralWidget *_ui = nullptr;
    GeneralData _generalData;
    QString deviceToNextShow;
    QList<QMetaObject::Connection> _changeDataConnections;
    QList<QSpinBox *> _graceSpinBoxes;
    QList<QTimeEdit *> _timeEdits;
    QList<QGroupBox *> _settingsGroupBoxes;
    // The form's maximum of each week and day spin box, before any fill widened it.
    QHash<const QSpinBox *, int> _formMaxima;
    // What the last fill put into each grace period's editors.
    PageFill _fill;
};
