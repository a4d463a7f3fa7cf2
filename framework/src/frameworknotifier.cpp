// Framework-wide events that models and the host follow.
#include "ovk/frameworknotifier.h"

#include "ovk/element.h"
#include "ovk/vieweditelementwidget.h"

FrameworkNotifier::FrameworkNotifier()
{
    // Queued connections and signal spies need the pointer types by name.
    qRegisterMetaType<TreeNode *>();
    qRegisterMetaType<Element *>();
    qRegisterMetaType<ElementWidget *>();
    qRegisterMetaType<ViewEditElementWidget *>();
}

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
