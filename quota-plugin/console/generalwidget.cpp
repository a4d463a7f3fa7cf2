// The general quota settings page: quotas switched on per device, with their grace periods.
#include "generalwidget.h"

#include "devicelist.h"
#include "quotaelementtypes.h"
#include "ui_generalwidget.h"

#include <rebootrequest.h>

#include <ovk/element.h>

#include <QMessageBox>

namespace {

// Indexed by quota type, as the settings group boxes are: users, then groups.
const QString quotaOnSettings[] = {QStringLiteral("usersQuotaOn"), QStringLiteral("groupsQuotaOn")};

} // namespace

// Shows and edits one device at a time out of a record that holds them all. A read stores the
// record and refills the device chooser, whose index signal runs currentDeviceChanged to fill the
// editors; an edit goes through changeData, which locks the chooser, and an export builds a record
// from the editors. The change connections are cut during each fill, so that only the user's edits
// count as changes. The editor lists must be complete before the loops and connections below use
// them, and the form's maxima are taken before a fill can widen them.
GeneralWidget::GeneralWidget(Module &module, AccessPredicate predicate, QWidget *parent)
    : ViewEditElementWidget(module, predicate, parent)
    , _ui(new Ui_GeneralWidget)
{
    elementType = QuotaElementTypes::general();
    _ui->setupUi(this);
    // The text of the new current index, as the deprecated text overload of the signal gave it.
    connect(
        _ui->_filesystemsComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        [this](int index) { currentDeviceChanged(_ui->_filesystemsComboBox->itemText(index)); });

    // Weeks and days must alternate, since the suffix loop below tells them apart by an even or
    // odd index.
    _graceSpinBoxes = {_ui->_blocksUsersWeekGraceSpinBox,  _ui->_blocksUsersDaysGraceSpinBox,
                       _ui->_inodesUsersWeekGraceSpinBox,  _ui->_inodesUsersDaysGraceSpinBox,
                       _ui->_blocksGroupsWeekGraceSpinBox, _ui->_blocksGroupsDaysGraceSpinBox,
                       _ui->_inodesGroupsWeekGraceSpinBox, _ui->_inodesGroupsDaysGraceSpinBox};
    _timeEdits = {_ui->_blocksUsersTimeEdit, _ui->_inodesUsersTimeEdit, _ui->_blocksGroupsTimeEdit,
                  _ui->_inodesGroupsTimeEdit};
    _settingsGroupBoxes = {_ui->_usersSettingsGroupBox, _ui->_groupsSettingsGroupBox};
    for (const QSpinBox *spinBox : qAsConst(_graceSpinBoxes))
        _formMaxima.insert(spinBox, spinBox->maximum());
    connectChangeDataWidgets();

    _ui->_usersListWidget->hide();
    _ui->_groupsListWidget->hide();

    // The suffix follows the number, so 1 and 2 can take different plural forms. These connections
    // stay out of _changeDataConnections, so the suffix is also updated while a fill has the
    // change connections cut.
    for (int i = 0; i < _graceSpinBoxes.size(); ++i) {
        QSpinBox *spinBox = _graceSpinBoxes.at(i);
        const bool weeks = i % 2 == 0;
        const auto setSuffix = [spinBox, weeks](int count) {
            spinBox->setSuffix(weeks ? tr(" weeks", "", count) : tr(" days", "", count));
        };
        setSuffix(spinBox->value());
        connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), spinBox, setSuffix);
    }
}

GeneralWidget::~GeneralWidget()
{
    // Cut first, because changeData uses _ui. The form's widgets are children of this page and go
    // with it; _ui only holds the pointers to them.
    disconnectChangeDataWidgets();
    delete _ui;
}

// Does not switch the page at once: the name waits until the next accepted read, where
// DeviceList::refill uses it up.
void GeneralWidget::setDeviceToNextShow(QString deviceName)
{
    deviceToNextShow = deviceName;
}

void GeneralWidget::changeData()
{
    // Another device would refill the editors and drop the unsaved edits, so the chooser stays
    // locked until the refill after a read enables it again.
    _ui->_filesystemsComboBox->setEnabled(false);
    ViewEditElementWidget::changeContent();
}

