// The password complexity page: the pam_cracklib switches, minimum length and class counts.
#include "localpolicypasswordstructureelementwidget.h"

#include "ui_localpolicypasswordstructureelementwidget.h"

#include <localpolicyrecordkeys.h>
#include <ovk/elementdata.h>

namespace {

// Edits the password complexity policy: plain switches, a minimum length, and character classes
// with a required count. The lists of keys and controls given by switches() and switchedNumbers()
// drive the filling, the export and the reset. A class count changes sign between form and record,
// so 2 on the page is -2 in the record. A read remembers the values it shows, and the export goes
// through that memory.
const int lengthMinimum = 6;
// A class that is not required is expressed by its unchecked box, so the count starts at 1 and not
// at 0.
const int classMinimum = 1;
// The usual upper limit. A larger value that was read widens its box, and the next accepted read
// or reset narrows it again.
const int spinBoxMaximum = 99;

} // namespace

LocalPolicyPasswordStructureElementWidget::LocalPolicyPasswordStructureElementWidget(
    Module &module, AccessPredicate predicate, QWidget *parent)
    : LocalPolicyPamOptionsWidget(module, predicate, parent)
    , ui(new Ui_LocalPolicyPasswordStructureElementWidget)
{
    ui->setupUi(this);
    elementType = LocalPolicyElementTypes::passwordComplexity;
    attachElementType = ContextOperation::allElementType;
    // Must follow setupUi, which creates the controls to be locked.
    blockEditWidget(true);
}

LocalPolicyPasswordStructureElementWidget::~LocalPolicyPasswordStructureElementWidget()
{
    delete ui;
}

QList<LocalPolicyPamOptionsWidget::Switch>
LocalPolicyPasswordStructureElementWidget::switches() const
{
    return {{ComplexityKeys::rejectUsername, ui->_rejectUserNameCheckBox},
            {ComplexityKeys::gecosCheck, ui->_gecosCheckCheckBox},
            {ComplexityKeys::enforceForRoot, ui->_enforceRootCheckBox}};
}

// Export, fill and reset walk this list, so a class added here is covered by them. The ChangeState
// slots, however, name their spin boxes one by one.
QList<LocalPolicyPamOptionsWidget::SwitchedNumber>
LocalPolicyPasswordStructureElementWidget::switchedNumbers() const
{
    return {{ComplexityKeys::lowerCaseCredit, ui->_lowerCheckBox, ui->_lowerSpinBox},
            {ComplexityKeys::upperCaseCredit, ui->_upperCheckBox, ui->_upperSpinBox},
            {ComplexityKeys::digitCredit, ui->_digitCheckBox, ui->_digitSpinBox},
            {ComplexityKeys::otherCredit, ui->_otherCheckBox, ui->_otherSpinBox}};
}

// The length has no check box, so it fits neither of the other two lists.
QList<QWidget *> LocalPolicyPasswordStructureElementWidget::otherControls() const
{
    return {ui->_lengthSpinBox};
}

// A setting the read did not find and the administrator did not touch stays out of the record.
ElementData *LocalPolicyPasswordStructureElementWidget::exportElementData() const
{
    auto *record = new ElementData;
    exportSwitches(record);
    exportSetting(record, ComplexityKeys::minimumLength, ui->_lengthSpinBox->value());
    for (const SwitchedNumber &characterClass : switchedNumbers()) {
        // A checked class with a count of 3 gives -3; an unchecked one gives 0, whatever its spin
        // box still shows.
        const int credit
            = characterClass.checkBox->isChecked() ? -characterClass.spinBox->value() : 0;
        exportSetting(record, characterClass.key, credit);
    }
    return record;
}

void LocalPolicyPasswordStructureElementWidget::afterSuccessfulRead(Element *readElement,
                                                                    ElementData *data)
{
    if (!acceptsRead(readElement, data))
        return;
    beginFill();
    fillSwitches(*data);

    // A length outside the form's range is shown as read, not clamped to it.
    ui->_lengthSpinBox->setRange(lengthMinimum, spinBoxMaximum);
    // A length of 4 or 120 lies outside 6 to 99 and widens the box. If the record has no length,
    // the box shows 6.
    if (data->contains(ComplexityKeys::minimumLength))
        PageFill::widenToShow(ui->_lengthSpinBox,
                              data->value(ComplexityKeys::minimumLength).toInt());
    else
        ui->_lengthSpinBox->setValue(lengthMinimum);
    remember(ComplexityKeys::minimumLength, *data, {ui->_lengthSpinBox});

    for (const SwitchedNumber &characterClass : switchedNumbers()) {
        // A missing credit counts as 0 and therefore shows the class as off.
        const int credit = data->value(characterClass.key, 0).toInt();
        characterClass.spinBox->setRange(classMinimum, spinBoxMaximum);
        // Only a negative credit requires the class; zero and positive credits read as off.
        characterClass.checkBox->setChecked(credit < 0);
        // Called directly, so the spin box follows its check box without relying on the change
        // signal.
        switchSpinBox(characterClass.spinBox, characterClass.checkBox->checkState());
        // A credit of -2 checks the box and shows 2, which the export turns back into -2. With a
        // credit of 0 or 1 the count is not set from the record.
        if (credit < 0)
            PageFill::widenToShow(characterClass.spinBox, -credit);
        // Both controls are named because a change to either one alters the credit.
        remember(characterClass.key, *data, {characterClass.checkBox, characterClass.spinBox});
    }
    endFill(readElement, data);
}

void LocalPolicyPasswordStructureElementWidget::reset()
{
    LocalPolicyPamOptionsWidget::reset();
    // Done before the role test, so the values of an earlier read are forgotten even when the page
    // is left without a role.
    forgetFill();
    if (role == NoElementWidgetRole)
        return;
    // The range goes first: it undoes a widening by an earlier read, and the minimum set next is
    // sure to lie inside it.
    ui->_lengthSpinBox->setRange(lengthMinimum, spinBoxMaximum);
    ui->_lengthSpinBox->setValue(lengthMinimum);
    for (const Switch &entry : switches())
        entry.checkBox->setChecked(false);
    for (const SwitchedNumber &characterClass : switchedNumbers()) {
        characterClass.checkBox->setChecked(false);
        characterClass.spinBox->setRange(classMinimum, spinBoxMaximum);
        switchSpinBox(characterClass.spinBox, Qt::Unchecked);
    }
}

// The four slots take a Qt::CheckState as an int and apply it to the spin box of their own class.
void LocalPolicyPasswordStructureElementWidget::lowerChangeState(int state)
{
    switchSpinBox(ui->_lowerSpinBox, state);
}

void LocalPolicyPasswordStructureElementWidget::upperChangeState(int state)
{
    switchSpinBox(ui->_upperSpinBox, state);
}

void LocalPolicyPasswordStructureElementWidget::digitChangeState(int state)
{
    switchSpinBox(ui->_digitSpinBox, state);
}

void LocalPolicyPasswordStructureElementWidget::otherChangeState(int state)
{
    switchSpinBox(ui->_otherSpinBox, state);
}
