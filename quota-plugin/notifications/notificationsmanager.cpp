// Turns schedule lines into notification tasks and reads and writes the warnquota files.
#include "notificationsmanager.h"

#include "crontabreader.h"
#include "notificationpaths.h"
#include "notificationsdata.h"

#include <ovk/atomicfilewriter.h>
#include <ovk/systemroot.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>
#include <QVector>

#include <climits>
#include <unistd.h>

namespace {

// Converts between warnquota schedule lines and tasks, and loads and saves the configuration texts
// those tasks name. Reading turns each schedule line that runs warnquota into a task and loads the
// files it refers to. Writing reads the schedule file afresh, lets plan match the tasks with the
// lines found there, checks the lines that would be new and hands the full list to CrontabReader.
// Failures are reported through the error signal, to which the errors of the short-lived readers
// are connected as well.
const QString programName = QStringLiteral("warnquota");

// Splits at blanks only; quotes have no meaning here, so a quoted path with a blank in it becomes
// two tokens.
QStringList commandTokens(const QString &command)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return command.split(blanks, Qt::SkipEmptyParts);
}

QString tokenAfter(const QStringList &tokens, const QString &option)
{
    const int index = tokens.indexOf(option);
    // The option must be among the tokens, because an index of -1 would return the first token. An
    // option at the very end gives an empty string, which taskFromLine turns into the default
    // path.
    return index + 1 < tokens.size() ? tokens.at(index + 1) : QString();
}

QString orDefault(const QString &path, const QString &defaultPath)
{
    return path.isEmpty() ? defaultPath : path;
}

// A time field without blanks around it and without leading zeros ("05" runs as "5").
QString plainField(const QString &field)
{
    static const QRegularExpression leadingZeros(QStringLiteral("(^|[^\\d])0+(\\d)"));
    return field.trimmed().replace(leadingZeros, QStringLiteral("\\1\\2"));
}

// Two tasks that run warnquota the same way; the command text itself is rebuilt on writing.
bool runsAlike(const NotificationTask &a, const NotificationTask &b)
{
    // The commands are not compared, so "/usr/sbin/warnquota -ug" and "warnquota -u -g" count as
    // the same task. An empty path equals its default.
    return plainField(a.minute) == plainField(b.minute) && plainField(a.hour) == plainField(b.hour)
           && plainField(a.dayOfMonth) == plainField(b.dayOfMonth)
           && plainField(a.month) == plainField(b.month)
           && plainField(a.dayOfWeek) == plainField(b.dayOfWeek) && a.user == b.user
           && a.comment == b.comment && a.users == b.users && a.groups == b.groups
           && orDefault(a.quotaTab, quotaTabFilePath) == orDefault(b.quotaTab, quotaTabFilePath)
           && orDefault(a.config, warnquotaConfFilePath)
                  == orDefault(b.config, warnquotaConfFilePath)
           && orDefault(a.adminsFile, quotaGrpAdminsFilePath)
                  == orDefault(b.adminsFile, quotaGrpAdminsFilePath);
}

// A path that goes into the command line as it stands: cron hands the command to the shell
// and turns "%" into a new line.
bool isPlainPath(const QString &path, const QString &defaultPath)
{
    // "\z" is used because "$" would also match before a final line break. An empty or default
    // path needs no match, since lineFromTask leaves it out of the command.
    static const QRegularExpression plainPath(QStringLiteral("^/[A-Za-z0-9._+,:@=/-]*\\z"));
    return path.isEmpty() || path == defaultPath || plainPath.match(path).hasMatch();
}

// The comment ends a schedule line, so a line break inside it would start another line of the
// table.
bool isPlainText(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0))
            return false;
    }
    return true;
}

// The file's bytes decode to the text.
bool readsAs(const QByteArray &content, const QString &text)
{
    return QString::fromLocal8Bit(SystemFileReader::textBytes(content)) == text;
}

