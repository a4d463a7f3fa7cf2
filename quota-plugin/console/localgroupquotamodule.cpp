// Attaches the "Quota" page under every local group of the console.
#include "localgroupquotamodule.h"

#include "localgroupquotaelement.h"
#include "localgroupquotawidget.h"
#include "quotaelementtypes.h"

// Hangs a quota element under each local group the host asks about and registers the page that
// edits it. The base class does the attaching and removing; this module supplies the two element
// types and a factory, which captures nothing because it is passed as a plain function pointer.
LocalGroupQuotaModule::LocalGroupQuotaModule(QObject *parent)
    : QuotaModule(QStringLiteral("LocalGroupQuotaModule"), parent)
{
    parentId = QStringLiteral("LocalGroupModule");
    level = 3;
    setData(QStringLiteral("description"), tr("Support group quota settings"));
    setData(QStringLiteral("administrator"), Module::isAdministrator(*this));
    insertElementWidget(
        new LocalGroupQuotaWidget(*this, Module::isAdministratorHierarchy, nullptr));
    connectElementWidgets();
}

LocalGroupQuotaModule::~LocalGroupQuotaModule() = default;

void LocalGroupQuotaModule::performOperation(ContextOperation *context, OperationType operation,
                                             ElementData *data, int flag)
{
    const bool handled = attachOrRemoveSupplement(
        contextElement(context), operation, QuotaElementTypes::hostGroup(),
        QuotaElementTypes::groupSupplement(), [](Module &module) -> Element * {
            return new LocalGroupQuotaElement(module, Module::isAdministratorHierarchy);
        });
    // After a removal the element of this context is deleted, so the call must stop here. An
    // attach is not reported as handled and goes on.
    if (!handled)
        QuotaModule::performOperation(context, operation, data, flag);
}
