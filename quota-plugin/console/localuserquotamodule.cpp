// Attaches the "Quota" page under every local user of the console.
#include "localuserquotamodule.h"

#include "localuserquotaelement.h"
#include "localuserquotawidget.h"
#include "quotaelementtypes.h"

// Hangs a quota element under each local user the host asks about and registers the page that
// edits it. Attaching and removing are done by the base class, which gets the host type, the
// supplement type and a factory without captures, as it takes a plain function pointer.
LocalUserQuotaModule::LocalUserQuotaModule(QObject *parent)
    : QuotaModule(QStringLiteral("LocalUserQuotaModule"), parent)
{
    parentId = QStringLiteral("LocalUserModule");
    level = 3;
    setData(QStringLiteral("description"), tr("Support user quota settings"));
    setData(QStringLiteral("administrator"), Module::isAdministrator(*this));
    insertElementWidget(new LocalUserQuotaWidget(*this, Module::isAdministratorHierarchy, nullptr));
    connectElementWidgets();
}

LocalUserQuotaModule::~LocalUserQuotaModule() = default;

// Only a removal ends the call, because it deletes the element that the context refers to; an
// attach and all other operations continue to the base class.
void LocalUserQuotaModule::performOperation(ContextOperation *context, OperationType operation,
                                            ElementData *data, int flag)
{
    const bool handled = attachOrRemoveSupplement(
        contextElement(context), operation, QuotaElementTypes::hostUser(),
        QuotaElementTypes::userSupplement(), [](Module &module) -> Element * {
            return new LocalUserQuotaElement(module, Module::isAdministratorHierarchy);
        });
    if (!handled)
        QuotaModule::performOperation(context, operation, data, flag);
}
