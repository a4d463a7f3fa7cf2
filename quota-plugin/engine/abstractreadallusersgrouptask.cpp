// Base of the users and groups list tasks: reads every account and hands the device list on.
#include "abstractreadallusersgrouptask.h"

#include "abstractelementdata.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/elementwidget.h>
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
