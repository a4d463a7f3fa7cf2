// The password expiration page attached under every local user of the console.
#include "localuserpolicypasswordmodule.h"

#include "localpolicyhostids.h"
#include "localpolicyrouting.h"
#include "localuserpolicypasswordchangeelementwidget.h"

#include <localpolicyrecordkeys.h>
#include <localuserpolicypasswordexpirationelement.h>
#include <localuserpolicypasswordexpirationreadtask.h>
#include <localuserpolicypasswordexpirationupdatetask.h>

#include <ovk/element.h>

LocalUserPolicyPasswordModule::LocalUserPolicyPasswordModule(Module *passwordModule,
                                                             QObject *parent)
    : Module(QStringLiteral("LocalUserPolicyPasswordModule"), parent, false)
    , passwordModule(passwordModule)
{
    parentId = LocalPolicyHostIds::userModule;
    level = 3;
    setData(QStringLiteral("description"), tr("Support user password expiration policy"));
    insertElementWidget(new LocalUserPolicyPasswordChangeElementWidget(
        passwordModule, *this, Module::isAdministratorHierarchy, nullptr));
    connectElementWidgets();
}

LocalUserPolicyPasswordModule::~LocalUserPolicyPasswordModule() = default;

void LocalUserPolicyPasswordModule::performOperation(ContextOperation *context,
                                                     OperationType operation, ElementData *data,
                                                     int flag)
{
    const bool elementContext
        = context && context->contextType() == ContextOperation::ElementContextType;
    Element *element = elementContext ? context->elementContext() : nullptr;
    const QString type = element ? element->elementType() : QString();
    const bool supplement = type == LocalPolicyElementTypes::userPasswordExpiration;

    // A lost supplement (no context, or an element context without its element) is ignored
    // too; a page or any other kind of context only reaches the base.
    const bool removable = elementContext ? !element || supplement : !context;
    if (operation == RemoveSupplementOperation && removable) {
        // The supplement goes here, so the base never sees it again.
        delete element;
        return;
    }
    if (operation == AttachSupplementOperation && type == LocalPolicyHostIds::userElementType)
        attachSupplement(element);

    if (supplement && operation == ReadOperation)
        refreshTemplates(flag);
    AbstractTask *task
        = LocalPolicyRouting::readOrUpdate<LocalUserPolicyPasswordExpirationReadTask,
                                           LocalUserPolicyPasswordExpirationUpdateTask>(
            supplement ? element : nullptr, operation, data);
    LocalPolicyRouting::passOn(*this, task, context, operation, flag);
}

void LocalUserPolicyPasswordModule::attachSupplement(Element *user)
{
    auto *supplement
        = new LocalUserPolicyPasswordExpirationElement(*this, Module::isAdministratorHierarchy);
    // The per-user tasks take the account name from the title.
    supplement->setTitle(user->title());
    user->append(supplement);
}

void LocalUserPolicyPasswordModule::refreshTemplates(int flag)
{
    // A container not found yet is looked up again at the next read.
    if (!templatesContainer && passwordModule)
        templatesContainer
            = passwordModule->element(LocalPolicyElementTypes::passwordExpirationTemplates);
    if (flag == 0)
        LocalPolicyRouting::refreshTemplates(*this, templatesContainer);
}
