// Removes one expiration template from the template file.
#include "localpolicypasswordexpirationtemplatedeletetask.h"

#include "localpolicytemplatefile.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>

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
    if (!data()) {
        setStatus(Failed);
        setMessage(LocalPolicyTemplateFile::undefinedTargetMessage());
        AbstractTask::run();
        return;
    }
    const QString name = data()->value(QStringLiteral("name")).toString();
    QString message;
    const bool ok = LocalPolicyTemplateFile::guard(
        [&]() {
            libconfig::Config config;
            if (!LocalPolicyTemplateFile::read(config, &message))
                return false;
            libconfig::Setting &root = config.getRoot();
            const int index = LocalPolicyTemplateFile::indexOf(root, name);
            // A template no longer in the file counts as a failure, and nothing is written.
            if (index < 0) {
                message = LocalPolicyTemplateFile::notExistsMessage(name);
                return false;
            }
            // The cast relies on the check above: -1 would turn into a huge unsigned index.
            root.remove(static_cast<unsigned int>(index));
            return LocalPolicyTemplateFile::write(config, &message);
        },
        &message, name);
    if (ok) {
        setStatus(Done);
    } else {
        setStatus(Failed);
        setMessage(message);
    }
    AbstractTask::run();
}
