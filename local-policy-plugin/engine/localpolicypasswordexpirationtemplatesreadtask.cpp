// Reads every expiration template and rebuilds the template rows under the container.
#include "localpolicypasswordexpirationtemplatesreadtask.h"

#include "localpolicypasswordexpirationtemplateelement.h"
#include "localpolicyrecordkeys.h"
#include "localpolicytemplatefile.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>

#include <QObject>

#include <libconfig.h++>

// Turns each group at the top level of the template file into an ElementData record, then into a
// row of the container. run() fills results and touches no tree nodes; afterRun() builds the rows
// from results. Ownership moves with the records: the task holds them until a row takes them over,
// and the destructor frees whatever is left.
LocalPolicyPasswordExpirationTemplatesReadTask::LocalPolicyPasswordExpirationTemplatesReadTask(
    Element *container, ElementData *data)
    : ReadContentTask(container)
{
    setData(data);
    setDescription(QObject::tr("Read password expiration policy template list"));
}

LocalPolicyPasswordExpirationTemplatesReadTask::~LocalPolicyPasswordExpirationTemplatesReadTask()
{
    // Records that never reached a row (a failed or skipped follow-up) go with the task.
    qDeleteAll(results);
}

void LocalPolicyPasswordExpirationTemplatesReadTask::run()
{
    QString message;
    QList<ElementData *> records;
    // records is declared outside the callback, so the failure branch can free what was read
    // before the reading stopped.
    const bool ok = LocalPolicyTemplateFile::guard(
        [&]() {
            libconfig::Config config;
            if (!LocalPolicyTemplateFile::read(config, &message))
                return false;
            const libconfig::Setting &root = config.getRoot();
            const int count = root.getLength();
            for (int index = 0; index < count; ++index) {
                const libconfig::Setting &group = root[index];
                if (!group.isGroup())
                    continue;
                auto *record = new ElementData;
                // Appended before it is filled, so the record is already in the list if reading
                // the group is cut short.
                records.append(record);
                record->insert(PasswordLifeKeys::name, QString::fromUtf8(group.getName()));
                LocalPolicyTemplateFile::readTemplate(group, *record);
            }
            return true;
        },
        &message, QString());
    if (ok) {
        results = records;
        setStatus(Done);
    } else {
        qDeleteAll(records);
        setStatus(Failed);
        setMessage(message);
    }
    AbstractTask::run();
}

void LocalPolicyPasswordExpirationTemplatesReadTask::afterRun()
{
    Element *container = element();
    // Leaving here keeps the present rows as they are, and any records stay in results for the
    // destructor.
    if (status() == Failed || !container || !container->module())
        return;
    Module &module = *container->module();
    QList<TreeNode *> rows;
    for (ElementData *record : qAsConst(results)) {
        auto *row = new LocalPolicyPasswordExpirationTemplateElement(
            module, Module::isAdministratorHierarchy);
        row->setTitle(record->value(PasswordLifeKeys::name).toString());
        row->setElementData(record);
        rows.append(row);
    }
    // The rows hold these pointers now. Without the clear, the destructor would delete the records
    // under them.
    results.clear();
    // The old rows go only after the new ones are complete.
    container->clearDelete();
    container->append(rows);
    if (module.isParanoid())
        ReadContentTask::afterRun();
}
