// Shows the outcome of every task: the task message log and, where needed, a message box.
#pragma once

#include <ovk/tasks.h>

#include <QObject>
#include <QPointer>

// Separates deciding from showing: presentationFor() fills a Presentation from a TaskReport
// without needing an object, and present() carries it out through the signals and the virtual
// showBox().
class QWidget;

class MessagePresenter : public QObject
{
    Q_OBJECT
public:
    enum BoxKind { NoBox, InformationBox, WarningBox, CriticalBox };

    // The defaults mean no box, no raised log and no status message. title, text and details are
    // used only when box is not NoBox.
    struct Presentation
    {
        BoxKind box = NoBox;
        QString title;
        QString text;
        // The whole message when text had to be cut, otherwise empty.
        QString details;
        QString logEntry;
        bool raiseLog = false;
        QString statusMessage;
    };

    explicit MessagePresenter(QObject *parent = nullptr);
    ~MessagePresenter() override;

    static Presentation presentationFor(const TaskReport &report);
    static QString statusText(TaskDescription::TaskStatus status);
    static constexpr int maximumTextLines = 20;

    void present(const TaskReport &report);
    void setDialogParent(QWidget *parent);
    QWidget *dialogParent() const;

signals:
    // status is a TaskDescription::TaskStatus passed as int.
    void logEntryAdded(const QString &entry, int status);
    void raiseLogRequested();
    void statusMessageRequested(const QString &message);

protected:
    // The modal box; tests replace it.
    virtual void showBox(BoxKind box, const QString &title, const QString &text,
                         const QString &details);

private:
    // Guarded because the presenter does not own the widget; it becomes null if the window is
    // deleted first.
    QPointer<QWidget> m_dialogParent;
};
