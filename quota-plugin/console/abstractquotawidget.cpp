// The device quota editor: one account's limits, one device at a time.
#include "abstractquotawidget.h"

#include "devicelist.h"
#include "generalwidget.h"
#include "quotaelementtypes.h"
#include "ui_devicewidget.h"

#include "generalelement.h"
#include "memorysizetransfer.h"

#include <ovk/element.h>

#include <QMessageBox>

#include <cmath>
#include <limits>

namespace {

// The largest block limit of a unit: 2^32 - 1 KiB blocks, less one unit.
double unitMaximum(int unitIndex)
{
    return 4294967295.0 / std::pow(1024.0, unitIndex) - 1.0;
}

// What an export carries of a size: the value and its unit, nothing else.
MemorySize exportedSize(const MemorySize &size)
{
    MemorySize result;
    result.value = size.value;
    result.unit = size.unit;
    return result;
}

const QString softBlocksSetting = QStringLiteral("softBlocks");
const QString hardBlocksSetting = QStringLiteral("hardBlocks");
const QString softInodesSetting = QStringLiteral("softInodes");
const QString hardInodesSetting = QStringLiteral("hardInodes");
const QString blocksDeadlineSetting = QStringLiteral("blocksDeadline");
const QString inodesDeadlineSetting = QStringLiteral("inodesDeadline");

} // namespace

AbstractQuotaWidget::AbstractQuotaWidget(Module &module, AccessPredicate predicate, QWidget *parent)
    : ViewEditElementWidget(module, predicate, parent)
    , _ui(new Ui_DeviceWidget)
{}

AbstractQuotaWidget::~AbstractQuotaWidget()
{
    disconnectChangeDataWidgets();
    delete _ui;
}

void AbstractQuotaWidget::setUpDeviceForm(QWidget *container, const QString &deviceSupportText,
                                          const QString &quotaIsOnText)
{
    _ui->setupUi(container);
    initDeviceForm();
    _ui->_deviceSupportQuotaLabel->setText(deviceSupportText);
    _ui->_quotaIsOnLabel->setText(quotaIsOnText);
}

void AbstractQuotaWidget::initDeviceForm()
{
    const MemorySizeTransfer usedTransfer;
    for (auto unit = usedTransfer.units.constBegin(); unit != usedTransfer.units.constEnd(); ++unit)
        _ui->_usedBlocksDimensionComboBox->addItem(unit.value(), int(unit.key()));

    _limitDimensionComboBoxes
        = {_ui->_softLimitDimensionComboBox, _ui->_hardLimitDimensionComboBox};
    const QList<QDoubleSpinBox *> limitSpinBoxes{_ui->_softLimitBlocksDoubleSpinBox,
                                                 _ui->_hardLimitBlocksDoubleSpinBox};
    for (int i = 0; i < _limitDimensionComboBoxes.size(); ++i) {
        QComboBox *unitComboBox = _limitDimensionComboBoxes.at(i);
        QDoubleSpinBox *spinBox = limitSpinBoxes.at(i);
        connect(unitComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this, spinBox](int index) { applyMaximumRule(spinBox, index); });
        QMap<Dimension, QString> units = MemorySizeTransfer().units;
        units.remove(ByteUnit);
        for (auto unit = units.constBegin(); unit != units.constEnd(); ++unit)
            unitComboBox->addItem(unit.value(), int(unit.key()));
    }

    linkCheckBox(_ui->_softLimitBlocksCheckBox,
                 {_ui->_softLimitBlocksDoubleSpinBox, _ui->_softLimitDimensionComboBox});
    linkCheckBox(_ui->_hardLimitBlocksCheckBox,
                 {_ui->_hardLimitBlocksDoubleSpinBox, _ui->_hardLimitDimensionComboBox});
    linkCheckBox(_ui->_hardLimitInodesCheckBox, {_ui->_hardLimitInodesSpinBox});
    linkCheckBox(_ui->_softLimitInodesCheckBox, {_ui->_softLimitInodesSpinBox});

    _checkBoxes = {_ui->_softLimitBlocksCheckBox, _ui->_hardLimitBlocksCheckBox,
                   _ui->_softLimitInodesCheckBox, _ui->_hardLimitInodesCheckBox};
    _doubleSpinBoxes = limitSpinBoxes;
    _spinBoxes = {_ui->_softLimitInodesSpinBox, _ui->_hardLimitInodesSpinBox};
    _comboBoxes = {_ui->_softLimitDimensionComboBox, _ui->_hardLimitDimensionComboBox};
    _dateTimeEdits = {_ui->_blocksDateTimeEdit, _ui->_inodesDateTimeEdit};

    connect(_ui->_devicesComboBox, &QComboBox::currentTextChanged, this,
            &AbstractQuotaWidget::currentDeviceChanged);
    connect(_ui->_goToGeneralFormPushButton, &QPushButton::clicked, this,
            &AbstractQuotaWidget::goToGeneralForm);

    for (QSpinBox *spinBox : {_ui->_softLimitInodesSpinBox, _ui->_hardLimitInodesSpinBox}) {
        spinBox->setSuffix(tr(" files", "", spinBox->value()));
        connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged), spinBox,
                [spinBox](int count) { spinBox->setSuffix(tr(" files", "", count)); });
    }
}

