// What all policy tasks share: messages, statuses, option lists, PAM profiles, record copies.
#pragma once

#include <ovk/tasks.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Element;
class ElementData;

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

    // Each option whose key is one of flags or numbers and at whose start tokenPattern matches
    // sets that key in the record: a flag to true, a number to capture 2 as int (0 when empty).
    static void readOptions(const QString &options, const QString &tokenPattern,
                            const QStringList &flags, const QStringList &numbers,
                            ElementData &record);

    // The status of a read of a file's module lines: Failed with the read's message when read is
    // false, or with notFoundMessage when no line matched; DoneWithWarnings with the read's
    // message when there is one, else Done.
    static void finishPamRead(TaskDescription &task, bool read, bool found, const QString &message,
                              const QString &notFoundMessage);

    // A rewritten PAM line: lineStart, the options whose key is none of flags and numbers, then
    // " flag" for each flag the record holds true and " number=N" for each number it contains.
    static QByteArray rewriteOptions(const QString &lineStart, const QString &options,
                                     const QStringList &flags, const QStringList &numbers,
                                     const ElementData &record);

    // The rest of an update once a handler rewrote a pam-auth-update profile: Failed with the
    // rewrite's message when rewritten is false, or with notFoundMessage when no line matched.
    // Otherwise runs "pam-auth-update --package", adds its error output to the message and sets
    // the record's option on the moduleMarker lines of generatedPath; a generated file that
    // cannot be corrected gives DoneWithWarnings.
    static void updatePamProfile(TaskDescription &task, bool rewritten, bool found,
                                 const QString &message, const QString &notFoundMessage,
                                 const QString &generatedPath, const QString &moduleMarker,
                                 const QString &option, const ElementData &record);

    // Whether the element's module is paranoid.
    static bool isParanoid(const Element *element);

    // After an update: unless the module is paranoid or the task failed, the element's record
    // (when it has one) becomes a copy of the task's record.
    static void copyRecordIntoElement(const ElementTask &task);
};
