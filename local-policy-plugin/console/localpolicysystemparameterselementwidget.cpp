// The system lock parameters page: one box per lock whose tool is installed, then a reboot.
#include "localpolicysystemparameterselementwidget.h"

#include "ui_localpolicysystemparameterselementwidget.h"

#include <localpolicyrecordkeys.h>
#include <localpolicysystemparametersreadtask.h>
#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <rebootrequest.h>

#include <QMessageBox>

// Shows system locks as check boxes and sends changed states back, then offers a reboot. A map
// from record key to box drives the fill, the export, the reset and the locking. A lock has three
// possible states here: on, off, or unknown when the read brought no value for it. Unknown locks
// are remembered in m_fill as invalid values, which keeps their boxes disabled and their keys out
// of the export. Changes are applied only after a read that did not fail.
LocalPolicySystemParametersElementWidget::LocalPolicySystemParametersElementWidget(
    Module &module, AccessPredicate predicate, QWidget *parent)
    : ViewEditElementWidget(module, predicate, parent)
    , ui(new Ui_LocalPolicySystemParametersElementWidget)
{
    elementType = LocalPolicyElementTypes::systemParameters;
    ui->setupUi(this);

    checkBoxByKey = {{SystemParameterKeys::exLatch, ui->_exLatch},
                     {SystemParameterKeys::macrosLock, ui->_checkBoxMacrosLock},
                     {SystemParameterKeys::ptraceLock, ui->_checkBoxPtraceLock},
                     {SystemParameterKeys::dorskLock, ui->_checkBoxDorskLock},
                     {SystemParameterKeys::ulimitsLock, ui->_checkBoxUlimitsLock},
                     {SystemParameterKeys::shutdownLock, ui->_checkBoxShutdownLock},
                     {SystemParameterKeys::chattrLock, ui->_checkBoxChattrLock},
                     {SystemParameterKeys::ufwEnabled, ui->_checkBoxUfw},
                     {SystemParameterKeys::mountLock, ui->_checkBoxMountLock}};

    // Tools are not looked for again while the page lives.
    const QStringList available = LocalPolicySystemParametersReadTask::availableParameters();
    // Hides the box's parent widget, not just the box. A hidden box stays in the map and is still
    // filled, exported and reset like the others.
    for (auto it = checkBoxByKey.cbegin(); it != checkBoxByKey.cend(); ++it)
        it.value()->parentWidget()->setVisible(available.contains(it.key()));

    // Needs the map filled above: it locks the boxes it finds there, and with an empty map none
    // would be locked.
    blockEditWidget(true);
}

LocalPolicySystemParametersElementWidget::~LocalPolicySystemParametersElementWidget()
{
    delete ui;
}

// Only the locks the read could tell go back, each as read unless its box was clicked: a lock
// of unknown state is never switched.
ElementData *LocalPolicySystemParametersElementWidget::exportElementData() const
{
    auto *record = new ElementData;
    // Visibility plays no part here; a key is left out when the read gave no value for it.
    for (auto it = checkBoxByKey.cbegin(); it != checkBoxByKey.cend(); ++it)
        exportCheckBoxState(it.value(), record, it.key());
    return record;
}

void LocalPolicySystemParametersElementWidget::afterSuccessfulRead(Element *readElement,
                                                                   ElementData *data)
{
    // A read for another element or outside the view role leaves the boxes, the memory and
    // m_filled as they were.
    if (!readElement || readElement != element || role != ViewEditElementWidgetRole || !data)
        return;
    // Signals are blocked before the boxes are set, so the fill does not look like clicks.
    if (!editBlocked)
        blockEditWidget(true);
    m_fill.clear();
    for (auto it = checkBoxByKey.cbegin(); it != checkBoxByKey.cend(); ++it) {
        importCheckBoxState(it.value(), data, it.key());
        // For a key missing from the record this stores an invalid value, which is the mark
        // isUnknown looks for.
        m_fill.remember(it.key(), data->value(it.key()), {it.value()});
    }
    // After a failed read the boxes are still set, but the flag stays false and
    // applyContentChanges does nothing.
    m_filled = lastReadStatus() != TaskDescription::Failed;
    // Comes last, so that a later unblocking finds m_fill complete and can keep the unknown locks
    // disabled.
    ViewEditElementWidget::afterSuccessfulRead(readElement, data);
}

