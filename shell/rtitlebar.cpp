/*
 * Builds a window's title bar and turns clicks, drags and double-clicks on it into changes to that
 * window. The constructor creates the parts in a fixed layout, installs event filters and links
 * the window buttons to the Show and Close slots. ShowMaximized and ShowNormal share m_maximised,
 * m_normalRect and the visibility of the maximise and restore buttons, and IsMax reads the first
 * of these for the double-click toggle. Mouse handlers move the window step by step in global
 * coordinates. The centred title lies outside the layout, so refreshUI has to place it again after
 * a change of size.
 */
#include "shell/rtitlebar.h"

#include "foundation/randomids.h"
#include "shell/rballoontip.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/uiscale.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

namespace {

// Setting a sheet re-polishes the widget; an unchanged one is left alone.
void setSheet(QWidget* widget, const QString& sheet)
{
    // The null test lets applyModernStyle hand over the icon label and menu bar unchecked; both
    // are null on a bar made without a window.
    if (widget && widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

// The available area leaves out space the desktop reserves, such as a task bar. With no screen the
// result is a null rectangle of width 0, which makes the size test in ShowNormal fail.
QRect firstScreenArea()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QRect() : screens.first()->availableGeometry();
}

// The rules select by object name, so the name given here must be the one the button carries.
// QColor::name() yields #rrggbb, so an alpha value in the hover or pressed colour has no effect.
QString buttonSheet(const QString& name, int radius, const QColor& hover, const QColor& pressed)
{
    return QStringLiteral("#%1 {   background-color: transparent;   border: none;   "
                          "border-radius: %2px;}#%1:hover {   background-color: %3;}#%1:pressed "
                          "{   background-color: %4;}")
        .arg(name)
        .arg(radius)
        .arg(hover.name(), pressed.name());
}

// The image argument is a stem: "min" becomes ":/Skin/MainTitle/min_0.svg" and
// ":/Skin/MainTitle/min_1.svg". The third path is passed on as it stands and may be empty.
RIconButton* makeWindowButton(const QString& name, const QString& image, const QString& third,
    const QSize& iconSize, QWidget* parent)
{
    auto* button = new RIconButton(parent);
    // applyModernStyle reads this name back to build the button's selector.
    button->setObjectName(name);
    button->setFlat(true);
    button->setFixedSize(DPIScaled(40), DPIScaled(25));
    button->setImage(QStringLiteral(":/Skin/MainTitle/%1_0.svg").arg(image),
        QStringLiteral(":/Skin/MainTitle/%1_1.svg").arg(image), third, iconSize, 0);
    return button;
}

} // namespace

RTitleBar::RTitleBar(QWidget* window, QWidget* parent)
    : RWidget(parent)
    , m_window(window)
{
    // Returning here leaves the part pointers null and the theme signal unconnected, which is why
    // the other methods test each pointer before use.
    if (!window) {
        qInfo() << "RTitleBar::RTitleBar,mainWindow ==nullptr";
        return;
    }
    setObjectName(QStringLiteral("RTitleBar"));
    setWindowFlags(Qt::FramelessWindowHint);
    // A plain QWidget subclass paints the background from its style sheet only with this attribute
    // set.
    setAttribute(Qt::WA_StyledBackground, true);
    setFixedHeight(DPIScaled(33));
    m_iconSize = QSize(DPIScaled(16), DPIScaled(16));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(m_margin, 0, m_margin, 0);
    layout->setSpacing(DPIScaled(6));

    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("MainTitleBar_Icon"));
    m_iconLabel->setFixedSize(DPIScaled(28), DPIScaled(26));
    m_iconLabel->setAlignment(Qt::AlignCenter);
    // Presses over the icon fall through to the bar, so the window can be dragged from there. The
    // two titles and the filler get the same attribute for the same reason.
    m_iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MainMenuBar"));
    // A global-menu service would take a native bar out of the title bar.
    m_menuBar->setNativeMenuBar(false);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("MainTitleBar_Title"));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    // This label is never added to the layout. refreshUI gives it its width and position, and it
    // may overlap the laid-out parts.
    m_centerTitleLabel = new QLabel(this);
    m_centerTitleLabel->setObjectName(QStringLiteral("MainTitleBar_Title"));
    m_centerTitleLabel->setAlignment(Qt::AlignCenter);
    m_centerTitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* filler = new QWidget(this);
    filler->setStyleSheet(QStringLiteral("background-color:transparent;"));
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    filler->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setContentsMargins(DPIScaled(5), 0, 0, 0);
    m_toolBar->setOrientation(Qt::Horizontal);
    m_toolBar->setMovable(false);
    m_toolBar->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    // The 'g' format writes no trailing zeros: a ratio of 1.25 gives "15px" and a ratio of 1 gives
    // "12px".
    m_toolBar->setStyleSheet(
        QStringLiteral("QToolBar{spacing:%1px;}").arg(12 * DPIRatio(), 0, 'g'));

    m_minButton = makeWindowButton(
        QStringLiteral("MainTitleBar_Min"), QStringLiteral("min"), QString(), m_iconSize, this);
    m_maxButton = makeWindowButton(QStringLiteral("MainTitleBar_Max"), QStringLiteral("max"),
        QStringLiteral(":/images/Skin/MainTitle/btn_max_2.png"), m_iconSize, this);
    m_restoreButton = makeWindowButton(QStringLiteral("MainTitleBar_Restore"),
        QStringLiteral("restore"), QString(), m_iconSize, this);
    m_closeButton = makeWindowButton(
        QStringLiteral("MainTitleBar_Close"), QStringLiteral("close"), QString(), m_iconSize, this);

    layout->addSpacing(DPIScaled(2));
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_menuBar);
    layout->addWidget(m_titleLabel);
    layout->addWidget(filler);
    layout->addStretch();
    layout->addWidget(m_toolBar);
    layout->addSpacing(DPIScaled(5));
    layout->addWidget(m_minButton);
    layout->addWidget(m_maxButton);
    layout->addWidget(m_restoreButton);
    layout->addWidget(m_closeButton);
    layout->addSpacing(DPIScaled(5));
    // Maximise and restore take turns in one place: the bar starts with restore hidden, and
    // ShowMaximized and ShowNormal swap the two.
    m_restoreButton->hide();

    setMinimumWidth(DPIScaled(100));
    setCursor(Qt::ArrowCursor);
    // eventFilter acts on the window's events only; those of the icon, menu bar and buttons go on
    // to RWidget's filter.
    m_window->installEventFilter(this);
    m_iconLabel->installEventFilter(this);
    m_menuBar->installEventFilter(this);
    for (QWidget* button : { m_minButton, m_maxButton, m_restoreButton, m_closeButton })
        button->installEventFilter(this);

    connect(m_maxButton, &QPushButton::clicked, this, &RTitleBar::ShowMaximized);
    connect(m_restoreButton, &QPushButton::clicked, this, &RTitleBar::ShowNormal);
    connect(m_minButton, &QPushButton::clicked, this, &RTitleBar::ShowMinimized);
    connect(m_closeButton, &QPushButton::clicked, this, &RTitleBar::CloseWindow);

    // These three parts start hidden: setMenuBarVisible shows the menu bar, hideCenterTitle(false)
    // the centred title, and the tool bar is shown through the pointer from getRightToolBar.
    m_menuBar->hide();
    m_toolBar->hide();
    m_centerTitleLabel->hide();
    QScreen* primary = QGuiApplication::primaryScreen();
    // The virtual geometry spans all screens of the desktop, not just the primary one. A single
    // 1920 x 1080 screen gives a normal size of 1344 x 756; without a screen the rectangle is
    // invalid and ShowNormal skips it.
    const QSize desktop = primary ? primary->virtualGeometry().size() : QSize();
    m_normalRect = QRect(50, 100, int(desktop.width() * 0.7), int(desktop.height() * 0.7));

    setIcon(QPixmap());
    // This runs after the parts exist and have their names, because the sheets are built from
    // both.
    applyModernStyle();
    connect(RAppTheme::instance(), &RAppTheme::themeChanged, this, &RTitleBar::onThemeChanged);
}

