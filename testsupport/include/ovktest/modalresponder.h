// Answers the modal dialogs a test opens, in order, and records what they showed.
#pragma once

#include <QDialogButtonBox>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class ModalResponder : public QObject
{
    Q_OBJECT
public:
    struct Seen
    {
        QString className;
        QString title;
        QString text;
        QStringList buttons;
        QString answer;
    };

    explicit ModalResponder(QObject *parent = nullptr);
    ~ModalResponder() override;

    // Each call queues one answer for the next modal dialog that appears.
    void clickButton(QMessageBox::StandardButton button);
    void accept();
    void reject();
    // Calls the function with the dialog; it must close the dialog.
    void respondWith(const std::function<void(QWidget *)> &respond);

    QList<Seen> seen() const;
    int pendingAnswers() const;
    void clear();

private:
    struct Answer
    {
        QString name;
        std::function<void(QWidget *)> respond;
    };
    void enqueue(const Answer &answer);
    void poll();

    QList<Answer> m_answers;
    QList<Seen> m_seen;
    QTimer m_timer;
    QPointer<QWidget> m_lastAnswered;
};
