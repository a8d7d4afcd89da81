/*
 * Builds a frameless top-level window whose visible frame is a rounded panel stacking a title bar
 * over a content panel, and runs it from first show to teardown. The constructor creates the
 * panels and the frame filter and ends in applyTheme, which setTheme and set_border_radius run
 * again. The first showEvent drops the splash screen and restores or centres the geometry;
 * closeEvent stores that geometry and releases the hot keys. Tray icon, status bar, splash screen
 * and panels sit in QPointers, which turn null when Qt deletes the object. Worker threads come
 * back to the GUI thread through queued calls.
 */
#include "shell/rbasemainwnd.h"

#include "foundation/rappconfig.h"
#include "foundation/rsettings.h"
#include "platform/windowcomposition.h"
#include "platform/windowframefilter.h"
#include "platform/windowsversion.h"
#include "shell/mainwindowsize_p.h"
#include "shell/qhotkey.h"
#include "shell/rapplication.h"
#include "shell/rtitlebar.h"
#include "widgets/controls/rmenu.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"
#include "widgets/uiutils.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QDesktopWidget>
#include <QMetaObject>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <QtConcurrent>

namespace {

// Null when the running application object is not an RApplication, so callers test the result.
RApplication* application()
{
    return qobject_cast<RApplication*>(QCoreApplication::instance());
}

// The translucent background applies before Windows 11; from it on the
// system rounds the corners itself.
bool translucentFrame(bool translucent)
{
    return translucent && !reelkit::platform::isWindows11OrLater();
}

} // namespace

RBaseMainWnd::RBaseMainWnd(bool showTitleBar, bool translucent, QWidget* parent)
    : QMainWindow(parent)
    , m_startTime(QDateTime::currentMSecsSinceEpoch())
    , m_showTitleBar(showTitleBar)
    , m_translucent(translucent)
    , m_borderRadius(int(8 * DPIRatio()))
{
    const WindowColors colors = RAppTheme::instance()->mainWindowColors();
    m_windowBackground = colors.background;
    m_windowBorder = colors.border;
    m_panelBackground = colors.panelBackground;
    m_textColor = colors.text;

    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_QuitOnClose, true);
    setAttribute(Qt::WA_TranslucentBackground, translucentFrame(m_translucent));
    // Inside a constructor this virtual call lands on this class's version, and with no central
    // widget yet it reaches only the window itself.
    setMouseTracking(false);

    m_centerPanel = new RPanel(Qt::Vertical, this);
    // At a DPI ratio of 1.5 the radius is 12, which gives margins of 12 left, 6 top, 12 right and
    // 12 bottom.
    m_centerPanel->setContentsMargins(
        m_borderRadius, m_borderRadius / 2, m_borderRadius, m_borderRadius);
    m_centerPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCentralWidget(m_centerPanel);

    m_titleBar = new RTitleBar(this, m_centerPanel);
    m_titleBar->setTitle(windowTitle(), true);
    m_titleBar->setCanMax(true);
    m_titleBar->setCanClose(true);
    m_titleBar->setCanMin(true);
    m_titleBar->setMinimumWidth(int(10 * DPIRatio()));
    m_titleBar->setMaximumWidth(QApplication::desktop()->width() + 20);
    m_titleBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_titleBar->setAttribute(Qt::WA_TranslucentBackground, true);
    m_titleBar->setVisible(m_showTitleBar);

    m_contentPanel = new RPanel(Qt::Vertical, m_centerPanel);
    m_contentPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_centerPanel->addWidget(m_titleBar);
    m_centerPanel->addWidget(m_contentPanel);

    // set_can_resize and showEvent use the filter without a null test, so it has to exist before
    // the constructor returns.
    m_frameFilter = new reelkit::platform::WindowFrameFilter(this);
    setUnifiedTitleAndToolBarOnMac(true);
    applyTheme();
}

