// What all policy tasks share: messages, statuses, option lists, PAM profiles, record copies.
#include "localpolicytaskframe.h"

#include "localpolicypamfilecorrection.h"
#include "localpolicyprogramrunner.h"

#include <ovk/element.h>
#include <ovk/elementdata.h>
#include <ovk/module.h>

#include <QRegExp>

QString LocalPolicyTaskFrame::joinMessages(const QString &first, const QString &second)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + QLatin1Char('\n') + second;
}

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
        task.setStatus(TaskDescription::Done);
    }
}

QStringList LocalPolicyTaskFrame::splitOptions(const QString &options)
{
    return options.split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QString LocalPolicyTaskFrame::optionKey(const QString &option)
{
    return option.section(QLatin1Char('='), 0, 0);
}

QByteArray LocalPolicyTaskFrame::rewriteOptions(const QString &lineStart, const QString &options,
                                                const QStringList &flags,
                                                const QStringList &numbers,
                                                const ElementData &record)
{
    QByteArray line = lineStart.toLocal8Bit();
    for (const QString &option : splitOptions(options)) {
        const QString key = optionKey(option);
        if (flags.contains(key) || numbers.contains(key))
            continue;
        line += ' ' + option.toLocal8Bit();
    }
    for (const QString &flag : flags) {
        if (record.value(flag, false).toBool())
            line += QStringLiteral(" %1").arg(flag).toLocal8Bit();
    }
    for (const QString &number : numbers) {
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
    if (!rewritten) {
        task.setStatus(TaskDescription::Failed);
        task.setMessage(message);
        return;
    }
    if (!found) {
        task.setStatus(TaskDescription::Failed);
        task.setMessage(notFoundMessage);
        return;
    }

    LocalPolicyProgramRunner runner(QStringLiteral("pam-auth-update"),
                                    {QStringLiteral("--package")});
    if (runner.run() != LocalPolicyProgramRunner::Succeeded) {
        task.setStatus(TaskDescription::Failed);
        task.setMessage(runner.failureMessage());
        return;
    }
    const QString warnings = joinMessages(message, runner.standardErrorText());
    task.setMessage(warnings);

    // A generated file that is there but cannot be corrected must not pass as done.
    QString correctionMessage;
    if (!LocalPolicyPamFileCorrection::correct(generatedPath, moduleMarker, option,
                                               record.value(option).toInt(), &correctionMessage)) {
        task.setStatus(TaskDescription::DoneWithWarnings);
        task.setMessage(joinMessages(warnings, correctionMessage));
    } else {
        task.setStatus(TaskDescription::Done);
    }
}

bool LocalPolicyTaskFrame::isParanoid(const Element *element)
{
    const Module *module = element ? element->module() : nullptr;
    return module && module->getData(QStringLiteral("paranoid")).toBool();
}

void LocalPolicyTaskFrame::copyRecordIntoElement(const ElementTask &task)
{
    Element *element = task.element();
    if (!element || !task.data() || task.status() == TaskDescription::Failed || isParanoid(element))
        return;
    if (ElementData *record = element->elementData())
        *record = *task.data();
}
