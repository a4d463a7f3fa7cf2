// Adds a new expiration template to the template file and a row for it.
#include "localpolicypasswordexpirationtemplatecreatetask.h"

#include "localpolicypasswordexpirationtemplateelement.h"
#include "localpolicyrecordkeys.h"
#include "localpolicytemplatefile.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <taskfinish.h>

#include <QObject>

#include <libconfig.h++>

// Adds a named template in two stages. run() loads the template file into a local configuration,
// checks the name, adds the group and writes the file back; afterRun() then gives the container a
// matching row. The task's record feeds both stages, and a failed status stops the second from
// adding a row.
LocalPolicyPasswordExpirationTemplateCreateTask::LocalPolicyPasswordExpirationTemplateCreateTask(
    Element *container, ElementData *data)
    : CreateTask(container, data)
{
    setDescription(QObject::tr("Create password expiration policy template"));
}

LocalPolicyPasswordExpirationTemplateCreateTask::~LocalPolicyPasswordExpirationTemplateCreateTask()
    = default;

void LocalPolicyPasswordExpirationTemplateCreateTask::run()
{
    const ElementData record = data() ? *data() : ElementData();
    const QString name = record.value(PasswordLifeKeys::name).toString();
    QString message;
    const bool ok = LocalPolicyTemplateFile::edit(
        name, &message, [&](libconfig::Setting &root, QString *reason) {
            if (LocalPolicyTemplateFile::isTaken(root, name)) {
                *reason = LocalPolicyTemplateFile::alreadyExistsMessage(name);
                return false;
            }
            if (!LocalPolicyTemplateFile::isValidName(name)) {
                *reason = LocalPolicyTemplateFile::invalidNameMessage(name);
                return false;
            }
            LocalPolicyTemplateFile::addTemplate(root, name, record);
            return true;
        });
    if (!ok)
        return TaskFinish::finish(*this, Failed, message);
    TaskFinish::finish(*this, Done);
}

void LocalPolicyPasswordExpirationTemplateCreateTask::afterRun()
{
    CreateTask::afterRun();
    Element *container = element();
    if (status() == Failed || !container || !container->module() || !data())
        return;
    Module &module = *container->module();
    if (module.isParanoid())
        return;
    auto *row = new LocalPolicyPasswordExpirationTemplateElement(module,
                                                                 Module::isAdministratorHierarchy);
    row->setTitle(data()->value(PasswordLifeKeys::name).toString());
    row->setElementData(new ElementData(*data()));
    container->append(row);
    row->emitSetCurrentNode();
}
