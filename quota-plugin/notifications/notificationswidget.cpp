// The notifications page: one warnquota task of the schedule at a time, with its three files.
#include "notificationswidget.h"

#include "notificationpaths.h"
#include "notificationsdata.h"
#include "ui_notificationswidget.h"

#include <ovk/element.h>

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTextDocument>

namespace {

const QString elementTypeName = QStringLiteral("QuotaNotificationsElement");
const QString newTaskName = QStringLiteral("new task");

const QRegularExpression monthScheduleRegExp(QStringLiteral(
    R"(^([1-5]?[0-9])\s+(2[0-3]|[0-1]?[0-9])\s+(3[01]|[12][0-9]|[1-9])\s+\*\/([1-6])\s+\*$)"));
const QRegularExpression dayScheduleRegExp(
    QStringLiteral(R"(^([1-5]?[0-9])\s+(2[0-3]|[0-1]?[0-9])\s+\*\/(1[0-5]|[1-9])\s+\*\s+\*$)"));
const QRegularExpression
    hourScheduleRegExp(QStringLiteral(R"(^(0+)\s+\*\/(1[0-2]|[1-9])\s+\*\s+\*\s+\*$)"));
const QString expertPattern
    = QStringLiteral(R"(^\s*[\d\/*,-]+\s+[\d\/*,-]+\s+[\d\/*,-]+\s+[\d\/*,-]+\s+[\d\/*,-]+\s*$)");

// Keys of the shown task's settings in the page fill.
const QString usersSetting = QStringLiteral("users");
const QString groupsSetting = QStringLiteral("groups");
const QString scheduleSetting = QStringLiteral("schedule");
const QString configSetting = QStringLiteral("config");
const QString adminsFileSetting = QStringLiteral("adminsFile");
const QString quotaTabSetting = QStringLiteral("quotaTab");

QStringList scheduleFields(const CronSchedule &schedule)
{
    return {schedule.minute, schedule.hour, schedule.dayOfMonth, schedule.month,
            schedule.dayOfWeek};
}

void setScheduleFields(CronSchedule *schedule, const QStringList &fields)
{
    schedule->minute = fields.value(0);
    schedule->hour = fields.value(1);
    schedule->dayOfMonth = fields.value(2);
    schedule->month = fields.value(3);
    schedule->dayOfWeek = fields.value(4);
}

// The editor's text as the file is to hold it: the editor's own plain text would turn every
// non-breaking space of the file into a blank.
QString editorText(const QPlainTextEdit *editor)
{
    QString text = editor->document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

} // namespace

NotificationsWidget::NotificationsWidget(Module &module, AccessPredicate predicate, QWidget *parent)
    : ViewEditElementWidget(module, predicate, parent)
    , _ui(new Ui_NotificationsWidget)
{
    elementType = elementTypeName;
    attachElementType = ContextOperation::allElementType;
    widgetNumber = 550;
    _ui->setupUi(this);
    _ui->_expertLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(expertPattern), _ui->_expertLineEdit));

    _checkBoxes = {_ui->_usersCheckBox, _ui->_groupsCheckBox};
    _radioButtons = {_ui->_monthRadioButton, _ui->_dayRadioButton, _ui->_hourRadioButton,
                     _ui->_expertRadioButton};
    _spinBoxes = {_ui->_monthSpinBox, _ui->_daySpinBox, _ui->_hourSpinBox};
    _lineEdits = {_ui->_expertLineEdit, _ui->_warnquotaconfLineEdit, _ui->_quotagrpadminsLineEdit,
                  _ui->_quotatabLineEdit};
    _plainTextEdits = {_ui->_warnquotaconfPlainTextEdit, _ui->_quotagrpadminsPlainTextEdit,
                       _ui->_quotatabPlainTextEdit};
    _dateTimeEdits = {_ui->_atDateTimeEdit};

    connect(_ui->_cronJobsComboBox, &QComboBox::currentTextChanged, this,
            &NotificationsWidget::currentJobChanged);
    for (QRadioButton *button : qAsConst(_radioButtons))
        connect(button, &QRadioButton::toggled, this, &NotificationsWidget::cronWidgetsChanged);
    for (QSpinBox *spinBox : qAsConst(_spinBoxes))
        connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &NotificationsWidget::cronWidgetsChanged);
    connect(_ui->_atDateTimeEdit, &QDateTimeEdit::dateTimeChanged, this,
            &NotificationsWidget::cronWidgetsChanged);
    connect(_ui->_addedTaskPushButton, &QPushButton::clicked, this, &NotificationsWidget::addTask);
    connect(_ui->_deleteTaskPushButton, &QPushButton::clicked, this,
            &NotificationsWidget::deleteTask);
}