RBaseMainWnd::~RBaseMainWnd()
{
    // Work handed back to this window (ConcurrentRun) may be among the posted
    // events flushed below: it must see the window as gone.
    m_dying = true;
    // In a destructor the virtual call runs this class's resetHotKey, not an override: the derived
    // part is already gone.
    resetHotKey();
    if (m_trayIcon) {
        m_trayIcon->hide();
        m_trayIcon->deleteLater();
    }
    if (m_splash)
        m_splash->deleteLater();
    // A null receiver means the events of all objects living in this thread are delivered, not
    // just the window's own.
    QCoreApplication::sendPostedEvents(nullptr, 0);
    // A general flush can leave deferred deletes queued, so they are asked for by type. That lets
    // the hot keys, tray icon and splash screen given to deleteLater go before the window's
    // members do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RBaseMainWnd::applyTheme()
{
    setAttribute(Qt::WA_TranslucentBackground, translucentFrame(m_translucent));
    if (m_titleBar)
        m_titleBar->setAttribute(Qt::WA_TranslucentBackground, true);
    const WindowColors colors = RAppTheme::instance()->mainWindowColors();
    m_windowBackground = colors.background;
    m_windowBorder = colors.border;
    m_panelBackground = colors.panelBackground;
    m_textColor = colors.text;
    if (m_centerPanel) {
        m_centerPanel->setRadius(float(m_borderRadius), false);
        m_centerPanel->setBackgroundColor(m_windowBackground, WidgetState(0), false);
        m_centerPanel->setTextColor(m_textColor, m_textColor, m_textColor, true);
        m_centerPanel->update();
    }
    if (m_contentPanel) {
        m_contentPanel->setBackgroundColor(m_windowBackground, WidgetState(0), false);
        m_contentPanel->setBorderEx(0, 0, QColor(100, 100, 100, 255), true);
        m_contentPanel->update();
    }
    // From Windows 11 on the system draws the corners: a radius above 0 passes preference 2, a
    // radius of 0 passes 1. Before the native window exists, as during the constructor,
    // windowHandle() is null and the corner step is skipped.
    if (reelkit::platform::isWindows11OrLater()) {
        setAttribute(Qt::WA_TranslucentBackground, false);
        if (windowHandle())
            reelkit::platform::setCornerPreference(windowHandle(), m_borderRadius > 0 ? 2 : 1);
    }
}

void RBaseMainWnd::setTheme(ThemeType theme)
{
    m_theme = theme;
    applyTheme();
}

// Not a plain getter: it sets all three buttons. Since the arguments default to true, a later
// getTitleBar() brings back a button that getTitleBar(false) had turned off.
RTitleBar* RBaseMainWnd::getTitleBar(bool bMin, bool bMax, bool bClose)
{
    m_titleBar->setCanMax(bMax);
    m_titleBar->setCanClose(bClose);
    m_titleBar->setCanMin(bMin);
    return m_titleBar;
}

// Hides QWidget::setWindowTitle, which is not virtual: a call through a QWidget pointer changes
// the system title but not the text in the title bar.
void RBaseMainWnd::setWindowTitle(QString title)
{
    QMainWindow::setWindowTitle(title);
    if (m_titleBar)
        m_titleBar->setTitle(title, false);
}

void RBaseMainWnd::setContentPanel(QWidget* contentPanel)
{
    // The first widget accepted is final. Nothing clears m_contentWidget, so later calls return
    // without effect.
    if (!contentPanel || m_contentWidget)
        return;
    if (!m_contentPanel) {
        qWarning() << "Center panel is not initialized";
        return;
    }
    m_contentWidget = contentPanel;
    contentPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_contentPanel->addWidget(contentPanel);
}

// Qt does not pass mouse tracking down to child widgets, so the central widget is set as well;
// widgets below it keep their own setting.
void RBaseMainWnd::setMouseTracking(bool enable)
{
    QMainWindow::setMouseTracking(enable);
    if (QWidget* central = centralWidget())
        central->setMouseTracking(enable);
}

// Takes an unscaled radius and stores the scaled one. At a ratio of 1.5, a radius of 6 is stored
// as 9 and the centre panel gets 9 and 12. The default of 0 makes the corners square.
void RBaseMainWnd::set_border_radius(int radius)
{
    m_borderRadius = int(radius * DPIRatio());
    if (m_centerPanel)
        m_centerPanel->setMarginAndSpaceing(m_borderRadius, int(8 * DPIRatio()));
    applyTheme();
}

void RBaseMainWnd::set_can_resize(bool canResize)
{
    m_canResize = canResize;
    m_frameFilter->setEnabled(canResize);
    if (!canResize) {
        // Qt::SubWindow's bits (0x12) out of the flags.
        const Qt::WindowFlags flags = windowFlags() & ~Qt::WindowFlags(0x12);
        // setWindowFlags hides a visible window, so it runs only when a bit really changes. The
        // constructor's flags contain Qt::Window (0x1) and no bit of 0x12, so they pass through
        // untouched.
        if (flags != windowFlags())
            setWindowFlags(flags);
    }
}

void RBaseMainWnd::setWindowsSizeEx(int width, int height, bool fixed)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect screen = primary ? primary->geometry() : QRect(0, 0, 800, 600);
    const reelkit::MainWindowSize size
        = reelkit::mainWindowSize(screen.size(), DPIRatio(), width, height);
    if (fixed) {
        setFixedSize(size.target);
        return;
    }
    // The limits come before the resize because resize() is clamped to them; after an earlier
    // fixed call the window would otherwise stay at its old size.
    setMaximumSize(screen.size());
    setMinimumSize(size.minimum);
    resize(size.target);
}