// The logical path a write reaches: "." and ".." resolved and every symbolic link followed,
// the last one included. Parts that do not exist yet are taken as they stand.
QString writtenPath(const QString &path)
{
    const QString root = SystemRoot::isDefault() ? QString() : SystemRoot::root();
    QStringList pending = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList done;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!done.isEmpty())
                done.removeLast();
            continue;
        }
        done.append(part);
        const QString logical = QLatin1Char('/') + done.join(QLatin1Char('/'));
        char target[PATH_MAX];
        const ssize_t size = ::readlink(QFile::encodeName(SystemRoot::path(logical)).constData(),
                                        target, sizeof target - 1);
        // Past the kernel's own limit of followed links, a write fails anyway.
        if (size <= 0 || ++links > 40)
            continue;
        QString linked = QFile::decodeName(QByteArray(target, int(size)));
        done.removeLast();
        if (linked.startsWith(QLatin1Char('/'))) {
            if (!root.isEmpty() && linked.startsWith(root + QLatin1Char('/')))
                linked = linked.mid(root.size());
            done.clear();
        }
        pending = linked.split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
    }
    return QLatin1Char('/') + done.join(QLatin1Char('/'));
}

// Whether one of the logical paths is a cron table or lies in a cron directory; each place
// counts as named and as its links lead, which is worked out once for all the paths.
bool namesCronTableOrDirectory(const QStringList &logicalPaths)
{
    static const QStringList tables{QStringLiteral("/etc/crontab"), cronFilePath};
    static const QStringList directories{
        QStringLiteral("/etc/cron.d"),       QStringLiteral("/etc/cron.hourly"),
        QStringLiteral("/etc/cron.daily"),   QStringLiteral("/etc/cron.weekly"),
        QStringLiteral("/etc/cron.monthly"), QStringLiteral("/var/spool/cron")};
    for (const QString &table : tables) {
        for (const QString &place : {table, writtenPath(table)}) {
            if (logicalPaths.contains(place))
                return true;
        }
    }
    for (const QString &directory : directories) {
        for (const QString &place : {directory, writtenPath(directory)}) {
            for (const QString &path : logicalPaths) {
                if (path == place || path.startsWith(place + QLatin1Char('/')))
                    return true;
            }
        }
    }
    return false;
}

} // namespace

NotificationsManager::NotificationsManager(QObject *parent)
    : QObject(parent)
{}

NotificationsManager::~NotificationsManager() = default;

NotificationTask NotificationsManager::taskFromLine(const CrontabLine &line)
{
    NotificationTask task;
    // Copies the line's fields through the base class; the task keeps the original command text
    // along with the options parsed from it.
    static_cast<CrontabLine &>(task) = line;
    const QStringList tokens = commandTokens(line.command);
    for (const QString &token : tokens) {
        if (token == QLatin1String("-q")) {
            task.quotaTab = tokenAfter(tokens, token);
        } else if (token.contains(QLatin1String("--quota-tab="))) {
            task.quotaTab = QString(token).remove(QStringLiteral("--quota-tab="));
        } else if (token == QLatin1String("-c")) {
            task.config = tokenAfter(tokens, token);
        } else if (token.contains(QLatin1String("--config="))) {
            task.config = QString(token).remove(QStringLiteral("--config="));
        } else if (token == QLatin1String("-a")) {
            task.adminsFile = tokenAfter(tokens, token);
        } else if (token.contains(QLatin1String("--admins-file="))) {
            task.adminsFile = QString(token).remove(QStringLiteral("--admins-file="));
        } else if (token.startsWith(QLatin1Char('-'))) {
            // Short flags may be joined: "-ug" sets both fields, and other letters are passed
            // over.
            for (int i = 1; i < token.size(); ++i) {
                if (token.at(i) == QLatin1Char('u'))
                    task.users = true;
                else if (token.at(i) == QLatin1Char('g'))
                    task.groups = true;
            }
        }
    }
    // A command with neither flag counts as a task for users, and lineFromTask then writes the
    // "-u" out.
    if (!task.users && !task.groups)
        task.users = true;
    // Defaults are filled in so that read can load each file by its path; lineFromTask drops them
    // again.
    if (task.adminsFile.isEmpty())
        task.adminsFile = quotaGrpAdminsFilePath;
    if (task.config.isEmpty())
        task.config = warnquotaConfFilePath;
    if (task.quotaTab.isEmpty())
        task.quotaTab = quotaTabFilePath;
    return task;
}