void AbstractQuotaWidget::applyMaximumRule(QDoubleSpinBox *spinBox, int unitIndex)
{
    spinBox->setMaximum(unitMaximum(unitIndex));
}

void AbstractQuotaWidget::setDeviceToNextShow(QString deviceName)
{
    deviceToNextShow = deviceName;
}

DeviceQuota AbstractQuotaWidget::shownDeviceQuota() const
{
    return _quotaData.devices.value(_ui->_devicesComboBox->currentText());
}

void AbstractQuotaWidget::currentDeviceChanged(QString deviceName)
{
    disconnectChangeDataWidgets();
    _fill.clear();
    const DeviceQuota quota = _quotaData.devices.value(deviceName);

    _ui->_deviceFilesystemLabel->setText(quota.fileSystem);
    _ui->_quotaIsOnStatusLabel->setText(quota.quotaOn ? tr("ON") : tr("OFF"));
    _ui->_deviceSupportQuotaStatusLabel->setText(quota.deviceQuotaOn ? tr("ON") : tr("OFF"));
    _ui->_goToGeneralFormPushButton->setVisible(!quota.quotaIncluded);

    _ui->_usedBlocksDoubleSpinBox->setValue(quota.usedBlocks.value);
    const int usedUnit = _ui->_usedBlocksDimensionComboBox->findText(quota.usedBlocks.unitName);
    if (usedUnit >= 0)
        _ui->_usedBlocksDimensionComboBox->setCurrentIndex(usedUnit);
    _ui->_usedInodesSpinBox->setValue(
        int(qMin<quint64>(quota.usedInodes, quint64(std::numeric_limits<int>::max()))));

    fillMemoryLimit(quota.softBlocks, _ui->_softLimitBlocksCheckBox,
                    _ui->_softLimitBlocksDoubleSpinBox, _ui->_softLimitDimensionComboBox);
    _fill.remember(softBlocksSetting, QVariant::fromValue(quota.softBlocks.bytes),
                   {_ui->_softLimitBlocksCheckBox, _ui->_softLimitBlocksDoubleSpinBox,
                    _ui->_softLimitDimensionComboBox});
    fillMemoryLimit(quota.hardBlocks, _ui->_hardLimitBlocksCheckBox,
                    _ui->_hardLimitBlocksDoubleSpinBox, _ui->_hardLimitDimensionComboBox);
    _fill.remember(hardBlocksSetting, QVariant::fromValue(quota.hardBlocks.bytes),
                   {_ui->_hardLimitBlocksCheckBox, _ui->_hardLimitBlocksDoubleSpinBox,
                    _ui->_hardLimitDimensionComboBox});

    fillInodeLimit(quota.softInodes, _ui->_softLimitInodesCheckBox, _ui->_softLimitInodesSpinBox);
    _fill.remember(softInodesSetting, QVariant::fromValue(quota.softInodes),
                   {_ui->_softLimitInodesCheckBox, _ui->_softLimitInodesSpinBox});
    fillInodeLimit(quota.hardInodes, _ui->_hardLimitInodesCheckBox, _ui->_hardLimitInodesSpinBox);
    _fill.remember(hardInodesSetting, QVariant::fromValue(quota.hardInodes),
                   {_ui->_hardLimitInodesCheckBox, _ui->_hardLimitInodesSpinBox});

    fillDeadline(quota.blocksDeadline, _ui->_blocksDateTimeEdit);
    _fill.remember(blocksDeadlineSetting, quota.blocksDeadline, {_ui->_blocksDateTimeEdit});
    fillDeadline(quota.inodesDeadline, _ui->_inodesDateTimeEdit);
    _fill.remember(inodesDeadlineSetting, quota.inodesDeadline, {_ui->_inodesDateTimeEdit});

    enableWidgets(_ui->_softLimitBlocksCheckBox,
                  {_ui->_softLimitBlocksDoubleSpinBox, _ui->_softLimitDimensionComboBox});
    enableWidgets(_ui->_hardLimitBlocksCheckBox,
                  {_ui->_hardLimitBlocksDoubleSpinBox, _ui->_hardLimitDimensionComboBox});
    enableWidgets(_ui->_hardLimitInodesCheckBox, {_ui->_hardLimitInodesSpinBox});
    enableWidgets(_ui->_softLimitInodesCheckBox, {_ui->_softLimitInodesSpinBox});

    _ui->_settingsGroupBox->setEnabled((quota.inMtab || quota.filesExist) && quota.quotaIncluded);
    connectChangeDataWidgets();
}

