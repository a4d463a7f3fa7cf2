// Module, element and page that record every framework call they receive.
#include "ovktest/recording.h"

#include <ovk/taskobserver.h>

#include <QHBoxLayout>
#include <QLineEdit>

namespace {

// Appends a text entry for framework calls on a module, an element and a page to one process-wide
// list, so a test can compare their order across objects. Module and element log first and then
// forward to their base classes. The page forwards only blocking and reads; its update, reset,
// creation and link hooks just log. The list and the count of destroyed records outlive the
// objects, so a test must start from a known state.
QString nameOf(const QObject *object)
{
    return object ? object->objectName() : QStringLiteral("null");
}

// Shared by the recording hook and by readEntry, so recorded and expected text cannot drift apart.
// A read of "e1" with a record and status 2 gives "page.afterSuccessfulRead(e1,record,status 2)".
QString readEntryOf(const QString &elementName, bool hasRecord, int status)
{
    return QStringLiteral("page.afterSuccessfulRead(%1,%2,status %3)")
        .arg(elementName, hasRecord ? QStringLiteral("record") : QStringLiteral("null"))
        .arg(status);
}

} // namespace

QStringList &RecordingLog::entries()
{
    static QStringList log;
    return log;
}

void RecordingLog::add(const QString &entry)
{
    entries().append(entry);
}

void RecordingLog::clear()
{
    entries().clear();
}

RecordingModule::RecordingModule(const QString &id, QObject *parent)
    : Module(id, parent)
{
    setObjectName(id);
}

RecordingModule::~RecordingModule() = default;

// The data pointer is stored as given, for comparison by tests; a null context is recorded with
// context type -1.
void RecordingModule::performOperation(ContextOperation *context, OperationType operation,
                                       ElementData *data, int flag)
{
    Call call;
    call.context = context;
    call.contextType = context ? context->contextType() : -1;
    call.operation = operation;
    call.data = data;
    call.flag = flag;
    calls.append(call);
    QObject *object = nullptr;
    if (context)
        object = context->elementContext()
                     ? static_cast<QObject *>(context->elementContext())
                     : static_cast<QObject *>(context->elementWidgetContext());
    // For module "m1", operation 3 and element "e1" the entry is "m1.op3(e1)"; a null context
    // gives "m1.op3(null)".
    RecordingLog::add(
        QStringLiteral("%1.op%2(%3)").arg(id()).arg(int(operation)).arg(nameOf(object)));
    // The task is built before the base call but started after it, so the base class has handled
    // the operation before the task can report anything. The data goes to the factory only.
    AbstractTask *task = taskFactory ? taskFactory(context, operation, data) : nullptr;
    Module::performOperation(context, operation, nullptr, flag);
    if (task)
        TaskObserver::instance()->performTask(task);
}

RecordingElement::RecordingElement(Module &module, const QString &name, int operations)
    : Element(module, Module::isAdministratorHierarchy)
    , operations(operations)
{
    setObjectName(name);
    setId(name);
    setTitle(name);
    setElementType(QStringLiteral("Recording"));
}

RecordingElement::~RecordingElement() = default;

int RecordingElement::availableOperations() const
{
    return operations;
}

void RecordingElement::performOperation(OperationType operation, ElementData *data, int flag)
{
    RecordingLog::add(
        QStringLiteral("%1.performOperation(%2)").arg(objectName()).arg(int(operation)));
    Element::performOperation(operation, data, flag);
}

// The create role returns createPage as it stands, even when it is null, without asking the base
// class.
ElementWidget *RecordingElement::elementWidget(ElementWidgetRole role) const
{
    if (role == CreateElementWidgetRole)
        return createPage;
    return Element::elementWidget(role);
}

int CountedRecord::destroyed = 0;

CountedRecord::CountedRecord() = default;

CountedRecord::~CountedRecord()
{
    ++destroyed;
}

RecordingPage::RecordingPage(Module &module, const QString &type, QWidget *parent)
    : ViewEditElementWidget(module, Module::isAdministratorHierarchy, parent)
{
    setObjectName(QStringLiteral("page"));
    elementType = type;
    auto *layout = new QHBoxLayout(this);
    child = new QLineEdit(this);
    child->setObjectName(QStringLiteral("_edit"));
    layout->addWidget(child);
}

RecordingPage::~RecordingPage() = default;

// Logged before forwarding, so entries caused by the base call come later in the list.
void RecordingPage::blockEditWidget(bool block)
{
    RecordingLog::add(QStringLiteral("page.blockEditWidget(%1)").arg(block ? "true" : "false"));
    ViewEditElementWidget::blockEditWidget(block);
}

void RecordingPage::afterSuccessfulRead(Element *readElement, ElementData *data)
{
    RecordingLog::add(readEntryOf(nameOf(readElement), data, int(lastReadStatus())));
    ViewEditElementWidget::afterSuccessfulRead(readElement, data);
}

// Builds the entry for a read that delivered a record; a read without one is logged with "null"
// and does not match.
QString RecordingPage::readEntry(const QString &elementName, TaskDescription::TaskStatus status)
{
    return readEntryOf(elementName, true, int(status));
}

void RecordingPage::afterSuccessfulUpdate()
{
    RecordingLog::add(QStringLiteral("page.afterSuccessfulUpdate"));
}

// Makes a new record per call, or null when exportRecord is unset; CountedRecord::destroyed then
// shows whether the receiver deleted it.
ElementData *RecordingPage::exportElementData() const
{
    ++exports;
    RecordingLog::add(QStringLiteral("page.exportElementData"));
    return exportRecord ? new CountedRecord : nullptr;
}

void RecordingPage::reset()
{
    RecordingLog::add(QStringLiteral("page.reset"));
}

bool RecordingPage::isContentValid() const
{
    return contentValid;
}

void RecordingPage::beforeCreation()
{
    RecordingLog::add(QStringLiteral("page.beforeCreation"));
}

bool RecordingPage::linkExternalElements()
{
    RecordingLog::add(QStringLiteral("page.linkExternalElements"));
    return true;
}
