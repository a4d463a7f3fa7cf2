// Helpers for the test programs of the test virtual machine.
#include "vmguest.h"

#include <ovk/taskobserver.h>

#include <QFile>
#include <QProcess>

#include <cstdio>

namespace VmGuest {

bool isGuest()
{
    // A command line that cannot be opened counts as "not the guest", so the test programs refuse
    // to start.
    QFile cmdline(QStringLiteral("/proc/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return false;
    // simplified() drops the trailing newline and joins runs of spaces, so the mark must match a
    // whole word: "ovk.vm=guest2" does not count.
    const QList<QByteArray> words = cmdline.readAll().simplified().split(' ');
    return words.contains("ovk.vm=guest");
}

QString ProcessResult::text() const
{
    // Both outputs go in through one arg() call, so a "%4" inside stdout is printed as it is and
    // not replaced by stderr.
    return QStringLiteral("exit %1%2\nstdout: %3\nstderr: %4")
        .arg(exitCode)
        .arg(started ? QString() : QStringLiteral(" (not started)"))
        .arg(QString::fromLocal8Bit(standardOutput), QString::fromLocal8Bit(standardError));
}

ProcessResult run(const QString &program, const QStringList &arguments, const QByteArray &input,
                  int timeoutMs)
{
    ProcessResult result;
    QProcess process;
    process.start(program, arguments);
    // If the start fails, exitCode keeps its -1 and both outputs stay empty.
    result.started = process.waitForStarted(30000);
    if (!result.started)
        return result;
    if (!input.isEmpty())
        process.write(input);
    // Closing stdin gives the program end-of-file; without it, one that reads to the end of its
    // input would wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        // After a timeout the second wait lets the killed process end, and output written before
        // the kill is still collected below.
        process.kill();
        process.waitForFinished(5000);
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    // A crashed or killed program leaves exitCode at -1, so OVK_VM_RUN fails for it.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QMap<QString, QString> chageList(const QString &user)
{
    QMap<QString, QString> fields;
    const ProcessResult listing = run(QStringLiteral("chage"), {QStringLiteral("-l"), user});
    for (const QString &line :
         QString::fromLocal8Bit(listing.standardOutput).split(QLatin1Char('\n'))) {
        // Splits at the last ": ", so "Maximum days   : 90" becomes "Maximum days" -> "90"; lines
        // without it are skipped.
        const int colon = line.lastIndexOf(QLatin1String(": "));
        if (colon > 0)
            fields.insert(line.left(colon).trimmed(), line.mid(colon + 2).trimmed());
    }
    return fields;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // flush() brings errors from buffered data into the result.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(content) == content.size() && file.flush();
}

bool appendFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append)
           && file.write(content) == content.size() && file.flush();
}

TaskReport perform(AbstractTask *task)
{
    TaskObserver *observer = TaskObserver::instance();
    // Old reports must go first, or first() below would return an earlier task's report.
    observer->clearReports();
    observer->performTask(task);
    observer->waitForIdle();
    const QList<TaskReport> reports = observer->reports();
    // The first report is the task itself; follow-ups (re-reads) come after it.
    return reports.isEmpty()
               ? TaskReport{QString(), TaskDescription::NotFinished, QString(), false, true}
               : reports.first();
}

QString describe(const TaskReport &report)
{
    return QStringLiteral("\"%1\": status %2, message \"%3\"")
        .arg(report.description)
        .arg(int(report.status))
        .arg(report.message);
}

int refuseOutsideGuest(const char *program)
{
    std::fprintf(stderr,
                 "%s: changes the real system files; it runs only inside the test virtual machine "
                 "(testsupport/vm/run-vm-tests.sh)\n",
                 program);
    // OVK_VM_TEST_MAIN_IMPL returns this as the exit status before any application object exists.
    return 3;
}

} // namespace VmGuest
