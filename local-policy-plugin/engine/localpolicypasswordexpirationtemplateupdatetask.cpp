// Rewrites one expiration template, under its old or a new name.
#include "localpolicypasswordexpirationtemplateupdatetask.h"

#include "localpolicytemplatefile.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>

#include <QObject>

#include <libconfig.h++>

// Replaces a template's group with one built from the edited record, which also covers renaming.
// The constructor remembers the row's old name, run() finds the group by it and writes the new
// group under the record's name, and afterRun() brings the row into line. All checks come before
// the old group is removed, so a rejected name leaves the file as it was.
LocalPolicyPasswordExpirationTemplateUpdateTask::LocalPolicyPasswordExpirationTemplateUpdateTask(
    Element *element, ElementData *data)
    : UpdateTask(element, data)
{
    if (element && element->elementData()) {
        // Tells a missing row apart from a row whose name is empty.
        m_hasTarget = true;
        m_oldName = element->elementData()->value(QStringLiteral("name")).toString();
    }
    setDescription(QObject::tr("Update password expiration policy template"));
}

LocalPolicyPasswordExpirationTemplateUpdateTask::~LocalPolicyPasswordExpirationTemplateUpdateTask()
    = default;

void LocalPolicyPasswordExpirationTemplateUpdateTask::run()
{
    if (!m_hasTarget) {
        setStatus(Failed);
        setMessage(LocalPolicyTemplateFile::undefinedTargetMessage());
        AbstractTask::run();
        return;
    }
    const ElementData record = data() ? *data() : ElementData();
    const QString newName = record.value(QStringLiteral("name")).toString();
    QString message;
    const bool ok = LocalPolicyTemplateFile::guard(
        [&]() {
            libconfig::Config config;
            if (!LocalPolicyTemplateFile::read(config, &message))
                return false;
            libconfig::Setting &root = config.getRoot();
            // Looks for the old name, since the group in the file does not yet carry the new one.
            const int oldIndex = LocalPolicyTemplateFile::indexOf(root, m_oldName);
            if (oldIndex < 0) {
                message = LocalPolicyTemplateFile::notExistsMessage(m_oldName);
                return false;
            }
            // An unchanged name skips this test, because the template's own group would count as
            // taken. Renaming "staff" to "guests" fails if "guests" already exists.
            if (newName != m_oldName && LocalPolicyTemplateFile::isTaken(root, newName)) {
                message = LocalPolicyTemplateFile::alreadyExistsMessage(newName);
                return false;
            }
            if (!LocalPolicyTemplateFile::isValidName(newName)) {
                message = LocalPolicyTemplateFile::invalidNameMessage(newName);
                return false;
            }
            // The group is written anew, so it stands last whether renamed or not.
            root.remove(static_cast<unsigned int>(oldIndex));
            // Must follow the removal: with an unchanged name, libconfig would refuse a second
            // group of the same name.
            LocalPolicyTemplateFile::addTemplate(root, newName, record);
            // Removal and addition reach the file in a single write.
            return LocalPolicyTemplateFile::write(config, &message);
        },
        &message, newName);
    if (ok) {
        setStatus(Done);
    } else {
        setStatus(Failed);
        setMessage(message);
    }
    AbstractTask::run();
}

void LocalPolicyPasswordExpirationTemplateUpdateTask::afterRun()
{
    Element *target = element();
    // A missing target or module counts as not set.
    const bool paranoid = target && target->module()
                          && target->module()->getData(QStringLiteral("paranoid")).toBool();
    // The row changes only after success and without the flag; otherwise it keeps its old title
    // and values.
    if (target && !paranoid && status() != Failed && target->elementData() && data()) {
        target->setTitle(data()->value(QStringLiteral("name")).toString());
        *target->elementData() = *data();
        // Sent last, so views that react to it read the new title and values.
        target->emitNodeDataChanged();
    }
    // Runs in every case, including after a failure.
    UpdateTask::afterRun();
}