// Appends without looking for existing connections, so it must follow disconnectChangeDataWidgets;
// a second call in a row would run changeData twice per edit.
void GeneralWidget::connectChangeDataWidgets()
{
    for (QSpinBox *spinBox : qAsConst(_graceSpinBoxes))
        _changeDataConnections.append(connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged),
                                              this, &GeneralWidget::changeData));
    for (QTimeEdit *edit : qAsConst(_timeEdits))
        _changeDataConnections.append(
            connect(edit, &QTimeEdit::timeChanged, this, &GeneralWidget::changeData));
    for (QGroupBox *box : qAsConst(_settingsGroupBoxes))
        _changeDataConnections.append(
            connect(box, &QGroupBox::toggled, this, &GeneralWidget::changeData));
}

void GeneralWidget::disconnectChangeDataWidgets()
{
    for (const QMetaObject::Connection &connection : qAsConst(_changeDataConnections))
        disconnect(connection);
    _changeDataConnections.clear();
}

// The order is users block, users inode, groups block, groups inode. The fill and the export both
// index by it: type * 2 gives the block period and type * 2 + 1 the inode period, so groups inode
// is 1 * 2 + 1 = 3.
QList<GeneralWidget::GracePeriodEditors> GeneralWidget::gracePeriodEditors() const
{
    return {
        {QStringLiteral("usersBlockGrace"), _ui->_blocksUsersWeekGraceSpinBox,
         _ui->_blocksUsersDaysGraceSpinBox, _ui->_blocksUsersTimeEdit},
        {QStringLiteral("usersInodeGrace"), _ui->_inodesUsersWeekGraceSpinBox,
         _ui->_inodesUsersDaysGraceSpinBox, _ui->_inodesUsersTimeEdit},
        {QStringLiteral("groupsBlockGrace"), _ui->_blocksGroupsWeekGraceSpinBox,
         _ui->_blocksGroupsDaysGraceSpinBox, _ui->_blocksGroupsTimeEdit},
        {QStringLiteral("groupsInodeGrace"), _ui->_inodesGroupsWeekGraceSpinBox,
         _ui->_inodesGroupsDaysGraceSpinBox, _ui->_inodesGroupsTimeEdit},
    };
}

void GeneralWidget::currentDeviceChanged(const QString &device)
{
    // Setting the editors below emits the same signals as typing does; with the connections left
    // in place, merely showing a device would start an edit and lock the chooser.
    disconnectChangeDataWidgets();
    _fill.clear();
    // Clearing the chooser gives index -1 and an empty name; a name that is not in the record
    // yields a default DeviceInfo, which is shown like any other.
    const DeviceInfo info = _generalData.devices.value(device);
    _ui->_deviceFilesystemLabel->setText(info.fileSystem);

    const QList<QGroupBox *> gracesBoxes{_ui->_usersGracesGroupBox, _ui->_groupsGracesGroupBox};
    for (int type = 0; type < 2; ++type) {
        const bool quotaOn = info.state[type].quotaOn;
        gracesBoxes.at(type)->setEnabled(quotaOn);
        gracesBoxes.at(type)->setTitle(
            quotaOn ? QString() : tr("*settings will be available after quotas are enabled"));
    }
    for (int type = 0; type < 2; ++type) {
        QGroupBox *box = _settingsGroupBoxes.at(type);
        // Passing through true makes sure that a device with quotas off brings a real change to
        // false, and so a toggled signal, even if the box was already unchecked.
        box->setChecked(true);
        box->setChecked(info.state[type].quotaOn);
        _fill.remember(quotaOnSettings[type], info.state[type].quotaOn, {box});
    }

    const QList<GracePeriodEditors> editors = gracePeriodEditors();
    // Must keep the order of gracePeriodEditors, as both are walked with the same index.
    const GraceTime periods[] = {info.state[0].blockGrace, info.state[0].inodeGrace,
                                 info.state[1].blockGrace, info.state[1].inodeGrace};
    for (int i = 0; i < editors.size(); ++i) {
        const GracePeriodEditors &period = editors.at(i);
        setGraceTime(period.weeks, period.days, period.time, periods[i]);
        _fill.remember(period.setting, qint64(periods[i].toSeconds()),
                       {period.weeks, period.days, period.time});
    }
    connectChangeDataWidgets();
}

// A period beyond the editors' range, set with another tool, widens the range rather than being
// clamped; the export keeps it as read unless it is edited. The range goes back to the form's
// first, so that one widened for a device does not carry to the next.
void GeneralWidget::setGraceTime(QSpinBox *weeks, QSpinBox *days, QTimeEdit *time,
                                 const GraceTime &grace)
{
    // Lowering the maximum may clamp the value left from the previous device, which does no harm
    // as the new value is set right after.
    weeks->setMaximum(_formMaxima.value(weeks, weeks->maximum()));
    days->setMaximum(_formMaxima.value(days, days->maximum()));
    PageFill::widenToShow(weeks, int(grace.weeks));
    PageFill::widenToShow(days, int(grace.days));
    time->setTime(QTime(int(grace.hours), int(grace.minutes), int(grace.seconds)));
}

