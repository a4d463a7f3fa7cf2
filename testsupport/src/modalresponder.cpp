// Answers the modal dialogs a test opens, in order, and records what they showed.
#include "ovktest/modalresponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMetaEnum>

namespace {

// Looks the value up in Qt's meta-object data, so QMessageBox::Ok gives "Ok". A value without a
// key comes back as its decimal number.
QString buttonName(QMessageBox::StandardButton button)
{
    const QMetaObject &meta = QMessageBox::staticMetaObject;
    const QMetaEnum names = meta.enumerator(meta.indexOfEnumerator("StandardButtons"));
    const char *name = names.isValid() ? names.valueToKey(button) : nullptr;
    return name ? QString::fromLatin1(name) : QString::number(int(button));
}

} // namespace

ModalResponder::ModalResponder(QObject *parent)
    : QObject(parent)
{
    // A zero interval fires whenever the event loop has handled its pending events. That includes
    // the nested loop of a dialog's exec(), which is how poll() gets to run while the test itself
    // is blocked in that call.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ModalResponder::poll);
}

ModalResponder::~ModalResponder() = default;

void ModalResponder::clickButton(QMessageBox::StandardButton button)
{
    enqueue({buttonName(button), [button](QWidget *widget) {
                 if (auto *box = qobject_cast<QMessageBox *>(widget)) {
                     if (QAbstractButton *target = box->button(button)) {
                         target->click();
                         return;
                     }
                 }
                 // Reached for a dialog that is not a message box and for a box without the
                 // requested button. The dialog then closes with the button's value as its result
                 // code.
                 if (auto *dialog = qobject_cast<QDialog *>(widget))
                     dialog->done(button);
             }});
}

void ModalResponder::accept()
{
    enqueue({QStringLiteral("accept"), [](QWidget *widget) {
                 if (auto *dialog = qobject_cast<QDialog *>(widget))
                     dialog->accept();
             }});
}

void ModalResponder::reject()
{
    enqueue({QStringLiteral("reject"), [](QWidget *widget) {
                 if (auto *dialog = qobject_cast<QDialog *>(widget))
                     dialog->reject();
             }});
}

void ModalResponder::respondWith(const std::function<void(QWidget *)> &respond)
{
    enqueue({QStringLiteral("custom"), respond});
}

QList<ModalResponder::Seen> ModalResponder::seen() const
{
    return m_seen;
}

int ModalResponder::pendingAnswers() const
{
    return m_answers.size();
}

void ModalResponder::clear()
{
    m_answers.clear();
    m_seen.clear();
    m_timer.stop();
}

void ModalResponder::enqueue(const Answer &answer)
{
    m_answers.append(answer);
    m_timer.start();
}

void ModalResponder::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // An answered dialog can remain the active modal widget for a while, and without this check it
    // would use up the answer meant for the next one. The QPointer turns null when the dialog is
    // deleted, so a new dialog at the same address is not mistaken for it.
    if (!modal || modal == m_lastAnswered || !modal->isVisible())
        return;
    // With no answer queued the dialog stays open and unrecorded; the next enqueue() starts the
    // timer again.
    if (m_answers.isEmpty()) {
        m_timer.stop();
        return;
    }
    const Answer answer = m_answers.takeFirst();
    Seen seen;
    seen.className = QString::fromLatin1(modal->metaObject()->className());
    seen.title = modal->windowTitle();
    seen.answer = answer.name;
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.text = box->text();
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *button : buttons) {
            const QMessageBox::StandardButton standard = box->standardButton(button);
            // Standard buttons are recorded by key, which does not depend on the translation;
            // custom buttons have only their text.
            seen.buttons.append(standard == QMessageBox::NoButton ? button->text()
                                                                  : buttonName(standard));
        }
    }
    // The record is stored and the dialog remembered before the answer runs, because the answer
    // may close or delete the dialog.
    m_seen.append(seen);
    m_lastAnswered = modal;
    answer.respond(modal);
    // Tested again after the answer, since a custom function may have queued more answers.
    if (m_answers.isEmpty())
        m_timer.stop();
}
