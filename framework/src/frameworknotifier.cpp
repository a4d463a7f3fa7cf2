// Framework-wide events that models and the host follow.
#include "ovk/frameworknotifier.h"

FrameworkNotifier::FrameworkNotifier() = default;

FrameworkNotifier::~FrameworkNotifier() = default;

FrameworkNotifier *FrameworkNotifier::instance()
{
    // Never deleted: nodes may still report while static objects go away.
    static FrameworkNotifier *notifier = new FrameworkNotifier;
    return notifier;
}

void FrameworkNotifier::requestCreate(Element *container, ViewEditElementWidget *page)
{
    emit createRequested(container, page);
}
