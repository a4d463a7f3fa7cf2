// What all policy tasks share: message joining, status combining, option lists, record copies.
#pragma once

#include <ovk/tasks.h>

#include <QList>
#include <QString>
#include <QStringList>

class Element;

class LocalPolicyTaskFrame
{
public:
    LocalPolicyTaskFrame() = delete;

    // The two texts with "\n" between them only when both are non-empty.
    static QString joinMessages(const QString &first, const QString &second);

    // Any failed status gives Failed, else any warning gives DoneWithWarnings; in both cases the
    // task message is the messages joined by "\n". Otherwise Done and the message is left alone.
    static void combineStatuses(TaskDescription &task,
                                const QList<TaskDescription::TaskStatus> &statuses,
                                const QStringList &messages);

    // The option part of a PAM line split at runs of white space, empty parts skipped.
    static QStringList splitOptions(const QString &options);
    // The text of an option before its first "=" (the whole option without one).
    static QString optionKey(const QString &option);

    // The data "paranoid" of the element's module.
    static bool isParanoid(const Element *element);

    // After an update: unless the module is paranoid or the task failed, the element's record
    // (when it has one) becomes a copy of the task's record.
    static void copyRecordIntoElement(const ElementTask &task);
};