// The unit goes first, so that the value is held by the maximum of its own unit; a value
// beyond that maximum, set with another tool, widens the range rather than being clamped.
void AbstractQuotaWidget::fillMemoryLimit(const MemorySize &limit, QCheckBox *checkBox,
                                          QDoubleSpinBox *spinBox, QComboBox *unitComboBox)
{
    const int unit = unitComboBox->findText(limit.unitName);
    if (unit >= 0)
        unitComboBox->setCurrentIndex(unit);
    // A previous device may have widened the range.
    applyMaximumRule(spinBox, unitComboBox->currentIndex());
    PageFill::widenToShow(spinBox, limit.value);
    checkBox->setChecked(limit.value > 0.0);
}

// A count beyond the spin box is shown at its maximum, never wrapped; the export keeps the
// count read unless it is edited.
void AbstractQuotaWidget::fillInodeLimit(quint64 count, QCheckBox *checkBox, QSpinBox *spinBox)
{
    spinBox->setValue(int(qMin<quint64>(count, quint64(spinBox->maximum()))));
    checkBox->setChecked(count != 0);
}

void AbstractQuotaWidget::fillDeadline(const QDateTime &deadline, QDateTimeEdit *edit)
{
    if (deadline.isValid()) {
        edit->setDateTime(deadline);
        edit->setEnabled(true);
    } else {
        edit->setEnabled(false);
        resetDateTimeEdit(edit);
    }
}

// The date goes below the editor's minimum, 14 September 1752, so the editor shows its minimum
// and with it the special value text: a blank.
void AbstractQuotaWidget::resetDateTimeEdit(QDateTimeEdit *edit)
{
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(QDate::fromString(QStringLiteral("01/01/0001"), QStringLiteral("dd/MM/yyyy")));
}

void AbstractQuotaWidget::enableWidgets(QCheckBox *checkBox, const QList<QWidget *> &widgets)
{
    const bool enable = checkBox->isChecked();
    for (QWidget *widget : widgets)
        widget->setEnabled(enable);
}

void AbstractQuotaWidget::linkCheckBox(QCheckBox *checkBox, const QList<QWidget *> &widgets)
{
    connect(checkBox, &QCheckBox::toggled, this,
            [this, checkBox, widgets] { enableWidgets(checkBox, widgets); });
}

void AbstractQuotaWidget::connectChangeDataWidgets()
{
    for (QCheckBox *checkBox : qAsConst(_checkBoxes))
        _changeDataConnections.append(
            connect(checkBox, &QCheckBox::toggled, this, &AbstractQuotaWidget::changeData));
    for (QDoubleSpinBox *spinBox : qAsConst(_doubleSpinBoxes))
        _changeDataConnections.append(connect(spinBox,
                                              QOverload<double>::of(&QDoubleSpinBox::valueChanged),
                                              this, &AbstractQuotaWidget::changeData));
    for (QSpinBox *spinBox : qAsConst(_spinBoxes))
        _changeDataConnections.append(connect(spinBox, QOverload<int>::of(&QSpinBox::valueChanged),
                                              this, &AbstractQuotaWidget::changeData));
    for (QComboBox *comboBox : qAsConst(_comboBoxes))
        _changeDataConnections.append(connect(comboBox,
                                              QOverload<int>::of(&QComboBox::currentIndexChanged),
                                              this, &AbstractQuotaWidget::changeData));
    for (QDateTimeEdit *edit : qAsConst(_dateTimeEdits))
        _changeDataConnections.append(
            connect(edit, &QDateTimeEdit::dateTimeChanged, this, &AbstractQuotaWidget::changeData));
}

void AbstractQuotaWidget::disconnectChangeDataWidgets()
{
    for (const QMetaObject::Connection &connection : qAsConst(_changeDataConnections))
        disconnect(connection);
    _changeDataConnections.clear();
}

void AbstractQuotaWidget::changeData()
{
    _ui->_devicesComboBox->setEnabled(false);
    changeContent();
}

MemorySize AbstractQuotaWidget::readMemoryLimit(QCheckBox *checkBox, QDoubleSpinBox *spinBox,
                                                QComboBox *unitComboBox) const
{
    MemorySize size;
    if (!checkBox->isChecked())
        return size;
    size.value = spinBox->value();
    size.unit = Dimension(unitComboBox->currentData(Qt::UserRole).toInt());
    return size;
}

