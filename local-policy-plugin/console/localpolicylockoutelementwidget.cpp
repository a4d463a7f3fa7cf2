// The account lockout page: the pam_tally switches and the three numbers that may be unset.
#include "localpolicylockoutelementwidget.h"

#include "ui_localpolicylockoutelementwidget.h"

#include <localpolicyrecordkeys.h>
#include <ovk/elementdata.h>

LocalPolicyLockoutElementWidget::LocalPolicyLockoutElementWidget(Module &module,
                                                                 AccessPredicate predicate,
                                                                 QWidget *parent)
    : LocalPolicyPamOptionsWidget(module, predicate, parent)
    , ui(new Ui_LocalPolicyLockoutElementWidget)
{
    // Creates the controls that switches() and switchedNumbers() hand out, so it has to run before
    // any base class method that walks those lists.
    ui->setupUi(this);
    elementType = LocalPolicyElementTypes::lockout;
    // Left unlocked: the host locks the page when it binds it.
}

LocalPolicyLockoutElementWidget::~LocalPolicyLockoutElementWidget()
{
    // The Ui struct is not a QObject, so no parent deletes it. The controls it points to are
    // children of the page and go with the page.
    delete ui;
}

// The base class locks, fills and exports the flags through this list, so a new flag needs only an
// entry here. reset() below uses it too.
QList<LocalPolicyPamOptionsWidget::Switch> LocalPolicyLockoutElementWidget::switches() const
{
    return {{LockoutKeys::perUser, ui->_settingsCheckBox},
            {LockoutKeys::noReset, ui->_counterCheckBox},
            {LockoutKeys::magicRoot, ui->_rootCheckBox}};
}

QList<LocalPolicyPamOptionsWidget::SwitchedNumber>
LocalPolicyLockoutElementWidget::switchedNumbers() const
{
    return {{LockoutKeys::deny, ui->_denyCheckBox, ui->_denySpinBox},
            {LockoutKeys::lockTime, ui->_lockCheckBox, ui->_lockSpinBox},
            {LockoutKeys::unlockTime, ui->_unlockCheckBox, ui->_unlockSpinBox}};
}

int LocalPolicyLockoutElementWidget::maximumOf(const QString &key)
{
    // The attempt count goes up to 99 and both times up to 9999.
    return key == LockoutKeys::deny ? 99 : 9999;
}

// A number whose box is unchecked is left out of the record.
ElementData *LocalPolicyLockoutElementWidget::exportElementData() const
{
    auto *record = new ElementData;
    exportSwitches(record);
    for (const SwitchedNumber &number : switchedNumbers()) {
        // A checked box with 5 in its spin box passes 5, an unchecked one passes an invalid value.
        // exportSetting() first consults the remembered fill, so an untouched number goes back as
        // it was read.
        const QVariant shown
            = number.checkBox->isChecked() ? QVariant(number.spinBox->value()) : QVariant();
        exportSetting(record, number.key, shown);
    }
    return record;
}

void LocalPolicyLockoutElementWidget::afterSuccessfulRead(Element *readElement, ElementData *data)
{
    if (!acceptsRead(readElement, data))
        return;
    beginFill();
    fillSwitches(*data);
    for (const SwitchedNumber &number : switchedNumbers()) {
        if (data->contains(number.key)) {
            number.checkBox->setChecked(true);
            // Removes the blank text that switchSpinBox() sets for an unchecked number, as no slot
            // can do it while signals are blocked. Left in place, it would show a read value of 0,
            // the minimum, as an empty box.
            number.spinBox->setSpecialValueText(QString());
            // A value beyond the form's range (a day of unlock time) is shown as read.
            number.spinBox->setRange(0, maximumOf(number.key));
            // The range was just set back to the form's own, so a widening for an earlier record
            // does not linger. A value of 86400 is above 9999 and would otherwise be clamped.
            PageFill::widenToShow(number.spinBox, data->value(number.key).toInt());
        } else {
            // The spin box keeps what it showed.
            number.checkBox->setChecked(false);
        }
        // Comes after the controls are set, because the fill is remembered together with what they
        // show. A missing key is remembered too, with an invalid value.
        remember(number.key, *data, {number.checkBox, number.spinBox});
    }
    endFill(readElement, data);
}

void LocalPolicyLockoutElementWidget::reset()
{
    LocalPolicyPamOptionsWidget::reset();
    // Clears the filled mark, so applyContentChanges() does nothing until the next successful
    // read.
    forgetFill();
    if (role == NoElementWidgetRole)
        return;
    for (const Switch &entry : switches())
        entry.checkBox->setChecked(false);
    for (const SwitchedNumber &number : switchedNumbers()) {
        number.checkBox->setChecked(false);
        number.spinBox->setRange(0, maximumOf(number.key));
        // Called directly because setChecked(false) emits nothing for a box that is already
        // unchecked. The range is restored first, so the value drops to the form's minimum of 0
        // and shows as blank.
        switchSpinBox(number.spinBox, Qt::Unchecked);
    }
}

void LocalPolicyLockoutElementWidget::changeDeny(int state)
{
    // Only Qt::Checked counts as on. On a locked page the spin box stays disabled whatever the
    // state.
    switchSpinBox(ui->_denySpinBox, state);
}

void LocalPolicyLockoutElementWidget::changeLock(int state)
{
    switchSpinBox(ui->_lockSpinBox, state);
}

void LocalPolicyLockoutElementWidget::changeUnlock(int state)
{
    switchSpinBox(ui->_unlockSpinBox, state);
}
