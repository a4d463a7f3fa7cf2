// The password policy branch: default expiration, expiration templates and complexity.
#include "localpolicypasswordmodule.h"

#include "localpolicyhostids.h"
#include "localpolicypasswordchangeglobalelementwidget.h"
#include "localpolicypasswordchangetemplateelementwidget.h"
#include "localpolicypasswordstructureelementwidget.h"
#include "localpolicyrouting.h"

#include <localpolicypasswordcomplexityelement.h>
#include <localpolicypasswordcomplexityreadtask.h>
#include <localpolicypasswordcomplexityupdatetask.h>
#include <localpolicypasswordelement.h>
#include <localpolicypasswordexpirationelement.h>
#include <localpolicypasswordexpirationreadtask.h>
#include <localpolicypasswordexpirationtemplatecreatetask.h>
#include <localpolicypasswordexpirationtemplatedeletetask.h>
#include <localpolicypasswordexpirationtemplatereadtask.h>
#include <localpolicypasswordexpirationtemplatesreadtask.h>
#include <localpolicypasswordexpirationtemplateupdatetask.h>
#include <localpolicypasswordexpirationupdatetask.h>
#include <localpolicypasswordexpirtaiontemplateselement.h>
#include <localpolicyrecordkeys.h>

#include <ovk/elementwidget.h>
#include <ovk/supplementelementselementwidget.h>

// Builds the password policy branch and turns operations on it into tasks. The constructor
// registers the nodes and the pages that show them. Later, performOperation chooses a task from
// the context: an element context goes by element type and operation, while a page context serves
// the creation of a template. The result, which may be null, goes to LocalPolicyRouting::passOn,
// which runs the base class first and the task second. Reading the expiration defaults also asks
// for fresh templates beforehand.
LocalPolicyPasswordModule::LocalPolicyPasswordModule(QObject *parent)
    : Module(QStringLiteral("LocalPolicyPasswordModule"), parent, false)
{
    parentId = LocalPolicyHostIds::computerModule;
    level = 2;
    setData(QStringLiteral("description"),
            tr("Support password expiration and complexity policies"));
    elementNodes().append(new LocalPolicyPasswordElement(*this, Module::isAdministratorHierarchy));
    elementNodes().append(
        new LocalPolicyPasswordExpirationElement(*this, Module::isAdministratorHierarchy));
    elementNodes().append(
        new LocalPolicyPasswordExpirtaionTemplatesElement(*this, Module::isAdministratorHierarchy));
    elementNodes().append(
        new LocalPolicyPasswordComplexityElement(*this, Module::isAdministratorHierarchy));
    insertElementWidget(new LocalPolicyPasswordChangeGlobalElementWidget(
        *this, Module::isAdministratorHierarchy, nullptr));
    insertElementWidget(new LocalPolicyPasswordChangeTemplateElementWidget(
        *this, Module::isAdministratorHierarchy, nullptr));
    // The container of templates has no page class of its own here; the framework's page is bound
    // to it by element type.
    insertElementWidget(new SupplementElementsElementWidget(
        LocalPolicyElementTypes::passwordExpirationTemplates, tr("Expiration templates"), *this,
        Module::isAdministratorHierarchy));
    insertElementWidget(new LocalPolicyPasswordStructureElementWidget(
        *this, Module::isAdministratorHierarchy, nullptr));
    // Runs after the last insertion; a page inserted below this call would not be there yet when
    // it runs.
    connectElementWidgets();
}

LocalPolicyPasswordModule::~LocalPolicyPasswordModule() = default;