GraceTime GeneralWidget::graceTime(QSpinBox *weeks, QSpinBox *days, QTimeEdit *time) const
{
    GraceTime grace;
    grace.weeks = quint32(weeks->value());
    grace.days = quint32(days->value());
    grace.hours = quint32(time->time().hour());
    grace.minutes = quint32(time->time().minute());
    grace.seconds = quint32(time->time().second());
    return grace;
}

// An untouched period goes out with the numbers that were read, not with what the editors can
// express; only its text is dropped. An edited one is rebuilt from all three editors.
GraceTime GeneralWidget::exportedGraceTime(const GracePeriodEditors &editors,
                                           const GraceTime &read) const
{
    if (!_fill.isUntouched(editors.setting))
        return graceTime(editors.weeks, editors.days, editors.time);
    GraceTime grace = read;
    grace.text.clear();
    return grace;
}

void GeneralWidget::afterSuccessfulRead(Element *readElement, ElementData *data)
{
    if (readElement != element || role != ViewEditElementWidgetRole)
        return;
    if (!editBlocked)
        blockEditWidget(true);
    auto *record = dynamic_cast<GeneralData *>(data);
    if (!record)
        return;
    // Stored before the refill, because refilling the chooser runs currentDeviceChanged, which
    // looks the devices up in _generalData.
    _generalData = *record;

    DeviceList::refill(_ui->_filesystemsComboBox, _generalData.devices.keys(), deviceToNextShow);

    ViewEditElementWidget::afterSuccessfulRead(readElement, data);

    // One quota type that is on but not in mtab, on any device, is enough. The question comes
    // last, when the page is already filled, and returns with each read while that state lasts.
    bool rebootNeeded = false;
    for (const DeviceInfo &info : qAsConst(_generalData.devices)) {
        for (const DeviceQuotaState &state : info.state)
            rebootNeeded = rebootNeeded || (state.quotaOn && !state.inMtab);
    }
    // No is the default: one press of Enter must never reboot the machine.
    if (rebootNeeded
        && QMessageBox::warning(this, tr("Warning"),
                                tr("To apply the settings you must reboot system.\nReboot now?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes)
        rebootSystem();
}

void GeneralWidget::applyContentChanges()
{
    // The file state is the one from the last read. The message only informs: it offers no way to
    // cancel, and the changes are applied once it is closed.
    const DeviceInfo info = _generalData.devices.value(_ui->_filesystemsComboBox->currentText());
    if ((_ui->_usersSettingsGroupBox->isChecked() && !info.state[0].filesExist)
        || (_ui->_groupsSettingsGroupBox->isChecked() && !info.state[1].filesExist))
        QMessageBox::information(this, tr("Warning"),
                                 tr("In process of inclusion quota configuration files will be "
                                    "created. This process may take several minutes."),
                                 QMessageBox::Ok);
    ViewEditElementWidget::applyContentChanges();
}

// Exports the shown device alone, so the record has a single entry whatever the read brought.
// Fields not set here, such as filesExist and inMtab, keep their defaults. The record is new on
// each call and the page keeps no pointer to it.
ElementData *GeneralWidget::exportElementData() const
{
    const QString device = _ui->_filesystemsComboBox->currentText();
    const DeviceInfo read = _generalData.devices.value(device);
    const QList<GracePeriodEditors> editors = gracePeriodEditors();
    DeviceInfo info;
    info.fileSystem = _ui->_deviceFilesystemLabel->text();
    for (int type = 0; type < 2; ++type) {
        DeviceQuotaState &state = info.state[type];
        state.device = device;
        state.quotaOn
            = _fill.exportValue(quotaOnSettings[type], _settingsGroupBoxes.at(type)->isChecked())
                  .toBool();
        state.blockGrace = exportedGraceTime(editors.at(type * 2), read.state[type].blockGrace);
        state.inodeGrace = exportedGraceTime(editors.at(type * 2 + 1), read.state[type].inodeGrace);
    }
    auto *record = new GeneralData;
    record->devices.insert(device, info);
    return record;
}

void GeneralWidget::rebootSystem()
{
    RebootRequest::perform(this);
}
