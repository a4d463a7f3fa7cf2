// What all policy tasks share: messages, statuses, option lists, PAM profiles, record copies.
#include "localpolicytaskframe.h"

#include "localpolicypamfilecorrection.h"
#include "localpolicyprogrammessages.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>

#include <QRegExp>

namespace {

// Failed with the message of the file's handling when handled is false, or with notFoundMessage
// when no line matched; false in both cases.
bool checkHandledFile(TaskDescription &task, bool handled, bool found, const QString &message,
                      const QString &notFoundMessage)
{
    // Tested before found, because found says nothing about a file that could not be handled.
    if (!handled) {
        task.setStatus(TaskDescription::Failed);
        task.setMessage(message);
        return false;
    }
    if (!found) {
        task.setStatus(TaskDescription::Failed);
        task.setMessage(notFoundMessage);
        return false;
    }
    return true;
}

} // namespace

// An empty side adds no line break: "a" and "" give "a", while "a" and "b" give two lines.
QString LocalPolicyTaskFrame::joinMessages(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QLatin1Char('\n') + second;
}

// The worst status wins: Done, DoneWithWarnings and Failed together give Failed. The message then
// joins all the texts, including those of mere warnings.
void LocalPolicyTaskFrame::combineStatuses(TaskDescription &task,
                                           const QList<TaskDescription::TaskStatus> &statuses,
                                           const QStringList &messages)
{
    if (statuses.contains(TaskDescription::Failed)) {
        task.setStatus(TaskDescription::Failed);
        task.setMessage(messages.join(QLatin1Char('\n')));
    } else if (statuses.contains(TaskDescription::DoneWithWarnings)) {
        task.setStatus(TaskDescription::DoneWithWarnings);
        task.setMessage(messages.join(QLatin1Char('\n')));
    } else {
        // An empty list of statuses ends here as well, so a task that had nothing to do is Done.
        // The task's message is not touched.
        task.setStatus(TaskDescription::Done);
    }
}

