// The expiration page of the defaults and of one account, with import from a template.
#include "localpolicypasswordchangeelementwidget.h"

#include "ui_localpolicypasswordchangeelementwidget.h"

#include <localpolicyrecordkeys.h>
#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <ovk/singlechoicedialog.h>
#include <ovk/treenodemodel.h>

// The dialog is a child of the page and is deleted with it. The password module is only kept as a
// pointer here, and its templates are looked up later by linkExternalElements().
LocalPolicyPasswordChangeElementWidget::LocalPolicyPasswordChangeElementWidget(
    Module *passwordModule, Module &module, AccessPredicate predicate, QWidget *parent)
    : ViewEditElementWidget(module, predicate, parent)
    , m_ui(new Ui_LocalPolicyPasswordChangeElementWidget)
    , templatesDialog(new SingleChoiceDialog(this))
    , passwordModule(passwordModule)
{
    m_ui->setupUi(this);
    connect(m_ui->_passwordLifeWidget, &PaswordLifeWidget::policyChanged, this,
            &ViewEditElementWidget::changeContent);
    connect(m_ui->_importPushButton, &QPushButton::clicked, this,
            &LocalPolicyPasswordChangeElementWidget::importFromTemplate);
    // The name and the four day counts; not the tree column nor the expiry date.
    templatesDialog->setAcceptColumns({1, 2, 3, 4, 5});
    // The page starts locked. A lock request returns before any template lookup, so this call
    // needs nothing from the password module.
    blockEditWidget(true);
}

LocalPolicyPasswordChangeElementWidget::~LocalPolicyPasswordChangeElementWidget()
{
    delete m_ui;
}

ElementData *LocalPolicyPasswordChangeElementWidget::exportElementData() const
{
    auto *record = new ElementData;
    // The name is the title of the bound element, or empty when none is bound. The day counts are
    // then added to the same record by the embedded widget.
    record->insert(PasswordLifeKeys::name, element ? element->title() : QString());
    m_ui->_passwordLifeWidget->exportElementData(record);
    return record;
}

void LocalPolicyPasswordChangeElementWidget::afterSuccessfulRead(Element *readElement,
                                                                 ElementData *data)
{
    // A read for another element, in another role or without data leaves the page as it is.
    if (!readElement || readElement != element || role != ViewEditElementWidgetRole || !data)
        return;
    if (!editBlocked)
        blockEditWidget(true);
    // The result is ignored on purpose: the read values are shown even while no templates can be
    // found, and the next unlock tries to link again.
    linkExternalElements();
    m_ui->_passwordLifeWidget->importElementData(data);
    ViewEditElementWidget::afterSuccessfulRead(readElement, data);
}

bool LocalPolicyPasswordChangeElementWidget::linkExternalElements()
{
    // A set container means the dialog's model already has it as root, so the work is done once.
    // Every failure below leaves it null, and a later call tries again.
    if (templatesContainer)
        return true;
    if (!passwordModule)
        return false;
    templatesContainer
        = passwordModule->element(LocalPolicyElementTypes::passwordExpirationTemplates);
    if (!templatesContainer)
        return false;
    auto *model = qobject_cast<TreeNodeModel *>(templatesDialog->model());
    if (!model) {
        // Without this, the next call would return true at the top although the dialog shows no
        // templates.
        templatesContainer = nullptr;
        return false;
    }
    model->setRootNode(templatesContainer);
    return true;
}

void LocalPolicyPasswordChangeElementWidget::reset()
{
    ViewEditElementWidget::reset();
    // With no role the embedded widget keeps its contents.
    if (role != NoElementWidgetRole)
        m_ui->_passwordLifeWidget->clear();
}

void LocalPolicyPasswordChangeElementWidget::blockEditWidget(bool block)
{
    // Unlocking requires the templates: if they cannot be linked, a request to unlock ends up
    // locking the page. The lock test comes first, so a plain lock never triggers the lookup.
    if (block || !linkExternalElements()) {
        m_ui->_passwordLifeWidget->blockControlSignals(true);
        m_ui->_passwordLifeWidget->setEnabled(false);
        m_ui->_importPushButton->setEnabled(false);
        editBlocked = true;
        return;
    }
    m_ui->_passwordLifeWidget->blockControlSignals(false);
    // Outside the view and edit role the page counts as unlocked, but the enabled state of its
    // controls is left alone.
    if (role != ViewEditElementWidgetRole) {
        editBlocked = false;
        return;
    }
    const bool editable = isEditable();
    m_ui->_passwordLifeWidget->setEnabled(editable);
    m_ui->_importPushButton->setEnabled(editable);
    editBlocked = !editable;
}

void LocalPolicyPasswordChangeElementWidget::importFromTemplate()
{
    if (editBlocked)
        return;
    if (templatesDialog->exec() != QDialog::Accepted)
        return;
    // The cast gives null both when no node was chosen and when the node is not an Element. Either
    // way the page stays unchanged.
    auto *chosen = qobject_cast<Element *>(templatesDialog->choosenTreeNode());
    if (!chosen)
        return;
    const ElementData *record = chosen->elementData();
    if (!record)
        return;
    // Cleared first, so a value the template does not carry is not left over from the account
    // shown before. This happens only after the record is known to exist, so a failed choice
    // erases nothing.
    m_ui->_passwordLifeWidget->clear();
    m_ui->_passwordLifeWidget->importElementData(record);
    // Reports the import as a change of the page, just as a policyChanged signal from the embedded
    // widget would.
    changeContent();
}
