// Covers the window's central area while a task runs: eats input, shows progress.
#include "busyoverlay.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

// The parent must not be null: it gives the overlay its size and is watched for resizing. The
// overlay starts idle and hidden.
BusyOverlay::BusyOverlay(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BusyOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    _panel = new QWidget(this);
    _panel->setObjectName(QStringLiteral("_busyPanel"));
    _panel->setAutoFillBackground(true);
    auto *panelLayout = new QVBoxLayout(_panel);
    _descriptionLabel = new QLabel(_panel);
    _descriptionLabel->setObjectName(QStringLiteral("_busyDescriptionLabel"));
    _descriptionLabel->setAlignment(Qt::AlignCenter);
    _progressBar = new QProgressBar(_panel);
    _progressBar->setObjectName(QStringLiteral("_busyProgressBar"));
    // A range from 0 to 0 makes Qt show a moving bar without a percentage.
    _progressBar->setRange(0, 0);
    _progressBar->setTextVisible(false);
    panelLayout->addWidget(_descriptionLabel);
    panelLayout->addWidget(_progressBar);
    layout->addWidget(_panel, 0, Qt::AlignCenter);
    layout->addStretch();
    // The panel is hidden separately from the overlay. Input is blocked as soon as the work
    // starts, while the panel appears only after the delay, so short tasks do not flicker.
    _panel->hide();
    hide();

    m_delay.setSingleShot(true);
    m_delay.setInterval(indicatorDelayMs);
    connect(&m_delay, &QTimer::timeout, this, &BusyOverlay::showIndicator);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &BusyOverlay::updateText);
    // This filter stays for the overlay's whole life and serves resizing; the one on the
    // application is there only while busy.
    parent->installEventFilter(this);
}

BusyOverlay::~BusyOverlay()
{
    // Covers an overlay that is destroyed while still busy.
    qApp->removeEventFilter(this);
}

void BusyOverlay::setBusy(bool busy)
{
    // A repeated call changes nothing. Without this a second start would record the overlay itself
    // as the widget that had the focus.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        m_elapsed.start();
        setGeometry(parentWidget()->rect());
        raise();
        show();
        // Has to be read before setFocus(), which moves the focus to the overlay.
        m_focusBefore = window()->focusWidget();
        setFocus(Qt::OtherFocusReason);
        // Tab still moves the focus to widgets underneath: their keys are eaten too.
        qApp->installEventFilter(this);
        m_delay.start();
    } else {
        qApp->removeEventFilter(this);
        m_delay.stop();
        m_tick.stop();
        _panel->hide();
        // Has to be read before hide(), which takes the focus away. If the focus has moved
        // elsewhere meanwhile, it is left there.
        const bool heldFocus = window()->focusWidget() == this;
        hide();
        // Hiding would pass the focus down the chain: the tree the keys came from gets it back.
        QWidget *before = m_focusBefore.data();
        m_focusBefore = nullptr;
        if (heldFocus && before && before != this && before->isVisible() && before->isEnabled())
            before->setFocus(Qt::OtherFocusReason);
        // The empty text tells listeners that the indicator is gone.
        emit indicatorTextChanged(QString());
    }
}

void BusyOverlay::setTaskDescription(const QString &description)
{
    // The description is kept even when idle, so it may arrive before or after setBusy(true).
    // While busy, each new description starts the seconds again from zero.
    m_description = description;
    if (m_busy)
        m_elapsed.start();
    updateText();
}

bool BusyOverlay::isIndicatorShown() const
{
    return m_busy && _panel->isVisibleTo(const_cast<BusyOverlay *>(this));
}

QString BusyOverlay::indicatorText() const
{
    return _descriptionLabel->text();
}

bool BusyOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // A filter sees the event before the parent handles it, but rect() already has the new size.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (m_busy && isCoveredInput(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool BusyOverlay::isCoveredInput(QObject *watched, QEvent *event) const
{
    // Only keyboard events are listed. Mouse and wheel events reach the overlay itself, as it lies
    // on top.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
        break;
    default:
        return false;
    }
    // Windows of their own (message boxes, dialogs) are not covered.
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *covered = parentWidget();
    // isAncestorOf() stops at window borders, which leaves out dialogs even when their parent is a
    // covered widget. The overlay and its panel are left out as well.
    return widget && covered && widget != this && !isAncestorOf(widget)
           && (widget == covered || covered->isAncestorOf(widget));
}

void BusyOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 40));
}

void BusyOverlay::mousePressEvent(QMouseEvent *event)
{
    // Accepting the event keeps Qt from passing it on to the parent widget; the handlers below do
    // the same.
    event->accept();
}

void BusyOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void BusyOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void BusyOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void BusyOverlay::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

void BusyOverlay::showIndicator()
{
    if (!m_busy)
        return;
    // The panel must be shown before updateText(), which emits its signal only while the panel is
    // visible.
    _panel->show();
    m_tick.start();
    updateText();
}

void BusyOverlay::updateText()
{
    if (!m_busy)
        return;
    // Whole seconds, rounded down: 2700 ms gives 2, shown as "Description (2 s)".
    const qint64 seconds = m_elapsed.isValid() ? m_elapsed.elapsed() / 1000 : 0;
    const QString text = tr("%1 (%2 s)").arg(m_description).arg(seconds);
    _descriptionLabel->setText(text);
    // During the delay the label is prepared silently, so listeners hear nothing of tasks that end
    // before the panel appears.
    if (_panel->isVisibleTo(this))
        emit indicatorTextChanged(text);
}