// Showing and hiding

void RBaseMainWnd::showMain()
{
    // The tray icon stands in for the hidden window, so it goes when the window returns, unless a
    // derived window wants it always visible.
    if (m_trayIcon && !m_trayAlwaysVisible)
        m_trayIcon->hide();
    show();
    activateWindow();
    raise();
}

void RBaseMainWnd::hideMain()
{
    hide();
    // The icon is the way back: its double click calls showMain.
    if (m_trayIcon)
        m_trayIcon->show();
    setVisible(false);
}

void RBaseMainWnd::set_show(bool show)
{
    if (!show) {
        if (isVisible())
            hideMain();
        return;
    }
    if (isVisible())
        return;
    // The window is the timer's context, so the pending call is dropped if the window is destroyed
    // first. On a window that is still visible, the second show() changes nothing.
    QTimer::singleShot(100, this, [this] { this->show(); });
    showMain();
}

// Tray, status bar, splash

void RBaseMainWnd::createTrayIcon(QIcon icon)
{
    // Without a system tray m_trayIcon stays null, and the other tray methods test for that and do
    // nothing.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        qWarning() << "System tray is not available";
        return;
    }
    m_trayIcon = new QSystemTrayIcon(icon, this);
    if (RApplication* app = application())
        m_trayIcon->setToolTip(app->get_app_settings()->get_app_name());
    m_trayMenu = new RMenu(this);
    m_trayIcon->setContextMenu(m_trayMenu);
    // Double click brings the window back; a single click opens the menu that setContextMenu ties
    // to the context-menu request. exec() runs a nested event loop until the menu closes, so other
    // events are handled meanwhile.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick)
                showMain();
            else if (reason == QSystemTrayIcon::Trigger && m_trayMenu)
                m_trayMenu->exec(QCursor::pos());
        });
    // Otherwise the new icon stays hidden until hideMain shows it.
    if (m_trayAlwaysVisible)
        m_trayIcon->show();
}

void RBaseMainWnd::createTrayIcon(QString icon)
{
    createTrayIcon(QIcon(icon));
}

void RBaseMainWnd::setSystemTrayIcon(QIcon icon)
{
    if (m_trayIcon)
        m_trayIcon->setIcon(icon);
}

void RBaseMainWnd::showTrayNotify(QString text, QSystemTrayIcon::MessageIcon icon)
{
    if (m_trayIcon && QSystemTrayIcon::supportsMessages())
        m_trayIcon->showMessage(windowTitle(), text, icon, 10000);
}

void RBaseMainWnd::createStatusBar()
{
    addStatusBar(new QStatusBar(this));
}