NotificationsWidget::~NotificationsWidget()
{
    disconnectChangeDataWidgets();
    delete _ui;
}

ElementData *NotificationsWidget::exportElementData() const
{
    auto *record = new NotificationsData;
    QMap<QString, NotificationTask> jobs = _jobs;
    const QString shownName = _ui->_cronJobsComboBox->currentText();
    // A task whose controls still show what the fill put there goes back as read, its user
    // and line included; only an edited one is rebuilt from the form.
    const bool taskUntouched = _fill.isUntouched(usersSetting) && _fill.isUntouched(groupsSetting)
                               && _fill.isUntouched(scheduleSetting);
    if (!shownName.isEmpty() && !taskUntouched) {
        // Rebuilt from the form; what the form has no field for (the comment) stays as read.
        NotificationTask task = jobs.value(shownName);
        if (_fill.isUntouched(scheduleSetting))
            setScheduleFields(&task, _fill.readValue(scheduleSetting).toStringList());
        else
            static_cast<CronSchedule &>(task) = cronWidgetsData();
        task.user = QStringLiteral("root");
        task.users = _fill.exportValue(usersSetting, _ui->_usersCheckBox->isChecked()).toBool();
        task.groups = _fill.exportValue(groupsSetting, _ui->_groupsCheckBox->isChecked()).toBool();
        task.config = _ui->_warnquotaconfLineEdit->text();
        task.quotaTab = _ui->_quotatabLineEdit->text();
        task.adminsFile = _ui->_quotagrpadminsLineEdit->text();
        task.command.clear();
        jobs.insert(shownName, task);
    }
    record->tasks = jobs.values();

    const struct
    {
        const QString &setting;
        QLineEdit *path;
        QPlainTextEdit *text;
    } files[] = {
        {configSetting, _ui->_warnquotaconfLineEdit, _ui->_warnquotaconfPlainTextEdit},
        {adminsFileSetting, _ui->_quotagrpadminsLineEdit, _ui->_quotagrpadminsPlainTextEdit},
        {quotaTabSetting, _ui->_quotatabLineEdit, _ui->_quotatabPlainTextEdit},
    };
    for (const auto &file : files) {
        if (file.path->text().isEmpty())
            continue;
        // A text the administrator did not touch goes back exactly as read, even where the
        // editor would have normalised it.
        record->files.insert(file.path->text(),
                             _fill.exportValue(file.setting, editorText(file.text)).toString());
    }
    return record;
}

void NotificationsWidget::afterSuccessfulRead(Element *readElement, ElementData *data)
{
    if (!readElement || readElement != element || role != ViewEditElementWidgetRole)
        return;
    if (!editBlocked)
        blockEditWidget(true);
    const auto *record = dynamic_cast<const NotificationsData *>(data);
    if (!record)
        return;
    _jobs.clear();
    for (int i = 0; i < record->tasks.size(); ++i)
        _jobs.insert(QString::number(i + 1), record->tasks.at(i));
    _files = record->files;
    _ui->_cronJobsComboBox->clear();
    _ui->_cronJobsComboBox->addItems(_jobs.keys());
    _ui->_cronJobsComboBox->setEnabled(true);
    _ui->_addedTaskPushButton->setEnabled(true);
    _ui->_deleteTaskPushButton->setEnabled(true);
    ViewEditElementWidget::afterSuccessfulRead(readElement, data);
    // A page left blocked (a failed read, no administrator) offers no task to add or delete.
    if (editBlocked) {
        _ui->_cronJobsComboBox->setEnabled(false);
        _ui->_addedTaskPushButton->setEnabled(false);
        _ui->_deleteTaskPushButton->setEnabled(false);
    }
    if (_jobs.isEmpty()) {
        disableTaskWidgets(true);
        _ui->_deleteTaskPushButton->setEnabled(false);
    }
}

bool NotificationsWidget::isContentValid() const
{
    // An incomplete free schedule would give a line with empty time fields.
    if (_ui->_cronJobsComboBox->currentText().isEmpty() || !_ui->_expertRadioButton->isChecked())
        return true;
    if (_fill.isUntouched(scheduleSetting))
        return true;
    return !parseSchedule(_ui->_expertLineEdit->text()).minute.isEmpty();
}