void RTitleBar::setTitle(QString title, bool win_title)
{
    // Widgets may be touched only in their own thread, so a call from another one is queued and
    // the text changes later, when the bar's event loop gets to it. The method is looked up by
    // name, so it must stay invokable with these argument types.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, "setTitle", Qt::QueuedConnection, Q_ARG(QString, title), Q_ARG(bool, win_title));
        return;
    }
    if (m_titleLabel)
        m_titleLabel->setText(title);
    if (win_title)
        setWindowTitle(title);
}

void RTitleBar::setCenterTitle(QString title, bool win_title)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, "setCenterTitle", Qt::QueuedConnection,
            Q_ARG(QString, title), Q_ARG(bool, win_title));
        return;
    }
    if (m_centerTitleLabel)
        m_centerTitleLabel->setText(title);
    if (win_title)
        setWindowTitle(title);
}

void RTitleBar::hideTitle(bool hide)
{
    if (m_titleLabel)
        m_titleLabel->setVisible(!hide);
}

void RTitleBar::hideCenterTitle(bool hide)
{
    if (m_centerTitleLabel)
        m_centerTitleLabel->setVisible(!hide);
}

// A given pixmap is centred on a transparent canvas 4 scaled pixels smaller than the label each
// way. At scale 1 that is 24 x 22, so a square image shrinks to 22 x 22 and is drawn at (1, 0).
// The unscaled pixmap also becomes the bar's window icon, which the null case leaves alone.
void RTitleBar::setIcon(const QPixmap& pixmap)
{
    if (!m_iconLabel)
        return;
    if (pixmap.isNull()) {
        const QIcon appIcon = QApplication::windowIcon();
        // Without an application icon the label keeps what it showed. The icon is read at the time
        // of the call, so one set on the application later needs another call.
        if (appIcon.isNull())
            return;
        const int c = DPIScaled(2);
        const QSize size(m_iconLabel->width() - c, m_iconLabel->height() - 2 * c);
        m_iconLabel->setPixmap(appIcon.pixmap(size, QIcon::Normal, QIcon::Off)
                                   .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        return;
    }
    const QSize target = m_iconLabel->size() - QSize(DPIScaled(4), DPIScaled(4));
    const QPixmap fitted = pixmap.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap canvas(target);
    // A new QPixmap holds undefined content, so the margins round the image must be cleared first.
    canvas.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the canvas is handed to the label.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(
            (target.width() - fitted.width()) / 2, (target.height() - fitted.height()) / 2, fitted);
    }
    m_iconLabel->setPixmap(canvas);
    setWindowIcon(QIcon(pixmap));
}

