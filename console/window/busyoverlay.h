// Covers the window's central area while a task runs: eats input, shows progress.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

// Two stages share m_busy: setBusy(true) blocks input at once, and showIndicator() brings up the
// panel after the delay if the work still goes on.
class BusyOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit BusyOverlay(QWidget *parent);
    ~BusyOverlay() override;

    void setBusy(bool busy);
    void setTaskDescription(const QString &description);
    bool isIndicatorShown() const;
    QString indicatorText() const;

    // In milliseconds, counted from setBusy(true); a new task description does not restart it.
    static constexpr int indicatorDelayMs = 300;

signals:
    // Sent about once a second while the panel is visible, and once with an empty text when the
    // busy state ends.
    void indicatorTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool isCoveredInput(QObject *watched, QEvent *event) const;
    void showIndicator();
    void updateText();

    QWidget *_panel = nullptr;
    QLabel *_descriptionLabel = nullptr;
    QProgressBar *_progressBar = nullptr;
    QTimer m_delay;
    QTimer m_tick;
    // Runs from the start of the current task, not of the whole busy period.
    QElapsedTimer m_elapsed;
    QString m_description;
    // A guarded pointer, because the widget may be deleted while the task runs.
    QPointer<QWidget> m_focusBefore;
    bool m_busy = false;
};