// A limit or deadline whose controls still show what the fill put there goes back exactly as
// read: the spin boxes round sizes to two decimals, cap them per unit and hold no inode count
// beyond int.
DeviceQuota AbstractQuotaWidget::exportDeviceQuota() const
{
    const DeviceQuota read = shownDeviceQuota();
    DeviceQuota quota;
    quota.device = _ui->_devicesComboBox->currentText();
    quota.softBlocks
        = _fill.isUntouched(softBlocksSetting)
              ? exportedSize(read.softBlocks)
              : readMemoryLimit(_ui->_softLimitBlocksCheckBox, _ui->_softLimitBlocksDoubleSpinBox,
                                _ui->_softLimitDimensionComboBox);
    quota.hardBlocks
        = _fill.isUntouched(hardBlocksSetting)
              ? exportedSize(read.hardBlocks)
              : readMemoryLimit(_ui->_hardLimitBlocksCheckBox, _ui->_hardLimitBlocksDoubleSpinBox,
                                _ui->_hardLimitDimensionComboBox);
    const auto inodeLimit = [](const QCheckBox *checkBox, const QSpinBox *spinBox) {
        return QVariant::fromValue(checkBox->isChecked() ? quint64(spinBox->value()) : 0);
    };
    quota.softInodes = _fill
                           .exportValue(softInodesSetting, inodeLimit(_ui->_softLimitInodesCheckBox,
                                                                      _ui->_softLimitInodesSpinBox))
                           .value<quint64>();
    quota.hardInodes = _fill
                           .exportValue(hardInodesSetting, inodeLimit(_ui->_hardLimitInodesCheckBox,
                                                                      _ui->_hardLimitInodesSpinBox))
                           .value<quint64>();
    const auto deadline = [](const QDateTimeEdit *edit) {
        if (edit->date()
            == QDate::fromString(QStringLiteral("14.09.1752"), QStringLiteral("dd.MM.yyyy")))
            return QDateTime();
        return edit->dateTime();
    };
    quota.blocksDeadline
        = _fill.exportValue(blocksDeadlineSetting, deadline(_ui->_blocksDateTimeEdit)).toDateTime();
    quota.inodesDeadline
        = _fill.exportValue(inodesDeadlineSetting, deadline(_ui->_inodesDateTimeEdit)).toDateTime();
    return quota;
}

bool AbstractQuotaWidget::acceptsRead(Element *readElement, ElementData *data, bool recordOfOwnType)
{
    if (readElement != element && !data)
        return false;
    if (!editBlocked)
        blockEditWidget(true);
    return data && recordOfOwnType;
}

void AbstractQuotaWidget::exportShownDevice(const AbstractElementData &readRecord,
                                            AbstractElementData *exported) const
{
    exported->name = readRecord.name;
    exported->id = readRecord.id;
    exported->devices.insert(_ui->_devicesComboBox->currentText(), exportDeviceQuota());
}

void AbstractQuotaWidget::afterSuccessfulRead(Element *readElement, ElementData *data)
{
    auto *record = dynamic_cast<AbstractElementData *>(data);
    if (!acceptsRead(readElement, data, record != nullptr))
        return;
    _quotaData = *record;

    DeviceList::refill(_ui->_devicesComboBox, _quotaData.devices.keys(), deviceToNextShow);

    ViewEditElementWidget::afterSuccessfulRead(readElement, data);
}

void AbstractQuotaWidget::applyContentChanges()
{
    if (!shownDeviceQuota().filesExist)
        QMessageBox::information(this, tr("Warning"),
                                 tr("In process of inclusion quota configuration file will be "
                                    "created. This process may take several minutes."),
                                 QMessageBox::Ok);
    ViewEditElementWidget::applyContentChanges();
}

// For a list row the third ancestor is the local computer; every descendant of it is searched,
// wherever the console places the general element below it.
void AbstractQuotaWidget::goToGeneralForm()
{
    TreeNode *ancestor = element;
    for (int level = 0; level < 3 && ancestor; ++level)
        ancestor = ancestor->parentNode();
    if (!ancestor)
        return;
    TreeNode *target = nullptr;
    const QList<TreeNode *> descendants = ancestor->allChildNodes();
    for (TreeNode *node : descendants) {
        if (node->id() == QuotaElementTypes::general()) {
            target = node;
            break;
        }
    }
    if (!target)
        return;
    if (auto *general = qobject_cast<GeneralElement *>(target)) {
        if (auto *page
            = qobject_cast<GeneralWidget *>(general->elementWidget(ViewEditElementWidgetRole)))
            page->setDeviceToNextShow(_ui->_devicesComboBox->currentText());
    }
    target->emitSetCurrentNode();
}