void RTitleBar::setIconObjectName(const QString& name)
{
    if (m_iconLabel)
        m_iconLabel->setObjectName(name);
}

void RTitleBar::setShowIcon(bool show)
{
    if (m_iconLabel)
        m_iconLabel->setVisible(show && !m_toolbarMode);
}

void RTitleBar::setCanMin(bool can)
{
    if (!m_minButton)
        return;
    m_minButton->setEnabled(can);
    m_minButton->setVisible(can);
}

void RTitleBar::setCanClose(bool can)
{
    if (!m_closeButton)
        return;
    m_closeButton->setEnabled(can);
    m_closeButton->setVisible(can);
}

void RTitleBar::setCanMax(bool can)
{
    // Stored before the null test, so the setting holds even when the bar has no buttons.
    m_canMax = can;
    if (!m_maxButton)
        return;
    m_maxButton->setEnabled(can);
    m_maxButton->setVisible(can);
}

void RTitleBar::setMenuBarVisible(bool visible)
{
    if (m_menuBar)
        m_menuBar->setVisible(visible);
}

// Null when the bar was made without a window, as is the result of getRightToolBar; the bar stays
// the parent of both.
QMenuBar* RTitleBar::getMainMenuBar()
{
    return m_menuBar;
}

QToolBar* RTitleBar::getRightToolBar()
{
    return m_toolBar;
}

void RTitleBar::setAsToolbar()
{
    setObjectName(QStringLiteral("RTitleBar_ToolBar"));
    // The casts give the list one element type, which the loop needs to deduce it from labels and
    // buttons together.
    for (QWidget* part : { static_cast<QWidget*>(m_iconLabel), static_cast<QWidget*>(m_minButton),
             static_cast<QWidget*>(m_maxButton), static_cast<QWidget*>(m_restoreButton),
             static_cast<QWidget*>(m_closeButton) }) {
        if (part)
            part->hide();
    }
    for (QLabel* title : { m_titleLabel, m_centerTitleLabel }) {
        if (title) {
            title->clear();
            title->hide();
        }
    }
    // Nothing sets this back. It makes the minimise, restore and maximise slots return early and
    // keeps setShowIcon from showing the icon again.
    m_toolbarMode = true;
    setFixedHeight(DPIScaled(30));
}

bool RTitleBar::IsMax()
{
    // The comparison is exact, so maximised together with another flag does not match; m_maximised
    // covers the maximising done by ShowMaximized, which also asks for the active flag.
    return (m_window && m_window->windowState() == Qt::WindowMaximized) || m_maximised;
}