void RBaseMainWnd::addStatusBar(QStatusBar* bar)
{
    // Null is stored too: it makes statusBar() return null and show_statusbar_message do nothing.
    m_statusBar = bar;
    if (!bar)
        return;
    if (bar->objectName().isEmpty())
        bar->setObjectName(QStringLiteral("MainStatusBar"));
    QMainWindow::setStatusBar(bar);
}

// QMainWindow::statusBar() creates a bar when there is none; this one returns null until
// createStatusBar or addStatusBar has run. The base method is not virtual, so a call through a
// QMainWindow pointer still gets the base behaviour.
QStatusBar* RBaseMainWnd::statusBar() const
{
    return m_statusBar;
}

void RBaseMainWnd::show_statusbar_message(const QString& text, int ms)
{
    if (!m_statusBar)
        return;
    m_statusBar->clearMessage();
    // With ms at 0 the text stays until it is cleared or replaced.
    m_statusBar->showMessage(text, ms);
}

void RBaseMainWnd::setSplashScreen(QSplashScreen* splash)
{
    m_splash = splash;
    if (splash)
        splash->installEventFilter(this);
}

QSplashScreen* RBaseMainWnd::getSplashScreen()
{
    return m_splash;
}

void RBaseMainWnd::set_splash_message(QString message)
{
    if (!m_splash)
        return;
    // Called from the GUI thread this runs at once; from another thread it is queued to the
    // window's thread. The splash screen is tested again inside because the first showEvent may
    // have deleted it in between.
    QMetaObject::invokeMethod(this, [this, message] {
        if (m_splash)
            m_splash->showMessage(
                message + QLatin1Char('\t'), Qt::AlignRight | Qt::AlignBottom, Qt::white);
    });
}

// QSplashScreen hides itself on a mouse press. Swallowing mouse and key events keeps it up until
// showEvent removes it, while painting and other events pass.
bool RBaseMainWnd::eventFilter(QObject* watched, QEvent* event)
{
    // A live splash screen only: one being destroyed is a QWidget by now.
    auto* splash = qobject_cast<QSplashScreen*>(watched);
    if (splash && splash == m_splash) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Hot keys

QHotkey* RBaseMainWnd::addHotKey(const QKeySequence& sequence, QObject* receiver, const char* slot)
{
    // The receiver's slot is given as a SLOT() string, so a mismatch shows only at run time. The
    // returned pointer is valid until resetHotKey, which closeEvent also calls.
    auto* hotkey = new QHotkey(sequence, true, this);
    connect(hotkey, SIGNAL(activated()), receiver, slot);
    m_hotKeys.append(hotkey);
    return hotkey;
}

QHotkey* RBaseMainWnd::addHotKey(const QString& sequence, std::function<void()> fn)
{
    auto* hotkey = new QHotkey(QKeySequence(sequence), true, this);
    connect(hotkey, &QHotkey::activated, this, [fn] {
        if (fn)
            fn();
    });
    m_hotKeys.append(hotkey);
    return hotkey;
}

// The shortcut is given up at once, but deletion waits for the event loop, so a key's own handler
// may call this. Clearing the list makes a repeated call harmless, as when closeEvent is followed
// by the destructor.
void RBaseMainWnd::resetHotKey()
{
    for (QHotkey* hotkey : qAsConst(m_hotKeys)) {
        hotkey->resetShortcut();
        hotkey->deleteLater();
    }
    m_hotKeys.clear();
}

// Jobs

QFuture<void> RBaseMainWnd::ConcurrentRun(
    std::function<void()> fn, bool inWindowThread, Qt::ConnectionType type)
{
    // Here fn runs on a pool thread and must not touch widgets.
    if (!inWindowThread)
        return QtConcurrent::run([fn] { fn(); });
    // The job holds only a QPointer and posts to the application object, since the window may be
    // gone when it runs. The guard alone is not enough: it clears in the base destructors, after
    // ours has begun, and m_dying covers that gap.
    QPointer<RBaseMainWnd> guard(this);
    return QtConcurrent::run([fn, guard, type] {
        // With AutoConnection the call is queued, so the future finishes once fn is handed over,
        // not once it has run. Qt::BlockingQueuedConnection makes the job wait for fn.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [fn, guard] {
                if (guard && !guard->m_dying)
                    fn();
            },
            type);
    });
}

