// Turns schedule lines into notification tasks and reads and writes the warnquota files.
#pragma once

#include "crontabline.h"
#include "notificationtask.h"
#include "systemfilereader.h"

#include <QList>
#include <QObject>

class NotificationsData;

class NotificationsManager : public QObject
{
    Q_OBJECT
public:
    explicit NotificationsManager(QObject *parent = nullptr);
    ~NotificationsManager() override;

    static NotificationTask taskFromLine(const CrontabLine &line);
    static CrontabLine lineFromTask(const NotificationTask &task);
    // True when the line's command runs warnquota; other lines are no tasks.
    static bool isNotificationLine(const CrontabLine &line);

    // A new record, owned by the caller. ok, when given, becomes false when a file exists
    // but cannot be read; a missing file only gives a message.
    NotificationsData *read(bool *ok = nullptr);
    // Checks the tasks that a write would put into the schedule file as new lines.
    bool checkTasks(const QList<NotificationTask> &tasks);
    // Tasks equal to a line of the schedule file keep that line; the others replace the lines
    // of changed or deleted tasks, or follow the last task line.
    bool writeTasks(const QList<NotificationTask> &tasks);
    QString readFile(const QString &path, SystemFileReader::Result *result = nullptr);
    // A file whose text is already the given one is not written.
    bool writeFile(const QString &path, const QString &text);
    // True when the file reads as the text; a missing file reads as the empty text.
    static bool holdsText(const QString &path, const QString &text);
    // True when a write to the path, links followed, would reach a file that cron reads as a
    // table: editor text there would become a job run as root.
    static bool isCronTablePath(const QString &path);

signals:
    void error(QString error);

private:
    struct Plan
    {
        QList<CrontabLine> lines;
        QList<NotificationTask> newTasks;
    };
    Plan plan(const QList<NotificationTask> &tasks, const QList<CrontabLine> &current) const;
    bool checkNewTasks(const QList<NotificationTask> &tasks);
    // The first of the task's paths that isCronTablePath refuses, if any.
    static QString cronTablePathOf(const NotificationTask &task);
};
