// Shows the outcome of every task: the task message log and, where needed, a message box.
#include "messagepresenter.h"

#include <QMessageBox>
#include <QWidget>

// Turns the report of a task into what the user sees. presentationFor() decides without side
// effects on the log line, the box and the status bar text; present() then acts on that decision,
// sending the signals first and opening the box last. The dialog parent is used by showBox()
// alone.
MessagePresenter::MessagePresenter(QObject *parent)
    : QObject(parent)
{}

MessagePresenter::~MessagePresenter() = default;

QString MessagePresenter::statusText(TaskDescription::TaskStatus status)
{
    switch (status) {
    case TaskDescription::Failed:
        return tr("failed");
    case TaskDescription::Done:
        return tr("done");
    case TaskDescription::DoneWithWarnings:
        return tr("done with warnings");
    // NotFinished leaves the switch and shares the text below with any value outside the
    // enumerators.
    case TaskDescription::NotFinished:
        break;
    }
    return tr("not finished");
}

MessagePresenter::Presentation MessagePresenter::presentationFor(const TaskReport &report)
{
    Presentation result;
    // A skipped report gives one log line and no box; its status and message are not looked at.
    if (report.skipped) {
        result.logEntry = tr("%1: skipped, its element is gone").arg(report.description);
        return result;
    }
    result.logEntry = tr("%1: %2").arg(report.description, statusText(report.status));
    if (!report.message.isEmpty())
        result.logEntry += QStringLiteral(": ") + report.message;

    // A copy, because the fallback texts below are meant for the box; the log entry above keeps
    // the report's own message.
    QString message = report.message;
    if (report.status == TaskDescription::Failed) {
        result.box = CriticalBox;
        if (message.isEmpty())
            message = tr("The operation failed.");
    } else if (report.status == TaskDescription::DoneWithWarnings) {
        result.box = WarningBox;
        if (message.isEmpty())
            message = tr("The operation finished with warnings.");
    } else if (report.status == TaskDescription::Done && !message.isEmpty()) {
        // Notices of successful tasks go to the log, which is raised, and the status bar.
        result.raiseLog = true;
        // The status bar takes the first line only: a task "Copy" with the message "Copied\n3
        // files" shows "Copy: Copied", while the log entry holds both lines.
        result.statusMessage
            = report.description + QStringLiteral(": ") + message.section(QLatin1Char('\n'), 0, 0);
        return result;
    } else {
        // Done without a message, or not finished: the log entry is enough.
        return result;
    }
    result.title = report.description;
    const QStringList lines = message.split(QLatin1Char('\n'));
    // Twenty lines still fit whole. Of 25 lines the box shows the first 20 and a note of 5 more,
    // and the details hold the full message, not just the rest. A trailing line feed counts as one
    // more line.
    if (lines.size() > maximumTextLines) {
        result.text
            = lines.mid(0, maximumTextLines).join(QLatin1Char('\n')) + QLatin1Char('\n')
              + tr("(%n more line(s) in the details)", nullptr, lines.size() - maximumTextLines);
        result.details = message;
    } else {
        result.text = message;
    }
    return result;
}

void MessagePresenter::present(const TaskReport &report)
{
    const Presentation presentation = presentationFor(report);
    emit logEntryAdded(presentation.logEntry, int(report.status));
    if (presentation.raiseLog)
        emit raiseLogRequested();
    if (!presentation.statusMessage.isEmpty())
        emit statusMessageRequested(presentation.statusMessage);
    // Comes last because the box is modal: the signals have gone out before exec() holds this call
    // until the user answers.
    if (presentation.box != NoBox)
        showBox(presentation.box, presentation.title, presentation.text, presentation.details);
}

void MessagePresenter::setDialogParent(QWidget *parent)
{
    m_dialogParent = parent;
}

QWidget *MessagePresenter::dialogParent() const
{
    return m_dialogParent.data();
}

void MessagePresenter::showBox(BoxKind box, const QString &title, const QString &text,
                               const QString &details)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    if (box == WarningBox)
        icon = QMessageBox::Warning;
    else if (box == CriticalBox)
        icon = QMessageBox::Critical;
    // The parent may be null, either never set or deleted meanwhile; the box then opens as a
    // window of its own.
    QMessageBox messageBox(icon, title, text, QMessageBox::Ok, m_dialogParent.data());
    if (!details.isEmpty())
        messageBox.setDetailedText(details);
    messageBox.exec();
}
