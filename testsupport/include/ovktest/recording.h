// Module, element and page that record every framework call they receive.
#pragma once

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>
#include <ovk/tasks.h>
#include <ovk/vieweditelementwidget.h>

#include <QStringList>

#include <functional>

// One log shared by all recording objects, in call order.
class RecordingLog
{
public:
    static QStringList &entries();
    static void add(const QString &entry);
    static void clear();
};

class RecordingModule : public Module
{
    Q_OBJECT
public:
    struct Call
    {
        ContextOperation *context = nullptr;
        int contextType = -1;
        OperationType operation = ReadOperation;
        ElementData *data = nullptr;
        int flag = 0;
    };
    using TaskFactory
        = std::function<AbstractTask *(ContextOperation *, OperationType, ElementData *)>;

    explicit RecordingModule(const QString &id, QObject *parent = nullptr);
    ~RecordingModule() override;

    void performOperation(ContextOperation *context, OperationType operation, ElementData *data,
                          int flag) override;

    QList<Call> calls;
    // When set, builds the task handed to the observer for an operation (nullptr: none).
    TaskFactory taskFactory;
};

class RecordingElement : public Element
{
    Q_OBJECT
public:
    RecordingElement(Module &module, const QString &name,
                     int operations = ReadOperation | UpdateOperation);
    ~RecordingElement() override;

    int availableOperations() const override;
    void performOperation(OperationType operation, ElementData *data, int flag) override;
    ElementWidget *elementWidget(ElementWidgetRole role) const override;

    int operations = 0;
    // The page offered for the create role, if any.
    ElementWidget *createPage = nullptr;
};

// A record that counts its destruction.
class CountedRecord : public ElementData
{
public:
    CountedRecord();
    ~CountedRecord() override;
    static int destroyed;
};

class RecordingPage : public ViewEditElementWidget
{
    Q_OBJECT
public:
    RecordingPage(Module &module, const QString &elementType, QWidget *parent = nullptr);
    ~RecordingPage() override;

    void blockEditWidget(bool block) override;
    void afterSuccessfulRead(Element *element, ElementData *data) override;
    void afterSuccessfulUpdate() override;
    ElementData *exportElementData() const override;
    void reset() override;
    bool isContentValid() const override;
    void beforeCreation() override;
    bool linkExternalElements() override;

    // The entry afterSuccessfulRead() logs when a record of the named element arrives.
    static QString readEntry(const QString &elementName, TaskDescription::TaskStatus status);

    bool contentValid = true;
    // exportElementData() returns a new CountedRecord when true.
    bool exportRecord = true;
    mutable int exports = 0;
    QWidget *child = nullptr;
};
