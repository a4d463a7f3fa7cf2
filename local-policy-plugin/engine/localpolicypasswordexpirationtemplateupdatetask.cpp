// Rewrites one expiration template, under its old or a new name.
#include "localpolicypasswordexpirationtemplateupdatetask.h"

#include "localpolicyrecordkeys.h"
#include "localpolicytaskframe.h"
#include "localpolicytemplatefile.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <taskfinish.h>

#include <QObject>

#include <libconfig.h++>

// Replaces one template group in the template file and then brings its row up to date. The
// constructor notes the name the row has now, run() uses that name to find the group and writes
// the task's record under the name it carries, and afterRun() copies the same record into the row.
// A row without data leaves the target undefined, and run() then fails before it opens the edit.
LocalPolicyPasswordExpirationTemplateUpdateTask::LocalPolicyPasswordExpirationTemplateUpdateTask(
    Element *element, ElementData *data)
    : UpdateTask(element, data)
{
    if (element && element->elementData()) {
        m_hasTarget = true;
        m_oldName = element->elementData()->value(PasswordLifeKeys::name).toString();
    }
    setDescription(QObject::tr("Update password expiration policy template"));
}

LocalPolicyPasswordExpirationTemplateUpdateTask::~LocalPolicyPasswordExpirationTemplateUpdateTask()
    = default;

void LocalPolicyPasswordExpirationTemplateUpdateTask::run()
{
    if (!m_hasTarget)
        return TaskFinish::finish(*this, Failed, LocalPolicyTemplateFile::undefinedTargetMessage());
    // Works on a copy; a task without data gives an empty record and so an empty new name.
    const ElementData record = data() ? *data() : ElementData();
    const QString newName = record.value(PasswordLifeKeys::name).toString();
    QString message;
    const bool ok = LocalPolicyTemplateFile::edit(
        newName, &message, [&](libconfig::Setting &root, QString *reason) {
            const int oldIndex = LocalPolicyTemplateFile::indexOf(root, m_oldName);
            if (oldIndex < 0) {
                *reason = LocalPolicyTemplateFile::notExistsMessage(m_oldName);
                return false;
            }
            // The old group is still in root here, so an unchanged name would find itself and
            // count as taken. Only a real rename is tested.
            if (newName != m_oldName && LocalPolicyTemplateFile::isTaken(root, newName)) {
                *reason = LocalPolicyTemplateFile::alreadyExistsMessage(newName);
                return false;
            }
            // The last check before root is changed: each refusal above returns false with the old
            // group still in place.
            if (!LocalPolicyTemplateFile::isValidName(newName)) {
                *reason = LocalPolicyTemplateFile::invalidNameMessage(newName);
                return false;
            }
            // The group is written anew, so it stands last whether renamed or not.
            root.remove(static_cast<unsigned int>(oldIndex));
            // Has to follow the removal, since libconfig refuses a second setting of the same name
            // in a group. With a, b, c in the file, updating a leaves b, c, a.
            LocalPolicyTemplateFile::addTemplate(root, newName, record);
            return true;
        });
    if (!ok)
        return TaskFinish::finish(*this, Failed, message);
    TaskFinish::finish(*this, Done);
}

void LocalPolicyPasswordExpirationTemplateUpdateTask::afterRun()
{
    Element *target = element();
    const bool paranoid = LocalPolicyTaskFrame::isParanoid(target);
    // After a failure the row keeps its old title and values, which still match the name that
    // run() looked for.
    if (target && !paranoid && status() != Failed && target->elementData() && data()) {
        target->setTitle(data()->value(PasswordLifeKeys::name).toString());
        *target->elementData() = *data();
        // Sent after both the title and the record are set, so listeners see the new values
        // together.
        target->emitNodeDataChanged();
    }
    UpdateTask::afterRun();
}