void LocalPolicySystemParametersElementWidget::afterSuccessfulUpdate()
{
    // The update is already done at this point, and the answer decides just about the reboot. No
    // is the default button, so pressing Enter does not restart the machine.
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Reboot Request"), tr("Reboot required to have changes take effect. Continue?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        RebootRequest::perform(this);
}

void LocalPolicySystemParametersElementWidget::reset()
{
    ViewEditElementWidget::reset();
    // The memory and the flag are cleared before the role test, so a page without a role cannot
    // apply states from an earlier read.
    m_fill.clear();
    m_filled = false;
    if (role == NoElementWidgetRole)
        return;
    for (QCheckBox *checkBox : qAsConst(checkBoxByKey)) {
        // Takes back the third state and the tooltip that an unknown lock may have left on the
        // box.
        checkBox->setTristate(false);
        checkBox->setChecked(false);
        checkBox->setToolTip(QString());
    }
}

void LocalPolicySystemParametersElementWidget::blockEditWidget(bool block)
{
    for (QCheckBox *checkBox : qAsConst(checkBoxByKey))
        checkBox->blockSignals(block);
    // Enabling takes three things together: a request to unblock, the view role and a predicate
    // that agrees. If one is missing, the boxes are disabled and editBlocked is true, even when
    // unblocking was asked for.
    const bool enable = !block && role == ViewEditElementWidgetRole && isEditable();
    // An unknown lock stays disabled on an otherwise editable page. If the record lacked the
    // ptraceLock key, that box stays grey while its neighbours can be clicked.
    for (auto it = checkBoxByKey.cbegin(); it != checkBoxByKey.cend(); ++it)
        it.value()->setEnabled(enable && !isUnknown(it.key()));
    editBlocked = !enable;
}

void LocalPolicySystemParametersElementWidget::applyContentChanges()
{
    // Before a successful read no box holds a state that was read.
    if (!m_filled)
        return;
    ViewEditElementWidget::applyContentChanges();
}

void LocalPolicySystemParametersElementWidget::importCheckBoxState(QCheckBox *checkBox,
                                                                   ElementData *data,
                                                                   const QString &key)
{
    // The test separates a missing key from a stored false; value(key, false) alone would show
    // both as an unchecked box.
    if (data->contains(key)) {
        checkBox->setTristate(false);
        checkBox->setChecked(data->value(key, false).toBool());
        checkBox->setToolTip(QString());
    } else {
        // Its check failed, its unit is static or masked, or its tool did not answer.
        checkBox->setTristate(true);
        checkBox->setCheckState(Qt::PartiallyChecked);
        checkBox->setToolTip(tr("The state of this parameter could not be read, so it "
                                "cannot be changed here."));
    }
}

void LocalPolicySystemParametersElementWidget::exportCheckBoxState(QCheckBox *checkBox,
                                                                   ElementData *data,
                                                                   const QString &key) const
{
    // Two different cases are left out: a key that no read has remembered since the last clear,
    // and a key remembered without a valid value.
    if (!m_fill.isRemembered(key) || isUnknown(key))
        return;
    data->insert(key, m_fill.exportValue(key, checkBox->isChecked()));
}

// Returns false for a key that was not remembered at all, which is why the export tests
// isRemembered separately. A stored false is a valid value and counts as known; a key absent from
// the record gives an invalid one and counts as unknown.
bool LocalPolicySystemParametersElementWidget::isUnknown(const QString &key) const
{
    return m_fill.isRemembered(key) && !m_fill.readValue(key).isValid();
}