void NotificationsWidget::fillCronWidgets(const CronSchedule &schedule)
{
    const QString text = scheduleToString(schedule);
    QRegularExpressionMatch match = monthScheduleRegExp.match(text);
    if (match.hasMatch()) {
        _ui->_monthRadioButton->setChecked(true);
        _ui->_monthSpinBox->setValue(match.captured(4).toInt());
        // October 2018 has 31 days, so every day of a month schedule can be shown.
        _ui->_atDateTimeEdit->setDateTime(
            QDateTime(QDate(2018, 10, match.captured(3).toInt()),
                      QTime(match.captured(2).toInt(), match.captured(1).toInt())));
    } else if ((match = dayScheduleRegExp.match(text)).hasMatch()) {
        _ui->_dayRadioButton->setChecked(true);
        _ui->_daySpinBox->setValue(match.captured(3).toInt());
        _ui->_atDateTimeEdit->setTime(QTime(match.captured(2).toInt(), match.captured(1).toInt()));
    } else if ((match = hourScheduleRegExp.match(text)).hasMatch()) {
        _ui->_hourRadioButton->setChecked(true);
        _ui->_hourSpinBox->setValue(match.captured(2).toInt());
        _ui->_atDateTimeEdit->setTime(QTime(0, match.captured(1).toInt()));
    } else {
        _ui->_expertRadioButton->setChecked(true);
    }
    _ui->_expertLineEdit->setText(text);
}

CronSchedule NotificationsWidget::cronWidgetsData() const
{
    CronSchedule schedule;
    schedule.minute = schedule.hour = schedule.dayOfMonth = schedule.month = schedule.dayOfWeek
        = QStringLiteral("*");
    const QDateTime at = _ui->_atDateTimeEdit->dateTime();
    if (_ui->_monthRadioButton->isChecked()) {
        schedule.minute = QString::number(at.time().minute());
        schedule.hour = QString::number(at.time().hour());
        schedule.dayOfMonth = QString::number(at.date().day());
        schedule.month = QStringLiteral("*/%1").arg(_ui->_monthSpinBox->value());
    } else if (_ui->_dayRadioButton->isChecked()) {
        schedule.minute = QString::number(at.time().minute());
        schedule.hour = QString::number(at.time().hour());
        schedule.dayOfMonth = QStringLiteral("*/%1").arg(_ui->_daySpinBox->value());
    } else if (_ui->_hourRadioButton->isChecked()) {
        schedule.minute = QString::number(at.time().minute());
        schedule.hour = QStringLiteral("*/%1").arg(_ui->_hourSpinBox->value());
    } else if (_ui->_expertRadioButton->isChecked()) {
        schedule = parseSchedule(_ui->_expertLineEdit->text());
    }
    return schedule;
}

void NotificationsWidget::disableTaskWidgets(bool disable)
{
    _ui->_notifyGroupBox->setEnabled(!disable);
    _ui->_warnquotaGroupBox->setEnabled(!disable);
}

void NotificationsWidget::currentJobChanged(const QString &jobName)
{
    disconnectChangeDataWidgets();
    const NotificationTask task = _jobs.value(jobName);
    _ui->_usersCheckBox->setChecked(task.users);
    _ui->_groupsCheckBox->setChecked(task.groups);
    fillCronWidgets(task);
    _ui->_warnquotaconfLineEdit->setText(task.config);
    _ui->_warnquotaconfPlainTextEdit->setPlainText(_files.value(task.config));
    _ui->_quotagrpadminsLineEdit->setText(task.adminsFile);
    _ui->_quotagrpadminsPlainTextEdit->setPlainText(_files.value(task.adminsFile));
    _ui->_quotatabLineEdit->setText(task.quotaTab);
    _ui->_quotatabPlainTextEdit->setPlainText(_files.value(task.quotaTab));
    rememberShownTask(task);
    connectChangeDataWidgets();
}

void NotificationsWidget::rememberShownTask(const NotificationTask &task)
{
    _fill.clear();
    _fill.remember(usersSetting, task.users, {_ui->_usersCheckBox});
    _fill.remember(groupsSetting, task.groups, {_ui->_groupsCheckBox});
    QList<QWidget *> scheduleControls;
    for (QRadioButton *button : qAsConst(_radioButtons))
        scheduleControls.append(button);
    for (QSpinBox *spinBox : qAsConst(_spinBoxes))
        scheduleControls.append(spinBox);
    scheduleControls.append(_ui->_atDateTimeEdit);
    scheduleControls.append(_ui->_expertLineEdit);
    _fill.remember(scheduleSetting, scheduleFields(task), scheduleControls);
    auto fileText = [this](const QString &path) {
        const auto found = _files.constFind(path);
        return found == _files.constEnd() ? QVariant() : QVariant(*found);
    };
    _fill.remember(configSetting, fileText(task.config), {_ui->_warnquotaconfPlainTextEdit});
    _fill.remember(adminsFileSetting, fileText(task.adminsFile),
                   {_ui->_quotagrpadminsPlainTextEdit});
    _fill.remember(quotaTabSetting, fileText(task.quotaTab), {_ui->_quotatabPlainTextEdit});
}

