// The notifications page: one warnquota task of the schedule at a time, with its three files.
#pragma once

#include "cronschedule.h"
#include "notificationtask.h"

#include <ovk/vieweditelementwidget.h>
#include <pagefill.h>

#include <QList>
#include <QMap>
#include <QMetaObject>

// Declares a page that keeps the schedule's notification tasks in a map and edits one of them at a
// time in its controls. The record that was read comes in through afterSuccessfulRead and goes out
// again through exportElementData. In between, slots take the change of the current job and the
// edits made in the controls.
class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class Ui_NotificationsWidget;

class NotificationsWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    NotificationsWidget(Module &module, AccessPredicate predicate, QWidget *parent = nullptr);
    ~NotificationsWidget() override;

    ElementData *exportElementData() const override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    bool isContentValid() const override;

    void fillCronWidgets(const CronSchedule &schedule);
    CronSchedule cronWidgetsData() const;
    void disableTaskWidgets(bool disable);

public slots:
    void currentJobChanged(const QString &jobName);
    void connectChangeDataWidgets();
    void changeData();
    void cronWidgetsChanged();
    void changeExpertLineData();
    void addTask();
    void deleteTask();
    void analizCheckBoxes();

private:
    void disconnectChangeDataWidgets();
    void rememberShownTask(const NotificationTask &task);

    Ui_NotificationsWidget *_ui = nullptr;
    // A QMap holds one task per key, so inserting under a key already present replaces that task,
    // and iteration follows key order.
    QMap<QString, NotificationTask> _jobs;
    QMap<QString, QString> _files;
    // QObject::disconnect takes such a handle to cut one connection and leaves others on the same
    // control alone.
    QList<QMetaObject::Connection> _changeDataConnections;
    QList<QCheckBox *> _checkBoxes;
    QList<QRadioButton *> _radioButtons;
    QList<QSpinBox *> _spinBoxes;
    QList<QLineEdit *> _lineEdits;
    QList<QPlainTextEdit *> _plainTextEdits;
    QList<QDateTimeEdit *> _dateTimeEdits;
    // What the shown task's controls were filled with.
    PageFill _fill;
};
