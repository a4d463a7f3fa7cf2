// A module that routes expiration operations to the engine tasks, as the plugin's modules do.
#include "expirationtestmodule.h"

#include <localpolicypasswordexpirationreadtask.h>
#include <localpolicypasswordexpirationtemplatecreatetask.h>
#include <localpolicypasswordexpirationtemplatedeletetask.h>
#include <localpolicypasswordexpirationtemplatereadtask.h>
#include <localpolicypasswordexpirationtemplatesreadtask.h>
#include <localpolicypasswordexpirationtemplateupdatetask.h>
#include <localpolicypasswordexpirationupdatetask.h>
#include <localpolicyrecordkeys.h>
#include <localuserpolicypasswordexpirationreadtask.h>
#include <localuserpolicypasswordexpirationupdatetask.h>
#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/elementwidget.h>
#include <ovk/taskobserver.h>

namespace {

const QString templatesType = QStringLiteral("LocalPolicyPasswordExpirationTemplates");

void refreshTemplates(Module *module)
{
    Element *container = module ? module->element(templatesType) : nullptr;
    if (container && container->canFetchMore())
        container->performOperation(ReadChildrenOperation, nullptr, 1);
}

} // namespace

ExpirationTestModule::ExpirationTestModule(const QString &id)
    : Module(id, nullptr, false)
{}

ExpirationTestModule::~ExpirationTestModule() = default;

void ExpirationTestModule::performOperation(ContextOperation *context, OperationType operation,
                                            ElementData *data, int flag)
{
    Element *element = context ? context->elementContext() : nullptr;
    ElementWidget *page = context ? context->elementWidgetContext() : nullptr;
    Call call;
    call.contextType = context ? context->contextType() : -1;
    call.type = element ? element->elementType() : page ? page->elementType : QString();
    call.operation = operation;
    call.record = data ? data->map() : QVariantMap();
    call.flag = flag;
    calls.append(call);

    AbstractTask *task = nullptr;
    if (element) {
        const QString type = element->elementType();
        if (type == LocalPolicyElementTypes::passwordExpiration && operation == ReadOperation) {
            if (flag == 0)
                refreshTemplates(templatesModule);
            task = new LocalPolicyPasswordExpirationReadTask(element);
        } else if (type == LocalPolicyElementTypes::passwordExpiration
                   && operation == UpdateOperation) {
            task = new LocalPolicyPasswordExpirationUpdateTask(element, data);
        } else if (type == templatesType && operation == ReadChildrenOperation) {
            task = new LocalPolicyPasswordExpirationTemplatesReadTask(element, data);
        } else if (type == LocalPolicyElementTypes::passwordExpirationTemplate) {
            if (operation == ReadOperation)
                task = new LocalPolicyPasswordExpirationTemplateReadTask(element);
            else if (operation == UpdateOperation)
                task = new LocalPolicyPasswordExpirationTemplateUpdateTask(element, data);
            else if (operation == DeleteOperation)
                task = new LocalPolicyPasswordExpirationTemplateDeleteTask(element);
        } else if (type == LocalPolicyElementTypes::userPasswordExpiration) {
            if (operation == ReadOperation) {
                if (flag == 0)
                    refreshTemplates(templatesModule);
                task = new LocalUserPolicyPasswordExpirationReadTask(element);
            } else if (operation == UpdateOperation) {
                task = new LocalUserPolicyPasswordExpirationUpdateTask(element, data);
            }
        }
    } else if (page && page->elementType == LocalPolicyElementTypes::passwordExpirationTemplate
               && operation == CreateOperation) {
        task = new LocalPolicyPasswordExpirationTemplateCreateTask(Module::element(templatesType),
                                                                   data);
    }
    Module::performOperation(context, operation, nullptr, flag);
    if (task)
        TaskObserver::instance(nullptr)->performTask(task);
}