void RTitleBar::applyModernStyle()
{
    // The constructor does not name a bar without a window. A generated name keeps the selector
    // from matching other widgets.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RTitleBar_") + GUIDStr());
    // Built from the current name at each call, since setAsToolbar gives the bar another one.
    const QString selector = QLatin1Char('#') + objectName();
    const int radius = DPIScaled(4);
    RAppTheme* theme = RAppTheme::instance();

    setSheet(this,
        QStringLiteral("%1 {   border: none;}%1 QLabel {   color: %2;   font-size: %3px;   "
                       "font-weight: bold;   padding-left: 5px;}")
            .arg(selector, theme->textColor().name())
            .arg(13 * DPIRatio(), 0, 'g'));

    const QColor accent = theme->accentColor();
    const QColor hover = theme->hoverColor(accent, true);
    const QColor pressed = theme->pressedColor(accent, true);
    for (RIconButton* button : { m_minButton, m_maxButton, m_restoreButton, m_closeButton }) {
        if (button)
            setSheet(button, buttonSheet(button->objectName(), radius, hover, pressed));
    }
    setSheet(m_iconLabel, QStringLiteral("border-radius:%1px;").arg(radius));

    const MenuColors menu = theme->menuColors();
    // The QMenu rules sit in the menu bar's sheet because a sheet also applies to child widgets,
    // such as menus the bar creates.
    setSheet(m_menuBar,
        QStringLiteral("QMenuBar {   background-color: %1;   color: %2;}QMenuBar::item:selected "
                       "{   background-color: %3;}QMenu {   background-color: %1;   color: %2;   "
                       "border: 1px solid %3;}QMenu::item:selected {   background-color: %4;}")
            .arg(menu.background.name(), menu.text.name(), menu.selectedBackground.name(),
                theme->primaryColor().name()));
}

void RTitleBar::updateStyle()
{
    applyModernStyle();
}

void RTitleBar::setMargin(int margin)
{
    m_margin = margin;
}

void RTitleBar::setMarginWidth(const int& width)
{
    m_marginWidth = width;
}

void RTitleBar::setResizable(bool resizable)
{
    m_resizable = resizable;
}

void RTitleBar::checkMenuBarOverlap() { }

void RTitleBar::forceRefresh()
{
    refreshUI();
    update();
}

void RTitleBar::refreshUI()
{
    // isHidden() is true only for a label hidden explicitly, so the title is also placed while the
    // bar itself is not yet on screen.
    if (!m_centerTitleLabel || m_centerTitleLabel->isHidden())
        return;
    // The title takes a third of the bar but at least 300 scaled pixels. At ratio 1 a bar 1200
    // wide gives 396, placed at x = 402; one 800 wide would give 264, so 300 is used, at x = 250.
    m_centerTitleLabel->setFixedWidth(int(qMax(300 * DPIRatio(), 0.33 * width())));
    m_centerTitleLabel->move(
        (width() - m_centerTitleLabel->width()) / 2, (height() - m_centerTitleLabel->height()) / 2);
}

void RTitleBar::onThemeChanged(ThemeType type)
{
    Q_UNUSED(type)
    applyModernStyle();
}

void RTitleBar::onMenuBarChanged() { }

void RTitleBar::CloseWindow()
{
    // Emitted before the window is asked to close, and the window may still refuse in its
    // closeEvent, so the signal does not prove that it closed.
    emit windowClose();
    if (m_window)
        m_window->close();
}

void RTitleBar::ShowMinimized()
{
    if (m_toolbarMode)
        return;
    m_maximised = false;
    if (m_window)
        m_window->showMinimized();
    RBalloonTip::hideBalloon();
    emit signalMin();
}

void RTitleBar::ShowNormal()
{
    if (m_toolbarMode)
        return;
    m_maximised = false;
    const QRect area = firstScreenArea();
    // The normal rectangle must be more than 10 pixels smaller than the area both ways: with an
    // area 1920 wide, a width of 1909 passes and 1910 does not. Otherwise the window's geometry
    // and state stay as they are.
    if (m_window && m_normalRect.isValid() && m_normalRect.width() < area.width() - 10
        && m_normalRect.height() < area.height() - 10) {
        // A new rectangle clears Maximized in the widget's state but not in
        // its native window's, so the native window is put back first.
        QWindow* handle = m_window->windowHandle();
        if (handle && (handle->windowStates() & Qt::WindowMaximized))
            handle->setWindowStates(Qt::WindowNoState);
        m_window->setGeometry(m_normalRect);
        m_window->setWindowState(Qt::WindowActive);
    }
    if (m_restoreButton)
        m_restoreButton->hide();
    if (m_maxButton)
        m_maxButton->show();
}

