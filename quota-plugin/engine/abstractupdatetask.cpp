// Base of the quota update tasks: re-reads the element and settles its page afterwards.
#include "abstractupdatetask.h"

#include <ovk/element.h>
#include <ovk/vieweditelementwidget.h>

AbstractUpdateTask::AbstractUpdateTask(Element *element, ElementData *data)
    : UpdateTask(element, data)
{}

AbstractUpdateTask::~AbstractUpdateTask() = default;

void AbstractUpdateTask::afterRun()
{
    Element *target = element();
    if (!target)
        return;
    // The element is re-read whatever the outcome, so the page shows the system's state.
    if (target->availableOperations() & ReadOperation)
        target->performOperation(ReadOperation, nullptr, 0);
    auto *page
        = qobject_cast<ViewEditElementWidget *>(target->elementWidget(ViewEditElementWidgetRole));
    if (status() != Failed && page) {
        page->afterSuccessfulUpdate();
        page->setUnchanged();
    }
}