CrontabLine NotificationsManager::lineFromTask(const NotificationTask &task)
{
    // Keeps only the line part of the task. The command is then built anew from the options, so
    // the program is written without a directory. A task for users with the config "/etc/wq.conf"
    // gives "warnquota -u --config=/etc/wq.conf".
    CrontabLine line = task;
    QStringList tokens{programName};
    if (task.users)
        tokens.append(QStringLiteral("-u"));
    if (task.groups)
        tokens.append(QStringLiteral("-g"));
    if (!task.adminsFile.isEmpty() && task.adminsFile != quotaGrpAdminsFilePath)
        tokens.append(QStringLiteral("--admins-file=%1").arg(task.adminsFile));
    if (!task.quotaTab.isEmpty() && task.quotaTab != quotaTabFilePath)
        tokens.append(QStringLiteral("--quota-tab=%1").arg(task.quotaTab));
    if (!task.config.isEmpty() && task.config != warnquotaConfFilePath)
        tokens.append(QStringLiteral("--config=%1").arg(task.config));
    line.command = tokens.join(QLatin1Char(' '));
    return line;
}

bool NotificationsManager::isNotificationLine(const CrontabLine &line)
{
    const QStringList tokens = commandTokens(line.command);
    if (tokens.isEmpty())
        return false;
    // Only the first token counts: "/usr/sbin/warnquota -u" is a task, "nice warnquota" is not.
    // The slash in the comparison keeps out names that merely end in the program's name.
    const QString &program = tokens.first();
    return program == programName || program.endsWith(QLatin1Char('/') + programName);
}

NotificationsData *NotificationsManager::read(bool *ok)
{
    auto *data = new NotificationsData;
    bool complete = true;
    CrontabReader reader(this);
    connect(&reader, &CrontabReader::error, this, &NotificationsManager::error);
    SystemFileReader::Result result = SystemFileReader::Read;
    const QList<CrontabLine> lines = reader.read(cronFilePath, &result);
    if (result == SystemFileReader::Unreadable)
        complete = false;
    auto readOnce = [&](const QString &path) {
        // Tasks often share files, so each path is read once and a missing file is reported once.
        // A file that fails to read still gets its entry, with an empty text.
        if (data->files.contains(path))
            return;
        SystemFileReader::Result fileResult = SystemFileReader::Read;
        data->files.insert(path, readFile(path, &fileResult));
        if (fileResult == SystemFileReader::Unreadable)
            complete = false;
    };
    for (const CrontabLine &line : lines) {
        if (!isNotificationLine(line))
            continue;
        const NotificationTask task = taskFromLine(line);
        data->tasks.append(task);
        readOnce(task.adminsFile);
        readOnce(task.quotaTab);
        readOnce(task.config);
    }
    // Loaded even when no task names them, so the record has an entry for each default file.
    for (const QString &path : defaultNotificationFiles)
        readOnce(path);
    if (ok)
        *ok = complete;
    return data;
}

