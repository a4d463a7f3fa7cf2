// Reads one expiration template into its row and its editor.
#include "localpolicypasswordexpirationtemplatereadtask.h"

#include "localpolicyrecordkeys.h"
#include "localpolicytemplatefile.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <taskfinish.h>

#include <QObject>

#include <libconfig.h++>

LocalPolicyPasswordExpirationTemplateReadTask::LocalPolicyPasswordExpirationTemplateReadTask(
    Element *element)
    : ReadPropertyHeavyTask(element)
{
    if (element && element->elementData()) {
        auto *record = new ElementData;
        record->insert(PasswordLifeKeys::name,
                       element->elementData()->value(PasswordLifeKeys::name));
        setData(record);
    }
    setDescription(QObject::tr("Read password expiration policy template"));
}

LocalPolicyPasswordExpirationTemplateReadTask::~LocalPolicyPasswordExpirationTemplateReadTask()
    = default;

void LocalPolicyPasswordExpirationTemplateReadTask::run()
{
    ElementData *record = data();
    if (!record)
        return TaskFinish::finish(*this, Failed, LocalPolicyTemplateFile::undefinedTargetMessage());
    const QString name = record->value(PasswordLifeKeys::name).toString();
    ElementData read(*record);
    QString message;
    const bool ok = LocalPolicyTemplateFile::guard(
        [&]() {
            libconfig::Config config;
            if (!LocalPolicyTemplateFile::read(config, &message))
                return false;
            const libconfig::Setting &root = config.getRoot();
            const int index = LocalPolicyTemplateFile::indexOf(root, name);
            if (index < 0) {
                message = LocalPolicyTemplateFile::notExistsMessage(name);
                return false;
            }
            LocalPolicyTemplateFile::readTemplate(root[index], read);
            return true;
        },
        &message, name);
    if (ok) {
        *record = read;
        setStatus(Done);
    } else {
        setStatus(Failed);
        setMessage(message);
    }
    AbstractTask::run();
}

void LocalPolicyPasswordExpirationTemplateReadTask::afterRun()
{
    // A failure skips the base step as well as the copy.
    if (status() == Failed)
        return;
    Element *target = element();
    // Assigns the contents and keeps the row's record object, so pointers to it stay valid. This
    // comes before the base step, which can then see the new values.
    if (target && target->elementData() && data())
        *target->elementData() = *data();
    ReadPropertyHeavyTask::afterRun();
}
