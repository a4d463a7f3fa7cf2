// Tasks: the units of system work the framework runs for an operation.
#pragma once

#include "ovkcommon_export.h"

#include <QPointer>
#include <QString>

// Defines the task hierarchy: a description with status and message, a runnable step on top of it,
// and a variant bound to an element and a record. The work goes into run(), and afterRun() is the
// separate step for what follows it. The concrete kinds here override afterRun() and leave run()
// to further subclasses.
class Element;
class ElementData;

class OVK_COMMON_EXPORT TaskDescription
{
public:
    // Success has two values: a test against Done alone misses DoneWithWarnings, which is 3.
    enum TaskStatus : int { NotFinished = 0, Failed = 1, Done = 2, DoneWithWarnings = 3 };

    virtual ~TaskDescription();

    void setDescription(const QString &description);
    QString description() const;
    void setStatus(const TaskStatus &status);
    TaskStatus status() const;
    void setMessage(const QString &message);
    QString message() const;

private:
    QString m_description;
    TaskStatus m_status = NotFinished;
    QString m_message;
};

class OVK_COMMON_EXPORT AbstractTask : public TaskDescription
{
public:
    AbstractTask();
    ~AbstractTask() override;

    // Every override calls this last, on every path.
    virtual void run();
    virtual void afterRun();
    // Starts false, so a run() override that returns without calling the base version can be told
    // apart from one that reached its end.
    bool runCompleted() const;

    // The element given at construction, if any; the observer skips the task once it is gone.
    virtual bool hasElement() const;
    virtual bool elementAlive() const;

private:
    bool m_runCompleted = false;
};

class OVK_COMMON_EXPORT ElementTask : public AbstractTask
{
public:
    explicit ElementTask(Element *element, ElementData *data = nullptr);
    ~ElementTask() override;

    Element *element() const;
    ElementData *data() const;
    void setData(ElementData *data);
    // The non-const counterpart of data(), for a caller that wants to take the record away from
    // the task.
    ElementData *takeData();

    bool hasElement() const override;
    bool elementAlive() const override;

private:
    QPointer<Element> m_element;
    // A null m_element can mean "none was given" or "it was destroyed since". This flag keeps the
    // two cases apart.
    bool m_hadElement = false;
    ElementData *m_data = nullptr;
};

class OVK_COMMON_EXPORT ReadPropertyHeavyTask : public ElementTask
{
public:
    explicit ReadPropertyHeavyTask(Element *element);
    ~ReadPropertyHeavyTask() override;
    void afterRun() override;
};

class OVK_COMMON_EXPORT ReadContentTask : public ElementTask
{
public:
    explicit ReadContentTask(Element *element);
    ~ReadContentTask() override;
    void afterRun() override;
};

class OVK_COMMON_EXPORT UpdateTask : public ElementTask
{
public:
    UpdateTask(Element *element, ElementData *data);
    ~UpdateTask() override;
    void afterRun() override;
};

// The element passed on is the container, because the new element does not exist yet.
class OVK_COMMON_EXPORT CreateTask : public ElementTask
{
public:
    CreateTask(Element *container, ElementData *data);
    ~CreateTask() override;
    void afterRun() override;
};

class OVK_COMMON_EXPORT DeleteTask : public ElementTask
{
public:
    explicit DeleteTask(Element *element);
    ~DeleteTask() override;
    void afterRun() override;
};

// A snapshot by value, with no pointer back to the task.
struct TaskReport
{
    QString description;
    TaskDescription::TaskStatus status = TaskDescription::NotFinished;
    QString message;
    bool runCompleted = false;
    bool skipped = false;
};
// Lets the report travel through queued signal connections and QVariant.
Q_DECLARE_METATYPE(TaskReport)