void RBaseMainWnd::delayRun(int ms, std::function<void()> fn)
{
    // With the window as context, fn runs in its thread and is dropped if the window is destroyed
    // first.
    QTimer::singleShot(ms, this, fn);
}

// Platform stand-ins

void RBaseMainWnd::SetDisplayAffinity(QWindow* window)
{
    if (reelkit::platform::windowExcludedFromCapture(window))
        reelkit::platform::includeWindowInCapture(window);
}

void RBaseMainWnd::enableBlurBehind(bool enable)
{
    // Without a native window the request is not remembered, so it has to be made once the window
    // has been created.
    if (windowHandle())
        reelkit::platform::setBlurBehind(windowHandle(), enable);
}

void RBaseMainWnd::enableRoundedCorners(CornerPreference preference)
{
    if (!reelkit::platform::isWindows11OrLater())
        return;
    setAttribute(Qt::WA_TranslucentBackground, false);
    // This choice lasts until the next applyTheme, which sets the preference from the border
    // radius again.
    if (windowHandle())
        reelkit::platform::setCornerPreference(windowHandle(), int(preference));
}

void RBaseMainWnd::changeLanguage()
{
    RApplication* app = application();
    if (!app)
        return;
    QString lang = app->get_app_settings()->get_lang(false);
    if (lang.isEmpty())
        lang = QStringLiteral("en.qm");
    auto* translator = new QTranslator;
    // A stored "de.qm" is looked up as ":/resource/lang/de.qm". If loading fails, the parentless
    // translator is freed here and the current language stays.
    if (!translator->load(lang, QStringLiteral(":/resource/lang/"))) {
        delete translator;
        return;
    }
    app->replaceTranslator(translator);
}

// Page-view timer and the rest

void RBaseMainWnd::startElpsTimer()
{
    m_pageViewTimer.start();
}

// Gives the milliseconds since startElpsTimer and stops the timer, so a second call, or one
// without a start, gives 0.
qint64 RBaseMainWnd::endElpsTimer()
{
    if (!m_pageViewTimer.isValid())
        return 0;
    const qint64 elapsed = m_pageViewTimer.elapsed();
    m_pageViewTimer.invalidate();
    return elapsed;
}

QAction* RBaseMainWnd::getMenuItem(const QString& id)
{
    if (!m_menuWidget)
        return nullptr;
    // The search is recursive, so actions owned by nested menus count too; the first whose "id"
    // property matches wins.
    const QList<QAction*> actions = m_menuWidget->findChildren<QAction*>();
    for (QAction* action : actions) {
        if (action->property("id") == QVariant(id))
            return action;
    }
    return nullptr;
}

void RBaseMainWnd::save()
{
    qInfo() << "RBaseMainWnd,Save...";
}

void RBaseMainWnd::updateWindowRegion() { }

void RBaseMainWnd::resizeUI() { }

// Empty here; onSubProgramFinished passes it on as a callback, so a derived window can refresh its
// texts.
void RBaseMainWnd::update_ui_text() { }

void RBaseMainWnd::register_hotkey() { }

void RBaseMainWnd::slotAutoCheckUpdate() { }

void RBaseMainWnd::traceActionEx(QString) { }

// Events

void RBaseMainWnd::updateMask()
{
    if (m_borderRadius <= 0) {
        // A square window has no mask (one set for rounder corners goes).
        if (!mask().isEmpty())
            clearMask();
        // No positive radius equals -1, so the next rounded mask is rebuilt even when the size is
        // unchanged.
        m_maskRadius = -1;
        return;
    }
    // A translucent window shows its rounded corners through transparent pixels and needs no mask.
    if (testAttribute(Qt::WA_TranslucentBackground))
        return;
    // This runs on each paint, and setting a mask can itself cause a repaint. Returning early for
    // an unchanged size and radius keeps that from going round in circles.
    if (m_maskSize == size() && m_maskRadius == m_borderRadius)
        return;
    QBitmap bitmap(size());
    // Pixels left at color0 are cut from the window; the rounded rectangle in color1 is what
    // remains visible.
    bitmap.fill(Qt::color0);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(rect(), m_borderRadius, m_borderRadius);
    // The painter must let go of the bitmap before setMask reads it.
    painter.end();
    setMask(bitmap);
    m_maskSize = size();
    m_maskRadius = m_borderRadius;
}