void RTitleBar::ShowMaximized()
{
    if (m_toolbarMode)
        return;
    m_maximised = true;
    if (m_window) {
        // The geometry comes before the state, so a window on another screen is moved to the first
        // one.
        m_window->setGeometry(firstScreenArea());
        m_window->setWindowState(Qt::WindowMaximized | Qt::WindowActive);
    }
    if (m_restoreButton)
        m_restoreButton->show();
    if (m_maxButton)
        m_maxButton->hide();
    emit signalMax();
    // The zero timer runs refreshUI from the event loop, after this call has returned, so that the
    // title is centred on the width the bar has by then.
    if (m_centerTitleLabel && !m_centerTitleLabel->isHidden())
        QTimer::singleShot(0, this, &RTitleBar::refreshUI);
}

bool RTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (m_window && watched == m_window) {
        if (event->type() == QEvent::Resize) {
            refreshUI();
            return true;
        }
        // A minimise that does not come from the bar's own button bypasses ShowMinimized, so the
        // balloon is hidden here too. While maximising is not allowed, the event passes on to the
        // window untouched.
        if (event->type() == QEvent::WindowStateChange) {
            if (!m_canMax)
                return false;
            if (m_window->windowState() == Qt::WindowMinimized)
                RBalloonTip::hideBalloon();
            return true;
        }
    }
    return RWidget::eventFilter(watched, event);
}

void RTitleBar::mousePressEvent(QMouseEvent* event)
{
    // buttons() lists all the buttons held down, so pressing another one during a left drag also
    // resets the drag's origin.
    const bool left = event->buttons() & Qt::LeftButton;
    if (left) {
        // Global coordinates are needed because the bar moves with its window, which would distort
        // a distance measured in local ones.
        m_dragOrigin = event->globalPos();
        m_dragging = true;
    }
    RWidget::mousePressEvent(event);
    // The drag is the bar's: the widgets under it must not start one too.
    if (left)
        event->accept();
}

void RTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    const bool dragging = m_dragging;
    if (dragging) {
        m_dragCurrent = event->globalPos();
        const QPoint distance = m_dragCurrent - m_dragOrigin;
        if (m_window)
            m_window->move(m_window->pos() + distance);
        else
            emit windowMove(distance);
        // Each step counts from the last one. Moving from (500, 20) to (510, 25) shifts the window
        // by (10, 5); without this line the next event would add that distance again.
        m_dragOrigin = m_dragCurrent;
    }
    RWidget::mouseMoveEvent(event);
    if (dragging)
        event->accept();
}

void RTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The copy outlives the reset below and decides whether the release is accepted. Releasing any
    // button ends the drag.
    const bool dragging = m_dragging;
    m_dragging = false;
    RWidget::mouseReleaseEvent(event);
    if (dragging)
        event->accept();
}

void RTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The buttons' clicked signals are emitted directly, so the toggle runs the same slots as a
    // real click. That bypasses a button's disabled state, hence the test of m_canMax.
    if (m_canMax && m_window && m_restoreButton && m_maxButton) {
        if (IsMax())
            emit m_restoreButton->clicked(true);
        else
            emit m_maxButton->clicked(true);
    }
    QWidget::mouseDoubleClickEvent(event);
}

void RTitleBar::paintEvent(QPaintEvent* event)
{
    RWidget::paintEvent(event);
}

void RTitleBar::resizeEvent(QResizeEvent* event)
{
    RWidget::resizeEvent(event);
    refreshUI();
}

void RTitleBar::showEvent(QShowEvent* event)
{
    RWidget::showEvent(event);
    // What follows is done on the first show only; later shows leave the enabled state and
    // stacking order alone.
    if (m_barShownOnce)
        return;
    m_barShownOnce = true;
    if (m_menuBar)
        m_menuBar->setEnabled(true);
    if (m_toolBar)
        m_toolBar->setEnabled(true);
    refreshUI();
    // The label was created before the filler, tool bar and buttons and so lies beneath them.
    // Raised, it still lets mouse events through to the bar.
    if (m_centerTitleLabel)
        m_centerTitleLabel->raise();
}
