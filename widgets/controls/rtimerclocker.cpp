/*
 * Runs a countdown in an overlay window. start() sets the text and shows the window, and the first
 * showEvent fits it to the parent or screen and starts the clock: the one-second timer, or a
 * single 100 ms shot without counting. Each timeout hands the remaining seconds and m_running to
 * countdownStep and carries out the step it returns; a finishing step leads to finised(), which
 * emits and closes. The beep hook is shared by all overlays.
 */
#include "widgets/controls/rtimerclocker.h"

#include "widgets/controls/countdownstep_p.h"
#include "widgets/uiscale.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

std::function<void()>& beepHook()
{
    static std::function<void()> hook;
    return hook;
}

void beep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

} // namespace

void RTimerClocker::setBeepHook(std::function<void()> hook)
{
    beepHook() = std::move(hook);
}

RTimerClocker::RTimerClocker(int size, int seconds, QWidget* parent)
    : QWidget(parent)
    , m_secondsLeft(seconds)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // close() deletes the overlay, so it must be made with new, and a pointer to it is not to be
    // used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setAttribute(Qt::WA_StyledBackground);

    auto* layout = new QVBoxLayout(this);
    m_numberLabel = new QLabel(this);
    m_tipsLabel = new QLabel(this);
    layout->addStretch();
    layout->addWidget(m_numberLabel, 0, Qt::AlignCenter);
    layout->addWidget(m_tipsLabel, 0, Qt::AlignCenter);
    layout->addStretch();

    m_numberLabel->setFixedSize(this->size());
    m_numberLabel->setAlignment(Qt::AlignCenter);
    QFont digits = m_numberLabel->font();
    digits.setBold(true);
    // A size below 1 with a 9-point label font gives 108-point digits.
    digits.setPointSize(size < 1 ? 12 * digits.pointSize() : size);
    m_numberLabel->setFont(digits);
    m_numberLabel->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,0,200); }"));

    m_tipsLabel->setAlignment(Qt::AlignCenter);
    m_tipsLabel->setFixedSize(width(), int(60 * DPIRatio()));
    QFont tips = m_tipsLabel->font();
    tips.setBold(true);
    tips.setPointSize(tips.pointSize() + 3);
    m_tipsLabel->setFont(tips);
    m_tipsLabel->setStyleSheet(QStringLiteral("QLabel{color:rgba(220,225,225,250); }"));

    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &RTimerClocker::timeOutEvent);

    // Hidden explicitly, so showing the overlay does not show them; the number appears at the
    // first step in timeOutEvent that asks for it.
    m_numberLabel->hide();
    m_tipsLabel->hide();
}

void RTimerClocker::start(bool no_count)
{
    // Set before show(), which runs showEvent at once, and that reads it to choose between the
    // timer and the single shot.
    m_noCount = no_count;
    if (!no_count && m_secondsLeft != 0) {
        m_numberLabel->setText(QString::number(m_secondsLeft));
        m_running = true;
    } else {
        m_numberLabel->setText(tr("START"));
    }
    // Shown first: a window that does not exist yet can be neither raised
    // nor activated.
    show();
    raise();
    activateWindow();
}

void RTimerClocker::start()
{
    start(false);
}

void RTimerClocker::stop()
{
    if (m_timer)
        m_timer->stop();
}

void RTimerClocker::setTips(QString tips)
{
    Q_UNUSED(tips)
}

void RTimerClocker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Placing the window and starting the clock belong to the first show; a later one leaves both
    // as they are.
    if (m_shown)
        return;
    m_shown = true;

    // A tool window is a top-level one: it is placed in global coordinates.
    if (QWidget* host = parentWidget()) {
        setFixedSize(host->size());
        move(host->mapToGlobal(QPoint(0, 0)));
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        setFixedSize(screen->size());
        move(screen->geometry().topLeft());
    }
    // The digits' label was fixed to the overlay's size at construction,
    // which may be far lower than the digits: from now on only its width is
    // fixed and the layout gives it the height its font needs.
    m_numberLabel->setMinimumHeight(0);
    m_numberLabel->setMaximumHeight(QWIDGETSIZE_MAX);
    m_numberLabel->setFixedWidth(width());
    m_tipsLabel->setFixedWidth(width());

    // The delay lets start() return before the overlay finishes; with the overlay as receiver, the
    // shot is dropped if it is destroyed first.
    if (m_noCount)
        QTimer::singleShot(100, this, &RTimerClocker::finised);
    else
        m_timer->start();
}

void RTimerClocker::timeOutEvent()
{
    const reelkit::CountdownStep step = reelkit::countdownStep(m_secondsLeft, m_running);
    m_secondsLeft = step.secondsLeft;
    if (step.show) {
        m_numberLabel->setText(step.start ? tr("START") : QString::number(step.number));
        m_numberLabel->show();
    }
    if (step.beep)
        beep();
    // Last, since finised() closes the overlay.
    if (step.finish)
        finised();
}

void RTimerClocker::finised()
{
    hide();
    // Emitted before close(), so receivers still find the overlay alive, though already hidden.
    emit signalFinished();
    if (m_timer)
        m_timer->stop();
    close();
}
