// Removes one expiration template from the template file.
#include "localpolicypasswordexpirationtemplatedeletetask.h"

#include "localpolicyrecordkeys.h"
#include "localpolicytemplatefile.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <taskfinish.h>

#include <QObject>

#include <libconfig.h++>

// Deletes one named group from the template file. The constructor copies the row's record, and
// run() uses only the name in that copy to find the group, remove it from the loaded configuration
// and write the file back. The tree is not touched here.
LocalPolicyPasswordExpirationTemplateDeleteTask::LocalPolicyPasswordExpirationTemplateDeleteTask(
    Element *element)
    : DeleteTask(element)
{
    // With no element or no record the data stays unset, which run() reports as an undefined
    // target.
    if (element && element->elementData())
        setData(new ElementData(*element->elementData()));
    setDescription(QObject::tr("Remove password expiration policy template"));
}

LocalPolicyPasswordExpirationTemplateDeleteTask::~LocalPolicyPasswordExpirationTemplateDeleteTask()
    = default;

void LocalPolicyPasswordExpirationTemplateDeleteTask::run()
{
    if (!data())
        return TaskFinish::finish(*this, Failed, LocalPolicyTemplateFile::undefinedTargetMessage());
    const QString name = data()->value(PasswordLifeKeys::name).toString();
    QString message;
    const bool ok = LocalPolicyTemplateFile::edit(
        name, &message, [&](libconfig::Setting &root, QString *reason) {
            const int index = LocalPolicyTemplateFile::indexOf(root, name);
            if (index < 0) {
                *reason = LocalPolicyTemplateFile::notExistsMessage(name);
                return false;
            }
            root.remove(static_cast<unsigned int>(index));
            return true;
        });
    if (!ok)
        return TaskFinish::finish(*this, Failed, message);
    TaskFinish::finish(*this, Done);
}
