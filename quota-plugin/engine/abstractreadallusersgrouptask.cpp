// Base of the users and groups list tasks: reads every account and hands the device list on.
#include "abstractreadallusersgrouptask.h"

#include "abstractelementdata.h"
#include "devicesrecord.h"
#include "quotamanager.h"
#include "taskmessagecollector.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/elementwidget.h>
#include <ovk/module.h>
#include <ovk/vieweditelementwidget.h>

AbstractReadAllUsersGroupTask::AbstractReadAllUsersGroupTask(Element *element)
    : ReadContentTask(element)
{
    setData(new ElementData);
}

AbstractReadAllUsersGroupTask::~AbstractReadAllUsersGroupTask()
{
    qDeleteAll(results);
}

void AbstractReadAllUsersGroupTask::readAllRecords(ReadAll readAll)
{
    QuotaManager manager;
    TaskMessageCollector collector(manager);
    data()->insert(DevicesRecord::key(), manager.devices());
    results.append((manager.*readAll)());
    collector.disconnect();
    collector.finish(*this);
}

void AbstractReadAllUsersGroupTask::replaceRows(CreateRow createRow)
{
    Element *container = element();
    if (!container)
        return;
    Module *module = container->module();
    if (!module)
        return;
    // The rows take the records over; a failed read still replaces the rows. The old rows go
    // first, so the new ones are built in the memory they leave.
    container->clearDelete();
    QList<TreeNode *> rows;
    rows.reserve(results.size());
    for (AbstractElementData *record : qAsConst(results)) {
        TreeNode *row = createRow(*module, record);
        row->setTitle(record->name);
        rows.append(row);
    }
    results.clear();
    container->append(rows);
}

void AbstractReadAllUsersGroupTask::afterRun()
{
    Element *target = element();
    if (!target)
        return;
    if (target->availableOperations() & ReadOperation)
        target->performOperation(ReadOperation, nullptr, 0);
    ElementWidget *widget = target->elementWidget(ViewEditElementWidgetRole);
    if (!widget)
        return;
    // The list pages refill their device chooser from the "devices" list.
    widget->performOperation(ReadOperation, data(), 0);
    auto *page = qobject_cast<ViewEditElementWidget *>(widget);
    if (status() != Failed && page) {
        page->afterSuccessfulUpdate();
        page->setUnchanged();
    }
}