NotificationsManager::Plan NotificationsManager::plan(const QList<NotificationTask> &tasks,
                                                      const QList<CrontabLine> &current) const
{
    // Tasks equal to a task line keep it; the rest take the places of the task lines left
    // over, in order, and any still left follow the last task line.
    QList<int> taskLines;
    QList<NotificationTask> oldTasks;
    // taskLines and oldTasks run in parallel: entry k holds the position of a task line in current
    // and the task parsed from it.
    for (int i = 0; i < current.size(); ++i) {
        if (isNotificationLine(current.at(i))) {
            taskLines.append(i);
            oldTasks.append(taskFromLine(current.at(i)));
        }
    }
    // An old line can be claimed once only. Two equal tasks therefore need two equal lines, or the
    // second one counts as new.
    QVector<bool> kept(oldTasks.size(), false);
    QList<NotificationTask> unmatched;
    for (const NotificationTask &task : tasks) {
        bool found = false;
        for (int k = 0; k < oldTasks.size() && !found; ++k) {
            if (!kept.at(k) && runsAlike(task, oldTasks.at(k))) {
                kept[k] = true;
                found = true;
            }
        }
        if (!found)
            unmatched.append(task);
    }

    Plan result;
    // Copied before takeFirst below empties the list, so the caller can check each task that gets
    // a new line.
    result.newTasks = unmatched;
    int insertAt = -1;
    int taskIndex = 0;
    for (int i = 0; i < current.size(); ++i) {
        if (taskIndex < taskLines.size() && taskLines.at(taskIndex) == i) {
            if (kept.at(taskIndex)) {
                result.lines.append(current.at(i));
                // Position after the last task line placed so far, counted in the result, which is
                // shorter than current once lines were dropped.
                insertAt = result.lines.size();
            } else if (!unmatched.isEmpty()) {
                // With the lines T1, other, T2 and the tasks T2, N1, N2, N1 takes the place of T1,
                // T2 is kept and N2 is inserted after it at index 3. When no unmatched task is
                // left, the old line is dropped, which is how a deleted task disappears.
                result.lines.append(lineFromTask(unmatched.takeFirst()));
                insertAt = result.lines.size();
            }
            ++taskIndex;
        } else {
            result.lines.append(current.at(i));
        }
    }
    // No task line was placed, so new ones go to the end of the table.
    if (insertAt < 0)
        insertAt = result.lines.size();
    for (const NotificationTask &task : qAsConst(unmatched))
        result.lines.insert(insertAt++, lineFromTask(task));
    return result;
}

QString NotificationsManager::cronTablePathOf(const NotificationTask &task)
{
    for (const QString &path : {task.config, task.quotaTab, task.adminsFile}) {
        if (!path.isEmpty() && isCronTablePath(path))
            return path;
    }
    return QString();
}

bool NotificationsManager::checkNewTasks(const QList<NotificationTask> &tasks)
{
    static const QRegularExpression userName(QStringLiteral("^[A-Za-z0-9_]+\\z"));
    bool valid = true;
    for (const NotificationTask &task : tasks) {
        const CrontabLine line = lineFromTask(task);
        const QString name = line.command;
        if (!isValidCronSchedule(task)) {
            emit error(tr("The schedule \"%1\" of the task \"%2\" is not valid")
                           .arg(scheduleToString(task).trimmed(), name));
            valid = false;
        } else if (const QString cronTable = cronTablePathOf(task); !cronTable.isEmpty()) {
            emit error(tr("The task \"%1\" names the file %2, which cron reads, and is not written")
                           .arg(name, cronTable));
            valid = false;
        } else if (!userName.match(task.user).hasMatch() || !isPlainText(task.comment)
                   || !isPlainPath(task.adminsFile, quotaGrpAdminsFilePath)
                   || !isPlainPath(task.quotaTab, quotaTabFilePath)
                   || !isPlainPath(task.config, warnquotaConfFilePath)) {
            emit error(tr("The task \"%1\" can not be written to the schedule file").arg(name));
            valid = false;
        }
    }
    return valid;
}

// Makes the same plan as writeTasks but writes nothing. Lines that are kept are not checked,
// because they go back to the file as they were.
bool NotificationsManager::checkTasks(const QList<NotificationTask> &tasks)
{
    QByteArray content;
    SystemFileReader::read(cronFilePath, &content);
    return checkNewTasks(plan(tasks, CrontabReader::parseContent(content)).newTasks);
}

