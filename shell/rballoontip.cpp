/*
 * Shows one pop-up bubble at a time, with an arrow aimed at a screen position. The movie and
 * message showBalloon overloads remove the current balloon, build a new one, record it in
 * s_current and pass it to balloon(), which places it, cuts its outline, prepares the border
 * picture, starts the timer and shows it. Painting then just copies that picture. The timer, a
 * press or the close button ends a balloon through close(), which also deletes it, and the
 * destructor clears s_current.
 */
#include "shell/rballoontip.h"

#include "shell/balloonplacement_p.h"
#include "widgets/uiscale.h"

#include <QBitmap>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimerEvent>

namespace {

constexpr int kDefaultMsecs = 10000;

// A position on no screen, such as a gap between monitors of different heights, falls back to the
// primary screen; with no screen at all the rectangle is empty.
QRect screenGeometryAt(const QPoint& pos)
{
    QScreen* screen = QGuiApplication::screenAt(pos);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

// The balloon on show, or null. The destructor resets it, so a balloon that closes itself leaves
// no dangling pointer for the next hideBalloon.
RBalloonTip* RBalloonTip::s_current = nullptr;

void RBalloonTip::setUpWindow()
{
    // The timer, press and close-button paths just call close() and rely on this attribute to free
    // the balloon.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette palette = this->palette();
    // balloon() reads this colour back from the palette to fill the bubble.
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(palette);
}

RBalloonTip::RBalloonTip(QMovie* movie, int width, int height)
    : QWidget(nullptr, Qt::Popup)
    , m_movie(movie)
{
    setUpWindow();
    auto* layout = new QGridLayout(this);
    // Holds the widget at its size hint, the size balloon() uses for the mask and the border
    // picture.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMargin(DPIScaled(2));
    m_messageLabel = new QLabel;
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLabel->setFixedSize(width, height);
    m_messageLabel->setStyleSheet(QStringLiteral("color:rgb(225,225,225);"));
    if (movie)
        m_messageLabel->setMovie(movie);
    layout->addWidget(m_messageLabel, 0, 0, 1, 3);
    layout->setMargin(DPIScaled(3));
    layout->setSpacing(int(DPIRatio()));
}

RBalloonTip::RBalloonTip(
    QSystemTrayIcon::MessageIcon icon, const QString& title, const QString& message)
    : QWidget(nullptr, Qt::Popup)
{
    setUpWindow();
    auto* titleLabel = new QLabel;
    titleLabel->setText(title);
    titleLabel->setObjectName(QStringLiteral("QBalloonTip_TITLE"));
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setVisible(!title.isEmpty());

    const int closeSize = 18;
    auto* closeButton = new QPushButton;
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DockWidgetCloseButton));
    closeButton->setIconSize(QSize(closeSize, closeSize));
    closeButton->setFixedSize(closeSize, closeSize);
    closeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    closeButton->setVisible(!title.isEmpty());

    m_messageLabel = new QLabel;
    m_messageLabel->setText(message);
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLabel->setStyleSheet(QStringLiteral("color:rgb(22,22,22);"));

    QIcon standardIcon;
    switch (icon) {
    case QSystemTrayIcon::Information:
        standardIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
        break;
    case QSystemTrayIcon::Warning:
        standardIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
        break;
    case QSystemTrayIcon::Critical:
        standardIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
        break;
    default:
        break;
    }

