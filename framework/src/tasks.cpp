// Tasks and their base follow-ups.
#include "ovk/tasks.h"

#include "ovk/element.h"
#include "ovk/elementdata.h"
#include "ovk/frameworknotifier.h"
#include "ovk/vieweditelementwidget.h"

// Holds the state of an operation (description, status, message) and, for tasks bound to an
// element, the record handed over with it. run() is the work itself; afterRun() then carries the
// result into the console: it unblocks or refreshes pages, announces changed nodes, starts a new
// read or deletes the node. The element may be gone by then, so the follow-ups fetch it through
// element() and cope with null. Most of them also look at status(), because they run after a
// failure as well.
TaskDescription::~TaskDescription() = default;

void TaskDescription::setDescription(const QString &description)
{
    m_description = description;
}

QString TaskDescription::description() const
{
    return m_description;
}

void TaskDescription::setStatus(const TaskStatus &status)
{
    m_status = status;
}

TaskDescription::TaskStatus TaskDescription::status() const
{
    return m_status;
}

void TaskDescription::setMessage(const QString &message)
{
    m_message = message;
}

QString TaskDescription::message() const
{
    return m_message;
}

AbstractTask::AbstractTask() = default;

AbstractTask::~AbstractTask() = default;

void AbstractTask::run()
{
    // An override that does its own work calls this version for runCompleted() to turn true.
    m_runCompleted = true;
}

void AbstractTask::afterRun() {}

bool AbstractTask::runCompleted() const
{
    return m_runCompleted;
}

bool AbstractTask::hasElement() const
{
    return false;
}

// A task without an element reports "alive", so a check for a vanished element does not stop it.
bool AbstractTask::elementAlive() const
{
    return true;
}

// The task owns data from here on and deletes it at the end. m_hadElement is fixed now because
// m_element can become null later.
ElementTask::ElementTask(Element *element, ElementData *data)
    : m_element(element)
    , m_hadElement(element != nullptr)
    , m_data(data)
{}

ElementTask::~ElementTask()
{
    delete m_data;
}

Element *ElementTask::element() const
{
    return m_element.data();
}

ElementData *ElementTask::data() const
{
    return m_data;
}

void ElementTask::setData(ElementData *data)
{
    // Storing the same record again must not reach the delete, which would free the record being
    // kept.
    if (data == m_data)
        return;
    delete m_data;
    m_data = data;
}

// Ownership passes to the caller; data() is null afterwards and the destructor has nothing left to
// delete.
ElementData *ElementTask::takeData()
{
    ElementData *data = m_data;
    m_data = nullptr;
    return data;
}

bool ElementTask::hasElement() const
{
    return m_hadElement;
}

// Also false for a task built with a null element; hasElement() tells that case from a deleted
// one.
bool ElementTask::elementAlive() const
{
    return !m_element.isNull();
}

namespace {

// Null if there is no element, no widget for the role, or a widget of another type.
ViewEditElementWidget *viewEditPage(Element *element, ElementWidgetRole role)
{
    return element ? qobject_cast<ViewEditElementWidget *>(element->elementWidget(role)) : nullptr;
}

} // namespace

ReadPropertyHeavyTask::ReadPropertyHeavyTask(Element *element)
    : ElementTask(element)
{}

ReadPropertyHeavyTask::~ReadPropertyHeavyTask() = default;

void ReadPropertyHeavyTask::afterRun()
{
    Element *readElement = element();
    ViewEditElementWidget *page = viewEditPage(readElement, ViewEditElementWidgetRole);
    if (!page)
        return;
    // A failed read is still shown, but the page stays blocked.
    if (page->element == readElement && page->role == ViewEditElementWidgetRole)
        page->setFilled(status() == Done || status() == DoneWithWarnings);
    // afterSuccessfulRead() consults this status and keeps the page blocked on Failed, so it is
    // set before that call and returned to Done once the call is over.
    page->setLastReadStatus(status());
    page->afterSuccessfulRead(readElement, data());
    page->setLastReadStatus(Done);
}

ReadContentTask::ReadContentTask(Element *element)
    : ElementTask(element)
{}

ReadContentTask::~ReadContentTask() = default;

void ReadContentTask::afterRun()
{
    if (Element *container = element())
        container->emitNodeChildsDataChanged();
}

UpdateTask::UpdateTask(Element *element, ElementData *data)
    : ElementTask(element, data)
{}

UpdateTask::~UpdateTask() = default;

void UpdateTask::afterRun()
{
    Element *updated = element();
    if (!updated)
        return;
    // Comes before the status check, so the element is read again after a failed update too.
    if (updated->availableOperations() & ReadOperation)
        updated->performOperation(ReadOperation, nullptr, 0);
    if (status() == Failed)
        return;
    if (ViewEditElementWidget *page = viewEditPage(updated, ViewEditElementWidgetRole)) {
        // The hook still sees the page as changed; setUnchanged() then also covers changes the
        // hook makes itself.
        page->afterSuccessfulUpdate();
        page->setUnchanged();
    }
}

CreateTask::CreateTask(Element *container, ElementData *data)
    : ElementTask(container, data)
{}

CreateTask::~CreateTask() = default;

void CreateTask::afterRun()
{
    Element *container = element();
    if (!container || status() == Failed)
        return;
    ViewEditElementWidget *page = viewEditPage(container, CreateElementWidgetRole);
    if (page && page->role == CreateElementWidgetRole) {
        page->setUnchanged();
        // Ends the creation: without a role blockEditWidget() keeps the inputs disabled until
        // bind() assigns a new one.
        page->role = NoElementWidgetRole;
    }
    emit FrameworkNotifier::instance()->createFinished(container);
}

DeleteTask::DeleteTask(Element *element)
    : ElementTask(element)
{}

DeleteTask::~DeleteTask() = default;

void DeleteTask::afterRun()
{
    if (status() == Failed)
        return;
    // The node's destructor takes it out of the tree and tells the models; a null element makes
    // this a no-op.
    delete element();
}