bool NotificationsManager::writeTasks(const QList<NotificationTask> &tasks)
{
    CrontabReader reader(this);
    connect(&reader, &CrontabReader::error, this, &NotificationsManager::error);
    QByteArray content;
    const SystemFileReader::Result readResult = SystemFileReader::read(cronFilePath, &content);
    if (readResult == SystemFileReader::Unreadable) {
        emit error(CrontabReader::tr("Can'n open %1 file").arg(cronFilePath));
        return false;
    }
    const Plan planned = plan(tasks, CrontabReader::parseContent(content));
    if (!checkNewTasks(planned.newTasks))
        return false;
    // The lines are planned on the content just read, which the write keeps around them. The
    // search path is for warnquota: a foreign job before the first task keeps the environment
    // it had.
    return reader.writeOver(cronFilePath, content, readResult, planned.lines,
                            &NotificationsManager::isNotificationLine);
}

QString NotificationsManager::readFile(const QString &path, SystemFileReader::Result *result)
{
    QByteArray content;
    const SystemFileReader::Result readResult = SystemFileReader::read(path, &content);
    if (result)
        *result = readResult;
    if (readResult != SystemFileReader::Read) {
        emit error(tr("Can'n open %1 file").arg(path));
        return QString();
    }
    if (SystemFileReader::holdsBinaryData(content))
        emit error(tr("The file %1 holds binary data").arg(path));
    return QString::fromLocal8Bit(SystemFileReader::textBytes(content));
}

bool NotificationsManager::writeFile(const QString &path, const QString &text)
{
    if (!path.startsWith(QLatin1Char('/')) && !text.isEmpty()) {
        emit error(tr("Can'n create %1 file").arg(path));
        return false;
    }
    QByteArray content;
    const SystemFileReader::Result result = SystemFileReader::read(path, &content);
    if (result == SystemFileReader::Unreadable) {
        emit error(tr("Can'n create %1 file").arg(path));
        return false;
    }
    // Unchanged text keeps the file as it is, bytes and encoding; a missing file reads empty.
    if (readsAs(content, text))
        return true;
    if (isCronTablePath(path)) {
        emit error(tr("The file %1 is read by cron and is not written").arg(path));
        return false;
    }
    // What follows a NUL byte never reached the editor: rewriting would delete it.
    if (SystemFileReader::holdsBinaryData(content)) {
        emit error(tr("The file %1 holds binary data and is not rewritten").arg(path));
        return false;
    }
    // The file is written in the encoding it was read in, so that only the edit changes it.
    QTextCodec *codec = QTextCodec::codecForLocale();
    if (codec->fromUnicode(codec->toUnicode(content)) != content) {
        emit error(tr("The file %1 does not decode cleanly and is not rewritten").arg(path));
        return false;
    }
    if (!codec->canEncode(text)) {
        emit error(tr("The text of the file %1 can not be written in its encoding").arg(path));
        return false;
    }
    // The message is the fixed one of a file that cannot be created; the writer's reason has
    // no place in it.
    if (!AtomicFileWriter::write(SystemRoot::path(path), codec->fromUnicode(text), nullptr, 0644)) {
        emit error(tr("Can'n create %1 file").arg(path));
        return false;
    }
    return true;
}

bool NotificationsManager::isCronTablePath(const QString &path)
{
    return namesCronTableOrDirectory({QDir::cleanPath(path), writtenPath(path)});
}

bool NotificationsManager::holdsText(const QString &path, const QString &text)
{
    QByteArray content;
    // Being static, this emits no error. An unreadable file holds no text, not even the empty one.
    if (SystemFileReader::read(path, &content) == SystemFileReader::Unreadable)
        return false;
    return readsAs(content, text);
}
