// What the lockout and complexity pages share: PAM module switches, numbers behind check boxes,
// locking, and a fill remembered so that an apply sends back untouched options as read.
#include "localpolicypamoptionswidget.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>

#include <QCheckBox>
#include <QSpinBox>

LocalPolicyPamOptionsWidget::LocalPolicyPamOptionsWidget(Module &module, AccessPredicate predicate,
                                                         QWidget *parent)
    : ViewEditElementWidget(module, predicate, parent)
{}

LocalPolicyPamOptionsWidget::~LocalPolicyPamOptionsWidget() = default;

QList<QWidget *> LocalPolicyPamOptionsWidget::otherControls() const
{
    return {};
}

QList<QWidget *> LocalPolicyPamOptionsWidget::controls() const
{
    QList<QWidget *> all;
    for (const Switch &entry : switches())
        all.append(entry.checkBox);
    all.append(otherControls());
    for (const SwitchedNumber &number : switchedNumbers())
        all << number.checkBox << number.spinBox;
    return all;
}

void LocalPolicyPamOptionsWidget::blockEditWidget(bool block)
{
    const QList<QWidget *> all = controls();
    for (QWidget *control : all)
        control->blockSignals(block);

    if (!block && role != ViewEditElementWidgetRole) {
        editBlocked = false;
        return;
    }
    const bool enable = !block && isEditable();
    for (QWidget *control : all)
        control->setEnabled(enable);
    if (enable) {
        for (const SwitchedNumber &number : switchedNumbers())
            number.spinBox->setEnabled(number.checkBox->isChecked());
    }
    editBlocked = !enable;
}

void LocalPolicyPamOptionsWidget::applyContentChanges()
{
    // Before a successful read the controls hold no record: applying them would rewrite the
    // module line from the form's defaults.
    if (!m_filled)
        return;
    ViewEditElementWidget::applyContentChanges();
}

bool LocalPolicyPamOptionsWidget::acceptsRead(Element *readElement, const ElementData *data) const
{
    return readElement && readElement == element && role == ViewEditElementWidgetRole && data;
}

void LocalPolicyPamOptionsWidget::beginFill()
{
    if (!editBlocked)
        blockEditWidget(true);
    forgetFill();
}

void LocalPolicyPamOptionsWidget::fillSwitches(const ElementData &data)
{
    for (const Switch &entry : switches()) {
        entry.checkBox->setChecked(data.value(entry.key, false).toBool());
        remember(entry.key, data, {entry.checkBox});
    }
}

void LocalPolicyPamOptionsWidget::remember(const QString &key, const ElementData &data,
                                           const QList<QWidget *> &controls)
{
    m_fill.remember(key, data.value(key), controls);
}

void LocalPolicyPamOptionsWidget::endFill(Element *readElement, ElementData *data)
{
    m_filled = lastReadStatus() != TaskDescription::Failed;
    ViewEditElementWidget::afterSuccessfulRead(readElement, data);
}

void LocalPolicyPamOptionsWidget::forgetFill()
{
    m_fill.clear();
    m_filled = false;
}

void LocalPolicyPamOptionsWidget::exportSwitches(ElementData *record) const
{
    for (const Switch &entry : switches())
        exportSetting(record, entry.key, entry.checkBox->isChecked());
}

void LocalPolicyPamOptionsWidget::exportSetting(ElementData *record, const QString &key,
                                                const QVariant &shown) const
{
    const QVariant value = m_fill.exportValue(key, shown);
    if (value.isValid())
        record->insert(key, value);
}

void LocalPolicyPamOptionsWidget::switchSpinBox(QSpinBox *spinBox, int state)
{
    const bool on = state == Qt::Checked;
    if (on) {
        spinBox->setSpecialValueText(QString());
    } else {
        // The minimum with a blank special text shows an empty box.
        spinBox->setSpecialValueText(QStringLiteral(" "));
        if (spinBox->value() != spinBox->minimum())
            spinBox->setValue(spinBox->minimum());
    }
    // A locked page keeps its spin boxes locked; unlocking enables the checked ones.
    spinBox->setEnabled(on && !editBlocked);
}