QStringList LocalPolicyTaskFrame::splitOptions(const QString &options)
{
    // Runs of blanks count as one separator and blanks at the ends give no empty option: " deny=5
    // per_user" yields "deny=5" and "per_user".
    return options.split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QString LocalPolicyTaskFrame::optionKey(const QString &option)
{
    // "deny=5" gives "deny"; an option without "=" is its own key.
    return option.section(QLatin1Char('='), 0, 0);
}

// Copies the known options of one PAM line into the record: a flag becomes true, a number the
// integer in the pattern's second capture group. tokenPattern therefore needs at least two groups,
// with the digits in the second. Options that are absent from the line add no key.
void LocalPolicyTaskFrame::readOptions(const QString &options, const QString &tokenPattern,
                                       const QStringList &flags, const QStringList &numbers,
                                       ElementData &record)
{
    QRegExp token(tokenPattern);
    for (const QString &option : splitOptions(options)) {
        // An option counts only when its whole key is one of the keys: 'no_lock_time' or
        // 'even_deny_root_account' belong to other settings than lock_time and deny.
        const QString key = optionKey(option);
        if (!flags.contains(key) && !numbers.contains(key))
            continue;
        // The pattern has to match from the first character of the option; a match further inside
        // does not count.
        if (token.indexIn(option, 0) != 0)
            continue;
        // For "deny=5" with "deny" among the numbers, 5 is stored. Text that toInt() cannot
        // convert is stored as 0.
        if (flags.contains(key))
            record.insert(key, true);
        else
            record.insert(key, token.cap(2).toInt(nullptr, 10));
    }
}

// Once the file was handled and a line matched, a message that is still there can only be a
// warning, so the read counts as done.
void LocalPolicyTaskFrame::finishPamRead(TaskDescription &task, bool read, bool found,
                                         const QString &message, const QString &notFoundMessage)
{
    if (!checkHandledFile(task, read, found, message, notFoundMessage))
        return;
    if (!message.isEmpty()) {
        task.setStatus(TaskDescription::DoneWithWarnings);
        task.setMessage(message);
    } else {
        task.setStatus(TaskDescription::Done);
    }
}

// Builds the line anew: its start, then the options this policy does not manage in their old
// order, then the flags that are on, then the numbers. With options "deny=3 audit per_user", the
// flag per_user, the number deny and a record holding only deny = 5, the start is followed by "
// audit deny=5".
QByteArray LocalPolicyTaskFrame::rewriteOptions(const QString &lineStart, const QString &options,
                                                const QStringList &flags,
                                                const QStringList &numbers,
                                                const ElementData &record)
{
    QByteArray line = lineStart.toLocal8Bit();
    for (const QString &option : splitOptions(options)) {
        const QString key = optionKey(option);
        // Managed options are dropped here because they are added again below from the record;
        // kept, they would appear twice with two values.
        if (flags.contains(key) || numbers.contains(key))
            continue;
        line += ' ' + option.toLocal8Bit();
    }
    for (const QString &flag : flags) {
        // An absent flag and a false one both leave the option out.
        if (record.value(flag, false).toBool())
            line += QStringLiteral(" %1").arg(flag).toLocal8Bit();
    }
    for (const QString &number : numbers) {
        // Presence decides, not the value: a stored 0 is written as "deny=0", while an absent key
        // writes nothing.
        if (record.contains(number))
            line += QStringLiteral(" %1=%2")
                        .arg(number)
                        .arg(record.value(number).toInt())
                        .toLocal8Bit();
    }
    return line;
}

void LocalPolicyTaskFrame::updatePamProfile(TaskDescription &task, bool rewritten, bool found,
                                            const QString &message, const QString &notFoundMessage,
                                            const QString &generatedPath,
                                            const QString &moduleMarker, const QString &option,
                                            const ElementData &record)
{
    if (!checkHandledFile(task, rewritten, found, message, notFoundMessage))
        return;

    ProgramRunner runner(QStringLiteral("pam-auth-update"), {QStringLiteral("--package")});
    // Without a terminal debconf walks through its front ends and says so on standard error,
    // which would make every update one with warnings.
    runner.insertEnvironment(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    const ProgramRunner::Result result = runner.run();
    if (!result.succeeded()) {
        task.setStatus(TaskDescription::Failed);
        task.setMessage(LocalPolicyProgramMessages::failureMessage(runner, result));
        return;
    }
    const QString warnings = joinMessages(message, QString::fromLocal8Bit(result.standardError));
    task.setMessage(warnings);

    // A generated file that is there but cannot be corrected must not pass as done.
    QString correctionMessage;
    bool moduleLacking = false;
    if (!LocalPolicyPamFileCorrection::correct(generatedPath, moduleMarker, option,
                                               record.value(option).toInt(), &correctionMessage,
                                               &moduleLacking)) {
        task.setStatus(TaskDescription::DoneWithWarnings);
        task.setMessage(joinMessages(warnings, correctionMessage));
    } else if (moduleLacking) {
        // pam-auth-update may leave a profile out (Debian drops every pam_tally profile) and
        // still exit 0: the policy is then not in force, which must not pass as done.
        task.setStatus(TaskDescription::Failed);
        task.setMessage(joinMessages(
            warnings,
            QObject::tr("pam-auth-update left %1 out of \"%2\": the policy is not in force")
                .arg(moduleMarker, generatedPath)));
    } else {
        task.setStatus(TaskDescription::Done);
    }
}

bool LocalPolicyTaskFrame::isParanoid(const Element *element)
{
    const Module *module = element ? element->module() : nullptr;
    return module && module->isParanoid();
}

// Brings the element's own record up to date with what the task read or wrote. A task that is
// DoneWithWarnings copies too; a failed one, or one in a paranoid module, leaves the element's
// record as it was.
void LocalPolicyTaskFrame::copyRecordIntoElement(const ElementTask &task)
{
    Element *element = task.element();
    if (!element || !task.data() || task.status() == TaskDescription::Failed || isParanoid(element))
        return;
    // Assigns the contents and not the pointer, so the element and the task each keep their own
    // record object.
    if (ElementData *record = element->elementData())
        *record = *task.data();
}
