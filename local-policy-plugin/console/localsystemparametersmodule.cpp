// The system lock parameters under the local computer's security node.
#include "localsystemparametersmodule.h"

#include "localpolicyhostids.h"
#include "localpolicyrouting.h"
#include "localpolicysystemparameterselementwidget.h"

#include <localpolicyrecordkeys.h>
#include <localpolicysystemparameterselement.h>
#include <localpolicysystemparametersreadtask.h>
#include <localpolicysystemparametersupdatetask.h>

LocalSystemParametersModule::LocalSystemParametersModule(QObject *parent)
    : Module(QStringLiteral("LocalSystemParametersModule"), parent, false)
{
    parentId = LocalPolicyHostIds::computerModule;
    level = 2;
    setData(QStringLiteral("description"), tr("System parameters"));
    elementNodes().append(
        new LocalPolicySystemParametersElement(*this, Module::isAdministratorHierarchy));
    insertElementWidget(new LocalPolicySystemParametersElementWidget(
        *this, Module::isAdministratorHierarchy, nullptr));
    connectElementWidgets();
}

LocalSystemParametersModule::~LocalSystemParametersModule() = default;

void LocalSystemParametersModule::performOperation(ContextOperation *context,
                                                   OperationType operation, ElementData *data,
                                                   int flag)
{
    Element *element
        = LocalPolicyRouting::elementOf(context, LocalPolicyElementTypes::systemParameters);
    AbstractTask *task = LocalPolicyRouting::readOrUpdate<LocalPolicySystemParametersReadTask,
                                                          LocalPolicySystemParametersUpdateTask>(
        element, operation, data);
    LocalPolicyRouting::passOn(*this, task, context, operation, flag);
}
