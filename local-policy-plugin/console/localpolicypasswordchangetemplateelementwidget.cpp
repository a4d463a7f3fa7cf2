// The page of one named expiration template; also creates new templates.
#include "localpolicypasswordchangetemplateelementwidget.h"

#include "ui_localpolicypasswordchangetemplateelementwidget.h"

#include <localpolicyrecordkeys.h>
#include <ovk/element.h>
#include <ovk/elementdata.h>

// Shows an expiration template as a name and a set of lifetime settings, both for viewing an
// existing template and for creating a new one. A read fills the controls and stores the name it
// found in m_fill, which the export consults later. Control signals stay blocked during the fill,
// so it is not mistaken for typing. An empty name makes the content invalid.
LocalPolicyPasswordChangeTemplateElementWidget::LocalPolicyPasswordChangeTemplateElementWidget(
    Module &module, AccessPredicate predicate, QWidget *parent)
    : ViewEditElementWidget(module, predicate, parent)
    , m_ui(new Ui_LocalPolicyPasswordChangeTemplateElementWidget)
{
    m_ui->setupUi(this);
    elementType = LocalPolicyElementTypes::passwordExpirationTemplate;
    connect(m_ui->_passwordLifeWidget, &PaswordLifeWidget::policyChanged, this,
            &ViewEditElementWidget::changeContent);
    connect(m_ui->_nameLineEdit, &QLineEdit::textChanged, this,
            &ViewEditElementWidget::changeContent);
    blockEditWidget(true);
}

LocalPolicyPasswordChangeTemplateElementWidget::~LocalPolicyPasswordChangeTemplateElementWidget()
{
    delete m_ui;
}

QString LocalPolicyPasswordChangeTemplateElementWidget::caption() const
{
    // While a new template is being created there is no element to ask, so a fixed title stands
    // in.
    if (element)
        return element->caption();
    return tr("Create expiration password policy template");
}

void LocalPolicyPasswordChangeTemplateElementWidget::beforeCreation()
{
    m_ui->_nameLineEdit->setFocus(Qt::OtherFocusReason);
}

// Allocates a new record on each call and keeps no pointer to it. The lifetime widget adds its own
// values to the same record.
ElementData *LocalPolicyPasswordChangeTemplateElementWidget::exportElementData() const
{
    auto *record = new ElementData;
    record->insert(PasswordLifeKeys::name,
                   m_fill.exportValue(PasswordLifeKeys::name, m_ui->_nameLineEdit->text()));
    m_ui->_passwordLifeWidget->exportElementData(record);
    return record;
}

void LocalPolicyPasswordChangeTemplateElementWidget::afterSuccessfulRead(Element *readElement,
                                                                         ElementData *data)
{
    // A read that belongs to another element, or that arrives while the page is creating a
    // template, must not overwrite the form.
    if (!readElement || readElement != element || role != ViewEditElementWidgetRole || !data)
        return;
    // Blocking comes before setText, which would otherwise emit textChanged and run changeContent.
    if (!editBlocked)
        blockEditWidget(true);
    const QVariant name = data->value(PasswordLifeKeys::name);
    m_ui->_nameLineEdit->setText(name.toString());
    m_fill.clear();
    // The clear above drops the name of an earlier read, so the memory matches the element now
    // shown.
    m_fill.remember(PasswordLifeKeys::name, name, {m_ui->_nameLineEdit});
    m_ui->_passwordLifeWidget->importElementData(data);
    ViewEditElementWidget::afterSuccessfulRead(readElement, data);
}

void LocalPolicyPasswordChangeTemplateElementWidget::reset()
{
    ViewEditElementWidget::reset();
    if (role == NoElementWidgetRole)
        return;
    m_fill.clear();
    m_ui->_nameLineEdit->clear();
    m_ui->_passwordLifeWidget->clear();
}

bool LocalPolicyPasswordChangeTemplateElementWidget::isContentValid() const
{
    // The name is the one field tested here; the lifetime settings do not affect the result.
    return !m_ui->_nameLineEdit->text().isEmpty();
}

// Blocking silences the controls and disables them together. Unblocking restores the signals
// first, but enables the controls only in the view or create role and if isEditable() agrees: a
// viewed template whose predicate refuses ends up disabled with editBlocked true.
void LocalPolicyPasswordChangeTemplateElementWidget::blockEditWidget(bool block)
{
    m_ui->_nameLineEdit->blockSignals(block);
    m_ui->_passwordLifeWidget->blockControlSignals(block);
    if (block) {
        setControlsEnabled(false);
        editBlocked = true;
        return;
    }
    if (role == ViewEditElementWidgetRole || role == CreateElementWidgetRole) {
        // Creating a template changes the system like any edit: the same predicate holds.
        const bool editable = isEditable();
        setControlsEnabled(editable);
        editBlocked = !editable;
        return;
    }
    editBlocked = false;
}

void LocalPolicyPasswordChangeTemplateElementWidget::setControlsEnabled(bool enabled)
{
    m_ui->_nameLineEdit->setEnabled(enabled);
    m_ui->_passwordLifeWidget->setEnabled(enabled);
}