void RBaseMainWnd::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Drawing PE_Widget by hand lets a style sheet's background and border apply to this QWidget
    // subclass.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    if (!reelkit::platform::isWindows11OrLater())
        updateMask();
}

void RBaseMainWnd::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
}

void RBaseMainWnd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setAttribute(Qt::WA_Mapped);
    // The frame's filter needs the native window, which exists from now on.
    m_frameFilter->attach();
    // What follows is for the first show only; coming back from the tray keeps the position the
    // window had.
    if (m_shown)
        return;
    m_shown = true;
    m_shownAgain = true;
    // The page view waits 10 ms, so it is sent from the event loop and not from inside the show.
    if (m_pageViews)
        delayRun(10, [this] { startGATrace(true); });
    if (m_splash) {
        m_splash->hide();
        m_splash->deleteLater();
    }
    RApplication* app = application();
    if (!m_geometryKey.isEmpty()) {
        const QByteArray data = app ? app->GetWinGeoSizeData(m_geometryKey) : QByteArray();
        // A window already shown maximised keeps that state instead of taking the stored geometry.
        if (m_restoreGeometry && !data.isEmpty() && !isMaximized())
            restoreGeometry(data);
        // The check runs whether or not anything was restored. A position found invalid is
        // replaced by a centred one: an 800x600 window on a 1920x1080 desktop goes to 560,240.
        if (!WindowPositionValid(normalGeometry())) {
            setGeometry(QStyle::alignedRect(
                Qt::LeftToRight, Qt::AlignCenter, size(), QApplication::desktop()->geometry()));
        }
        return;
    }
    // Reached only without a geometry key; with one, m_centerOnShow has no say.
    if (m_centerOnShow)
        ShowInDesktopCenter(this);
}

// A derived window that wants to refuse the close has to do so before calling this, because the
// hot keys are released and the closing page view is sent here.
void RBaseMainWnd::closeEvent(QCloseEvent* event)
{
    if (!m_geometryKey.isEmpty()) {
        if (RApplication* app = application())
            app->SaveWinSize(m_geometryKey, this);
    }
    resetHotKey();
    if (m_pageViews)
        startGATrace(false);
    QWidget::closeEvent(event);
}

// The system's hit test of Windows has no counterpart here: the frame filter
// on the window's QWindow does its work (set_can_resize).
bool RBaseMainWnd::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    return QMainWindow::nativeEvent(eventType, message, result);
}

void RBaseMainWnd::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange) {
        QMainWindow::changeEvent(event);
        return;
    }
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // The event carries the old state and windowState() already gives the new one; comparing them
    // tells entering the maximised state from leaving it.
    const bool wasMaximised = change->oldState() & Qt::WindowMaximized;
    const bool maximised = windowState() & Qt::WindowMaximized;
    if (maximised && !wasMaximised) {
        QMainWindow::changeEvent(event);
        return;
    }
    if (wasMaximised && !maximised) {
        // Leaving the maximised state centres the window instead of keeping its earlier position.
        ShowInDesktopCenter(this);
        QMainWindow::changeEvent(event);
        return;
    }
    if (windowState() & Qt::WindowMinimized) {
        RApplication* app = application();
        const bool toTray
            = app && app->get_app_data()->config_get_bool(QStringLiteral("MinimizeToTray"), false);
        // A minimised window still counts as visible to Qt, so this comes to set_show(false) and
        // on to hideMain. It needs a tray icon already on screen, or the window would have no way
        // back.
        if (toTray && m_trayIcon && m_trayIcon->isVisible())
            set_show(!isVisible());
    }
    QMainWindow::changeEvent(event);
}
