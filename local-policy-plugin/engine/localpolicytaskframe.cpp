// What all policy tasks share: message joining, status combining, option lists, record copies.
#include "localpolicytaskframe.h"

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