    auto* layout = new QGridLayout(this);
    if (!standardIcon.isNull()) {
        const int iconSize = 15;
        auto* iconLabel = new QLabel;
        iconLabel->setPixmap(standardIcon.pixmap(iconSize, iconSize));
        iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        iconLabel->setMargin(DPIScaled(10));
        layout->addWidget(iconLabel, 0, 0);
        layout->addWidget(titleLabel, 0, 1);
    } else {
        // Without an icon the title takes the icon's column too, so the close button stays in
        // column 2 either way.
        layout->addWidget(titleLabel, 0, 0, 1, 2);
    }
    layout->addWidget(closeButton, 0, 2);
    layout->addWidget(m_messageLabel, 1, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setMargin(DPIScaled(3));
    layout->setSpacing(int(DPIRatio()));
}

RBalloonTip::~RBalloonTip()
{
    if (s_current == this)
        s_current = nullptr;
}

void RBalloonTip::showBalloon(const QString& text, const QPoint& pos, int msecs)
{
    showBalloon(QSystemTrayIcon::NoIcon, QString(), text, pos, msecs, true);
}

void RBalloonTip::showBalloon(
    QMovie* movie, int width, int height, const QPoint& pos, int msecs, bool showArrow)
{
    hideBalloon();
    auto* balloon = new RBalloonTip(movie, width, height);
    s_current = balloon;
    balloon->balloon(pos, msecs < 0 ? kDefaultMsecs : msecs, showArrow);
}

void RBalloonTip::showBalloon(QSystemTrayIcon::MessageIcon icon, const QString& title,
    const QString& message, const QPoint& pos, int msecs, bool showArrow)
{
    hideBalloon();
    auto* balloon = new RBalloonTip(icon, title, message);
    s_current = balloon;
    // Unlike the movie overload, zero also means the default here: 0 becomes 10000, while the
    // movie overload passes 0 on and no timer starts.
    balloon->balloon(pos, msecs < 1 ? kDefaultMsecs : msecs, showArrow);
}

void RBalloonTip::hideBalloon()
{
    if (!s_current)
        return;
    RBalloonTip* balloon = s_current;
    // Cleared before the hide and delete, so code run by either already finds no current balloon.
    s_current = nullptr;
    balloon->hide();
    delete balloon;
}

void RBalloonTip::balloon(const QPoint& pos, int msecs, bool showArrow)
{
    // The size is taken twice because the margins depend on the side chosen. The first hint,
    // without margins, picks the side; the margins then reserve room for the arrow above or below,
    // and the second hint includes them. A hint of 200 wide becomes 208, and the height grows by
    // the arrow plus 6.
    const QRect screen = screenGeometryAt(pos);
    const QSize sh = sizeHint();
    const BalloonSide side = balloonSide(pos, sh, screen);
    const int arrow = kBalloonArrow;
    if (side.arrowAtTop)
        setContentsMargins(4, arrow + 3, 4, 3);
    else
        setContentsMargins(4, 3, 4, arrow + 3);
    updateGeometry();
    const QSize sz = sizeHint();
    const BalloonShape shape = placeBalloon(pos, sh, sz, screen, showArrow);
    move(shape.topLeft);

    // Pixels left at color0 are cut from the window, so just the bubble and its arrow remain
    // visible. The inner scope ends the painter before the bitmap is used.
    QBitmap mask(sz);
    mask.clear();
    {
        QPainter painter(&mask);
        painter.setPen(QPen(Qt::color1, 1));
        painter.setBrush(QBrush(Qt::color1));
        painter.drawPath(shape.outline);
    }
    setMask(mask);

    // Drawn from the same outline at the same size as the mask, so the border runs along the cut
    // edge.
    m_borderPixmap = QPixmap(sz);
    m_borderPixmap.fill(Qt::transparent);
    {
        QPainter painter(&m_borderPixmap);
        painter.setPen(QPen(QColor(22, 22, 22), 1));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawPath(shape.outline);
    }

    // With no timer m_timerId stays -1, which matches no timer event.
    if (msecs > 0)
        m_timerId = startTimer(msecs);
    show();
}

void RBalloonTip::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.drawPixmap(rect(), m_borderPixmap);
}

void RBalloonTip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The guarded pointer is null for message balloons and after the caller has deleted the movie.
    if (m_movie)
        m_movie->start();
}

void RBalloonTip::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    // Qt timers repeat, so the first event ends this one. No new timer follows when the pointer is
    // inside.
    killTimer(m_timerId);
    m_timerId = -1;
    // Under the pointer the balloon stays until it is clicked.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        close();
}

void RBalloonTip::mousePressEvent(QMouseEvent* event)
{
    // Qt sends an open popup the presses made outside it as well, so a click elsewhere in the
    // program also dismisses the balloon.
    Q_UNUSED(event)
    close();
}
