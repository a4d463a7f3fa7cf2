// A page that shows one element's record and exports the edited record.
#include "ovk/vieweditelementwidget.h"

#include "ovk/element.h"
#include "ovk/elementdata.h"
#include "ovk/taskobserver.h"

// Binds a page to one element in one role and keeps its inputs disabled until the element's data
// has arrived. bind() blocks and resets the page, a read that did not fail unblocks it,
// changeContent() records edits, and applyContentChanges() sends the exported record as an update.
ViewEditElementWidget::ViewEditElementWidget(Module &module, AccessPredicate predicate,
                                             QWidget *parent)
    : ElementWidget(module, predicate, parent)
{}

ViewEditElementWidget::~ViewEditElementWidget() = default;

void ViewEditElementWidget::blockEditWidget(bool block)
{
    const bool enable = !block && role != NoElementWidgetRole && isEditable();
    editBlocked = !enable;
    // The page itself stays enabled: message boxes parented to it must stay usable.
    const QList<QWidget *> children
        = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Direct children are enough, since a disabled widget disables its descendants; child windows
    // such as dialogs are left alone.
    for (QWidget *child : children) {
        if (!child->isWindow())
            child->setEnabled(enable);
    }
}

void ViewEditElementWidget::afterSuccessfulRead(Element *readElement, ElementData *)
{
    // A read that ends after the page was bound to another element or role must not unblock it.
    if (readElement && readElement == element && role == ViewEditElementWidgetRole
        && lastReadStatus() != TaskDescription::Failed)
        blockEditWidget(false);
}

void ViewEditElementWidget::afterSuccessfulUpdate() {}

void ViewEditElementWidget::applyContentChanges()
{
    // Null means there is nothing to send, which is what the base exportElementData() returns.
    ElementData *record = exportElementData();
    if (!record)
        return;
    RecordHandOver handOver(record);
    if (element)
        element->performOperation(UpdateOperation, record, 0);
}

ElementData *ViewEditElementWidget::exportElementData() const
{
    return nullptr;
}

void ViewEditElementWidget::reset() {}

bool ViewEditElementWidget::isContentValid() const
{
    return true;
}

void ViewEditElementWidget::beforeCreation() {}

bool ViewEditElementWidget::linkExternalElements()
{
    return true;
}

void ViewEditElementWidget::bind(Element *boundElement, ElementWidgetRole boundRole)
{
    blockEditWidget(true);
    element = boundElement;
    role = boundRole;
    setFilled(false);
    // Reset while blocked, so that the page's own changes do not count.
    reset();
    setUnchanged();
}

bool ViewEditElementWidget::isChanged() const
{
    return m_changed;
}

void ViewEditElementWidget::setUnchanged()
{
    // The signal marks a transition, so an unchanged page stays silent.
    if (!m_changed)
        return;
    m_changed = false;
    emit changedStateChanged(false);
}

TaskDescription::TaskStatus ViewEditElementWidget::lastReadStatus() const
{
    return m_lastReadStatus;
}

void ViewEditElementWidget::setLastReadStatus(TaskDescription::TaskStatus status)
{
    m_lastReadStatus = status;
}

bool ViewEditElementWidget::isFilled() const
{
    return m_filled;
}

void ViewEditElementWidget::setFilled(bool filled)
{
    m_filled = filled;
}

void ViewEditElementWidget::changeContent()
{
    const bool flipped = !m_changed;
    // Set before contentChanged(), so its receivers already see isChanged() as true;
    // changedStateChanged() follows only for the first edit.
    m_changed = true;
    emit contentChanged();
    if (flipped)
        emit changedStateChanged(true);
}