// The task stays null for a null context, a context of another type, or a pair of type and
// operation without a task. passOn is called even then, so the base class still receives the
// operation. For example, DeleteOperation on the complexity element matches its type, but
// readOrUpdate returns null for it, and the base class alone acts.
void LocalPolicyPasswordModule::performOperation(ContextOperation *context, OperationType operation,
                                                 ElementData *data, int flag)
{
    AbstractTask *task = nullptr;
    if (context && context->contextType() == ContextOperation::ElementContextType) {
        Element *element = context->elementContext();
        // Just the read of the defaults refreshes the templates; an update does not. The request
        // goes out before the read task is created and handed over. With flag 0 the list is
        // refreshed, with flag 1 it is left alone.
        if (element && element->elementType() == LocalPolicyElementTypes::passwordExpiration
            && operation == ReadOperation)
            refreshTemplates(flag);
        if (element)
            task = createElementTask(element, operation, data);
    } else if (context && context->contextType() == ContextOperation::ElementWidgetContextType) {
        if (ElementWidget *page = context->elementWidgetContext())
            task = createPageTask(page, operation, data);
    }
    LocalPolicyRouting::passOn(*this, task, context, operation, flag);
}

// Looks the container up anew on each call instead of keeping a pointer. The result can be null,
// and both users allow for that: createPageTask tests it, and LocalPolicyRouting::refreshTemplates
// ignores a null container.
Element *LocalPolicyPasswordModule::templatesContainer() const
{
    return element(LocalPolicyElementTypes::passwordExpirationTemplates);
}

// The expiration editors offer the templates for import, so their list must be current before
// the expiration settings arrive. A nested read (flag set) never refreshes again.
void LocalPolicyPasswordModule::refreshTemplates(int flag)
{
    if (flag == 0)
        LocalPolicyRouting::refreshTemplates(*this, templatesContainer());
}

// Chooses first by element type and then by operation. The element must not be null, which
// performOperation checks before the call. A null result means that this module has no task for
// the pair, not that something failed.
AbstractTask *LocalPolicyPasswordModule::createElementTask(Element *element,
                                                           OperationType operation,
                                                           ElementData *data)
{
    using namespace LocalPolicyRouting;
    const QString type = element->elementType();
    if (type == LocalPolicyElementTypes::passwordExpiration)
        return readOrUpdate<LocalPolicyPasswordExpirationReadTask,
                            LocalPolicyPasswordExpirationUpdateTask>(element, operation, data);
    if (type == LocalPolicyElementTypes::passwordComplexity)
        return readOrUpdate<LocalPolicyPasswordComplexityReadTask,
                            LocalPolicyPasswordComplexityUpdateTask>(element, operation, data);
    if (type == LocalPolicyElementTypes::passwordExpirationTemplate) {
        // Deletion has to be picked out before readOrUpdate, which knows reading and updating and
        // would return null for it.
        if (operation == DeleteOperation)
            return new LocalPolicyPasswordExpirationTemplateDeleteTask(element);
        return readOrUpdate<LocalPolicyPasswordExpirationTemplateReadTask,
                            LocalPolicyPasswordExpirationTemplateUpdateTask>(element, operation,
                                                                             data);
    }
    // This is the operation that LocalPolicyRouting::refreshTemplates requests from the container,
    // and it passes no record, so data can be null here.
    if (type == LocalPolicyElementTypes::passwordExpirationTemplates
        && operation == ReadChildrenOperation)
        return new LocalPolicyPasswordExpirationTemplatesReadTask(element, data);
    return nullptr;
}

AbstractTask *LocalPolicyPasswordModule::createPageTask(ElementWidget *page,
                                                        OperationType operation,
                                                        ElementData *data) const
{
    // Other operations and other pages get no task from a page context; reads, updates and
    // deletions are chosen in createElementTask from the element.
    if (operation != CreateOperation
        || page->elementType != LocalPolicyElementTypes::passwordExpirationTemplate)
        return nullptr;
    // A template being created has no element yet, so the task is given the container it will
    // belong to. Without a container no task is created.
    Element *container = templatesContainer();
    if (!container)
        return nullptr;
    return new LocalPolicyPasswordExpirationTemplateCreateTask(container, data);
}