void NotificationsWidget::connectChangeDataWidgets()
{
    for (QCheckBox *box : qAsConst(_checkBoxes))
        _changeDataConnections.append(
            connect(box, &QCheckBox::toggled, this, &NotificationsWidget::analizCheckBoxes));
    for (QRadioButton *button : qAsConst(_radioButtons))
        _changeDataConnections.append(
            connect(button, &QRadioButton::toggled, this, &NotificationsWidget::changeData));
    for (QSpinBox *spinBox : qAsConst(_spinBoxes))
        _changeDataConnections.append(connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged),
                                              this, &NotificationsWidget::changeData));
    for (QLineEdit *edit : qAsConst(_lineEdits))
        _changeDataConnections.append(
            connect(edit, &QLineEdit::textChanged, this, &NotificationsWidget::changeData));
    for (QPlainTextEdit *edit : qAsConst(_plainTextEdits))
        _changeDataConnections.append(
            connect(edit, &QPlainTextEdit::textChanged, this, &NotificationsWidget::changeData));
}

void NotificationsWidget::disconnectChangeDataWidgets()
{
    for (const QMetaObject::Connection &connection : qAsConst(_changeDataConnections))
        disconnect(connection);
    _changeDataConnections.clear();
}

void NotificationsWidget::changeData()
{
    _ui->_cronJobsComboBox->setEnabled(false);
    _ui->_addedTaskPushButton->setEnabled(false);
    _ui->_deleteTaskPushButton->setEnabled(false);
    changeContent();
}

void NotificationsWidget::cronWidgetsChanged()
{
    struct Mode
    {
        QRadioButton *button;
        bool month, day, hour, at, expert;
        QString format;
        QString label;
    };
    const Mode modes[] = {
        {_ui->_monthRadioButton, true, false, false, true, false, QStringLiteral("dd H:mm"),
         tr("At (day hours:minutes):")},
        {_ui->_dayRadioButton, false, true, false, true, false, QStringLiteral("H:mm"),
         tr("At (hours:minutes):")},
        {_ui->_hourRadioButton, false, false, true, false, false, QStringLiteral("m"),
         tr("At (minutes):")},
        {_ui->_expertRadioButton, false, false, false, false, true, QString(), QString()},
    };
    for (const Mode &mode : modes) {
        if (!mode.button->isChecked())
            continue;
        _ui->_monthSpinBox->setEnabled(mode.month);
        _ui->_daySpinBox->setEnabled(mode.day);
        _ui->_hourSpinBox->setEnabled(mode.hour);
        _ui->_atDateTimeEdit->setEnabled(mode.at);
        _ui->_expertLineEdit->setEnabled(mode.expert);
        QString format = mode.format;
        QString label = mode.label;
        if (mode.expert && _ui->_atLabel->text().isEmpty()) {
            format = QStringLiteral("m");
            label = tr("At (minutes):");
        }
        if (!format.isEmpty() && _ui->_atDateTimeEdit->displayFormat() != format) {
            _ui->_atDateTimeEdit->setDisplayFormat(format);
            // A format without a date pins the date range to the shown date; a format with
            // a day must reach every day again.
            if (mode.month) {
                _ui->_atDateTimeEdit->clearMinimumDateTime();
                _ui->_atDateTimeEdit->clearMaximumDateTime();
            }
        }
        if (!label.isEmpty())
            _ui->_atLabel->setText(label);
        break;
    }
    changeExpertLineData();
}

void NotificationsWidget::changeExpertLineData()
{
    _ui->_expertLineEdit->setText(scheduleToString(cronWidgetsData()));
}

void NotificationsWidget::addTask()
{
    NotificationTask task;
    task.config = warnquotaConfFilePath;
    task.adminsFile = quotaGrpAdminsFilePath;
    task.quotaTab = quotaTabFilePath;
    _jobs.insert(newTaskName, task);
    _ui->_cronJobsComboBox->addItem(newTaskName);
    _ui->_cronJobsComboBox->setCurrentText(newTaskName);
    _ui->_hourRadioButton->setChecked(true);
    _ui->_usersCheckBox->setChecked(true);
    changeData();
    disableTaskWidgets(false);
}

void NotificationsWidget::deleteTask()
{
    const QString name = _ui->_cronJobsComboBox->currentText();
    _jobs.remove(name);
    const int index
        = _ui->_cronJobsComboBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        _ui->_cronJobsComboBox->removeItem(index);
    if (_jobs.isEmpty()) {
        disableTaskWidgets(true);
        _ui->_deleteTaskPushButton->setEnabled(false);
    }
    changeContent();
}

void NotificationsWidget::analizCheckBoxes()
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    if (_ui->_usersCheckBox->isChecked() || _ui->_groupsCheckBox->isChecked()) {
        changeData();
        return;
    }
    // The last checked box stays checked: a task warns users, groups or both.
    const QSignalBlocker blocker(box);
    box->setChecked(true);
}
