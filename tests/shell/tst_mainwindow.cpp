// The frameless main window: its frame resizes and moves it (driven through
// its QWindow, as the window system delivers presses), its size rule, its
// page views at a local collector, the geometry it keeps, its end as the
// application's main window, its mask, the work it hands back, its
// translator, splash screen, hot keys and menu items. The X11 cases drag a
// real window with xdotool, without a window manager and under openbox, and
// size it on a full HD screen.

#include "apptest.h"
#include "ga4collector.h"
#include "logcapture.h"
#include "nettools.h"
#include "systemtool.h"
#include "waitfor.h"
#include "widgettest.h"

#include "foundation/rappconfig.h"
#include "foundation/rsettings.h"
#include "net/rcurlnet.h"
#include "net/rga4tracker.h"
#include "shell/qhotkey.h"
#include "shell/rapplication.h"
#include "shell/rbasemainwnd.h"
#include "shell/rtitlebar.h"
#include "widgets/rpanel.h"
#include "widgets/uiscale.h"

#include <QAction>
#include <QDesktopWidget>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSplashScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <memory>

namespace {

// A main window as a host derives one.
class Window : public RBaseMainWnd
{
public:
    explicit Window(bool translucent = true)
        : RBaseMainWnd(true, translucent, nullptr)
    { }
    void setPageName(const QString& name) { m_pageName = name; }
    void setGeometryKey(const QString& key) { m_geometryKey = key; }
    void setMenuWidget(QWidget* widget) { m_menuWidget = widget; }
    QAction* menuItem(const QString& id) { return getMenuItem(id); }
    int saves = 0;
    void save() override { ++saves; }
};

void settle(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
}

// Shows the window at a known place (after its first show, which centres
// it), resizable by its frame within 300 x 200 to 1200 x 900.
void place(QWidget* window, const QRect& geometry)
{
    window->setMinimumSize(300, 200);
    window->setMaximumSize(1200, 900);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->setGeometry(geometry);
    settle(3);
}

// A drag through the window's QWindow, as the window system delivers it.
// The release comes where the pointer is then: a release elsewhere would
// first move the pointer there.
void drag(QWidget* window, const QPoint& press, const QPoint& distance)
{
    QWindow* handle = window->windowHandle();
    const QPoint target = window->mapToGlobal(press) + distance;
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(handle, press + distance);
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(target));
    settle(3);
}

// The page views the collector got: page location and title.
QStringList pageViews(const Ga4Collector& collector)
{
    QStringList out;
    for (const QJsonObject& event : collector.events()) {
        if (event[QStringLiteral("name")].toString() != QLatin1String("page_view"))
            continue;
        const QJsonObject params = event[QStringLiteral("params")].toObject();
        out << params[QStringLiteral("page_location")].toString() + QLatin1Char('|')
                + params[QStringLiteral("page_title")].toString();
    }
    return out;
}

int logCount(const LogCapture& log, const QString& start)
{
    int n = 0;
    for (const QString& message : log.messages())
        n += message.startsWith(start) ? 1 : 0;
    return n;
}

// Where the X server has the window and how big, as xwininfo reports it.
QRect serverGeometry(QWidget* window)
{
    const QString info = QString::fromLocal8Bit(systemTool(
        QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window->winId()) }));
    auto field = [&info](const char* label) {
        const QRegularExpression re(QString::fromLatin1(label) + QStringLiteral(":\\s+(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
        field("Height"));
}

bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QStringList at(const QPoint& global)
{
    return { QStringLiteral("mousemove"), QString::number(global.x()),
        QString::number(global.y()) };
}

// A real drag with the X pointer, in steps, from `start` by `distance`.
bool xDrag(const QPoint& start, const QPoint& distance)
{
    if (!xdotool(at(start)))
        return false;
    settle();
    if (!xdotool({ QStringLiteral("mousedown"), QStringLiteral("1") }))
        return false;
    settle();
    for (int step = 1; step <= 4; ++step) {
        if (!xdotool(at(start + distance * step / 4)))
            return false;
        settle();
    }
    const bool up = xdotool({ QStringLiteral("mouseup"), QStringLiteral("1") });
    settle(20);
    return up;
}

const QString kFollowing = QStringLiteral("Window frame: no system move or resize");

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void frameOfANewWindow();
    void contentPanel();
    void frameDrags_data();
    void frameDrags();
    void bandCursor();
    void sizeOnTheOffscreenScreen();
    void sizeOnAFullHdScreen();
    void pageViews();
    void geometryRestoredAndOffScreenBack();
    void closingTheMainWindowEndsTheLoop();
    void restartExitsWithTheWindowsCode();
    void maskFollowsTheRadius();
    void workHandedBackSkipsADyingWindow();
    void changeLanguageKeepsOneTranslator();
    void splashScreen();
    void hotKeysReleasedOnClose();
    void menuItemById();

    void realDragsWithoutWindowManager();
    void realDragsThroughTheWindowManager();

private:
    void dragBandCornerAndSurface(bool throughWindowManager);

    std::unique_ptr<Ga4Collector> m_collector;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(hostApp()->get_app_data());
    // The page views go to a collector of the test's own, with a test
    // identity: the first getInstance makes the tracker GA4() keeps.
    m_collector.reset(new Ga4Collector);
    QString error;
    QVERIFY2(m_collector->start(&error), qPrintable(error));
    qputenv("REELKIT_GA4_COLLECT_HOST", m_collector->host().toUtf8());
    RCurlNet::setCaFile(testCaFile(QStringLiteral("ca-a.pem")));
    RGA4Tracker::getInstance(QStringLiteral("G-MAINWND001"), QStringLiteral("mainwnd-test-secret"),
        QStringLiteral("1234.5678"), QStringLiteral("MainWnd"));
    QVERIFY(hostApp()->GA4());
}

void TestMainWindow::cleanup()
{
    widgettest::restoreDarkTheme();
}

void TestMainWindow::frameOfANewWindow()
{
    Window window;
    QCOMPARE(window.windowFlags(),
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowCloseButtonHint);
    QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(!Window(false).testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(window.exitCode, 0);
    QVERIFY(!window.statusBar());
    window.createStatusBar();
    QVERIFY(window.statusBar());
    QCOMPARE(window.statusBar()->objectName(), QStringLiteral("MainStatusBar"));

    window.setWindowTitle(QStringLiteral("Main"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RTitleBar* bar = window.getTitleBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("MainTitleBar_Title"))->text(),
        QStringLiteral("Main"));
    QVERIFY(!window.getTitleBar(true, false, true)
                 ->findChild<QWidget*>(QStringLiteral("MainTitleBar_Max"))
                 ->isVisible());

    RBaseMainWnd hidden(false, true, nullptr);
    hidden.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hidden));
    QVERIFY(!hidden.getTitleBar()->isVisible());
}

void TestMainWindow::contentPanel()
{
    Window window;
    auto* first = new QLabel(QStringLiteral("first"));
    auto* second = new QLabel(QStringLiteral("second"));
    window.setContentPanel(first);
    window.setContentPanel(second);
    window.setContentPanel(nullptr);
    QVERIFY(window.isAncestorOf(first));
    QVERIFY(!window.isAncestorOf(second));
    QCOMPARE(first->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    delete second;
}

void TestMainWindow::frameDrags_data()
{
    QTest::addColumn<bool>("canResize");
    QTest::addColumn<bool>("surface"); // the window's own surface shows
    QTest::addColumn<bool>("fixedWidth");
    QTest::addColumn<QPoint>("press"); // in the window
    QTest::addColumn<QPoint>("distance");
    QTest::addColumn<QRect>("expected"); // relative to (100, 100, 500, 400)

    QTest::newRow("right band wider")
        << true << false << false << QPoint(497, 200) << QPoint(40, 9) << QRect(0, 0, 540, 400);
    QTest::newRow("bottom-left corner")
        << true << false << false << QPoint(2, 397) << QPoint(-30, 20) << QRect(-30, 0, 530, 420);
    QTest::newRow("top band, within the minimum")
        << true << false << false << QPoint(250, 3) << QPoint(0, 350) << QRect(0, 200, 500, 200);
    QTest::newRow("surface moves")
        << true << true << false << QPoint(250, 200) << QPoint(25, 15) << QRect(25, 15, 500, 400);
    QTest::newRow("a child under the press: nothing")
        << true << false << false << QPoint(250, 200) << QPoint(25, 15) << QRect(0, 0, 500, 400);
    QTest::newRow("fixed width: no side band")
        << true << false << true << QPoint(497, 200) << QPoint(40, 0) << QRect(0, 0, 500, 400);
    QTest::newRow("not resizable: nothing")
        << false << false << false << QPoint(497, 200) << QPoint(40, 0) << QRect(0, 0, 500, 400);
    QTest::newRow("not resizable: no drag by the surface")
        << false << true << false << QPoint(250, 200) << QPoint(25, 15) << QRect(0, 0, 500, 400);
}

// Offscreen the system neither resizes nor moves: the window follows the
// mouse itself, within its limits.
void TestMainWindow::frameDrags()
{
    QFETCH(bool, canResize);
    QFETCH(bool, surface);
    QFETCH(bool, fixedWidth);
    QFETCH(QPoint, press);
    QFETCH(QPoint, distance);
    QFETCH(QRect, expected);
    Window window;
    window.set_can_resize(canResize);
    // A window whose own surface shows: its frame panel is gone.
    if (surface)
        window.centralWidget()->hide();
    place(&window, QRect(100, 100, 500, 400));
    if (fixedWidth) {
        window.setMinimumWidth(500);
        window.setMaximumWidth(500);
    }
    drag(&window, press, distance);
    QCOMPARE(window.geometry(), expected.translated(100, 100));
}

void TestMainWindow::bandCursor()
{
    Window window;
    window.set_can_resize(true);
    place(&window, QRect(100, 100, 500, 400));
    QWindow* handle = window.windowHandle();
    QTest::mouseMove(handle, QPoint(498, 200));
    QCOMPARE(window.cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(handle, QPoint(498, 398));
    QCOMPARE(window.cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(handle, QPoint(250, 200));
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(handle, QPoint(498, 200));
    window.set_can_resize(false);
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(handle, QPoint(497, 200));
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
}

// The offscreen screen is 800 x 600 at a UI scale of 0.96: the design size
// is capped to 719 x 557 (90 % of the width, the height less a task bar),
// which scaled gives 690 x 534.
void TestMainWindow::sizeOnTheOffscreenScreen()
{
    if (widgettest::onX11())
        QSKIP("the offscreen screen's figures");
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(800, 600));
    Window fixed;
    fixed.setWindowsSizeEx(1200, 900, true);
    QCOMPARE(fixed.size(), QSize(690, 534));
    QCOMPARE(fixed.minimumSize(), QSize(690, 534));
    QCOMPARE(fixed.maximumSize(), QSize(690, 534));
    Window free;
    free.setWindowsSizeEx(1200, 900, false);
    QCOMPARE(free.minimumSize(), QSize(719, 557));
    QCOMPARE(free.maximumSize(), QSize(800, 600));
    // The scaled size lies under the minimum, which wins.
    QCOMPARE(free.size(), QSize(719, 557));
}

void TestMainWindow::sizeOnAFullHdScreen()
{
    REQUIRE_X11();
    if (QGuiApplication::primaryScreen()->geometry().size() != QSize(1920, 1080))
        QSKIP("needs a 1920 x 1080 screen: run by the suite's _1920 case");
    Window window;
    window.setWindowsSizeEx(2000, 2000, false);
    QCOMPARE(window.size(), QSize(1343, 918));
    QCOMPARE(window.minimumSize(), QSize(1343, 918));
    QCOMPARE(window.maximumSize(), QSize(1920, 1080));
}

// The run's start at the first show, nothing at a second, its end at the
// close; a window without a page name sends none.
void TestMainWindow::pageViews()
{
    LogCapture log;
    const int before = ::pageViews(*m_collector).size();
    {
        Window unnamed;
        unnamed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&unnamed));
        settle();
        unnamed.close();
    }
    Window window;
    window.setPageName(QStringLiteral("MainPage"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(
        waitFor([this, before] { return ::pageViews(*m_collector).size() == before + 1; }, 15000));
    window.hide();
    window.show();
    settle();
    QCOMPARE(logCount(log, QStringLiteral("startGATrace:Start")), 1);
    window.close();
    QVERIFY(
        waitFor([this, before] { return ::pageViews(*m_collector).size() == before + 2; }, 15000));
    QCOMPARE(::pageViews(*m_collector).mid(before),
        QStringList({ QStringLiteral("/start/MainPage|MainPage"),
            QStringLiteral("/start/MainPage|MainPage") }));
    QCOMPARE(logCount(log, QStringLiteral("startGATrace:Exit,TimeSec:")), 1);
}

void TestMainWindow::geometryRestoredAndOffScreenBack()
{
    const QRect kept(120, 80, 500, 400);
    {
        Window window;
        window.setGeometryKey(QStringLiteral("GeoWindow"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(kept);
        settle(3);
        window.close();
    }
    {
        Window window;
        window.setGeometryKey(QStringLiteral("GeoWindow"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), kept);
        // Somewhere no screen is.
        window.setGeometry(5000, 5000, 500, 400);
        settle(3);
        window.close();
    }
    // Restoring such a place brings the window back onto the screen.
    Window window;
    window.setGeometryKey(QStringLiteral("GeoWindow"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(500, 400));
    QVERIFY2(QApplication::desktop()->geometry().contains(window.geometry()),
        qPrintable(QStringLiteral("%1,%2").arg(window.x()).arg(window.y())));
}

void TestMainWindow::closingTheMainWindowEndsTheLoop()
{
    QPointer<Window> window = new Window;
    hostApp()->setMainWindow(window);
    QCOMPARE(hostApp()->get_main_window(), window.data());
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    window->show();
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer::singleShot(30000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QCOMPARE(hostApp()->get_main_window(), nullptr);
}

// The new instance of this suite only lists its test functions.
void TestMainWindow::restartExitsWithTheWindowsCode()
{
    QPointer<Window> window = new Window;
    window->exitCode = 7;
    hostApp()->setMainWindow(window);
    window->show();
    QTimer::singleShot(0, [] { hostApp()->restart({ QStringLiteral("-functions") }); });
    QTimer::singleShot(30000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QCoreApplication::exec(), 7);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QCOMPARE(hostApp()->get_main_window(), nullptr);
}

void TestMainWindow::maskFollowsTheRadius()
{
    Window window(false);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    QVERIFY(!window.mask().isEmpty());
    // The corners are outside the mask, the middle inside.
    QVERIFY(!window.mask().contains(QPoint(0, 0)));
    QVERIFY(window.mask().contains(QPoint(200, 150)));
    window.set_border_radius(0);
    window.repaint();
    QVERIFY(window.mask().isEmpty());

    Window translucent;
    translucent.resize(400, 300);
    translucent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&translucent));
    translucent.repaint();
    QVERIFY(translucent.mask().isEmpty());
}

// The window's destructor delivers what is posted; work handed back to it
// must not run on the window being destroyed.
void TestMainWindow::workHandedBackSkipsADyingWindow()
{
    std::atomic<int> ran { 0 };
    {
        Window living;
        living.ConcurrentRun([&ran] { ++ran; }, true, Qt::QueuedConnection).waitForFinished();
        QVERIFY(waitFor([&ran] { return ran == 1; }));
    }
    auto* window = new Window;
    window->ConcurrentRun([&ran] { ++ran; }, true, Qt::QueuedConnection).waitForFinished();
    delete window;
    settle(3);
    QCOMPARE(ran.load(), 1);
    window = nullptr;
    // Without the hand-back the function runs on a pool thread.
    std::atomic<int> onPool { 0 };
    Window other;
    other.ConcurrentRun([&onPool] { onPool = QThread::currentThread() != qApp->thread() ? 1 : 2; });
    QVERIFY(waitFor([&onPool] { return onPool != 0; }));
    QCOMPARE(onPool.load(), 1);
}

// A text the second language lacks shows its source text, not the first
// language's.
void TestMainWindow::changeLanguageKeepsOneTranslator()
{
    RSettings* settings = hostApp()->get_app_settings();
    // The settings would apply the language themselves; here the window does.
    RSettings::setLanguageHook(nullptr);
    Window window;
    settings->set_lang(QStringLiteral("de.qm"));
    window.changeLanguage();
    QCOMPARE(QCoreApplication::translate("reelkit_test", "Cancel"), QStringLiteral("Abbrechen"));
    settings->set_lang(QStringLiteral("fr.qm"));
    window.changeLanguage();
    QCOMPARE(QCoreApplication::translate("reelkit_test", "Open"), QStringLiteral("Ouvrir"));
    QCOMPARE(QCoreApplication::translate("reelkit_test", "Cancel"), QStringLiteral("Cancel"));
    // A language no resource holds changes nothing.
    settings->set_lang(QStringLiteral("xx.qm"));
    window.changeLanguage();
    QCOMPARE(QCoreApplication::translate("reelkit_test", "Open"), QStringLiteral("Ouvrir"));
    hostApp()->setupLanguage(QStringLiteral("en.qm"));
    QCOMPARE(QCoreApplication::translate("reelkit_test", "Open"), QStringLiteral("Open"));
}

void TestMainWindow::splashScreen()
{
    Window window;
    QPixmap picture(200, 100);
    picture.fill(Qt::darkBlue);
    QPointer<QSplashScreen> splash = new QSplashScreen(picture);
    window.setSplashScreen(splash);
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    // A click on a splash screen would hide it: the window keeps it.
    QTest::mouseClick(splash, Qt::LeftButton);
    QTest::keyClick(splash, Qt::Key_Escape);
    QVERIFY(splash->isVisible());
    window.set_splash_message(QStringLiteral("Loading"));
    settle(2);
    QCOMPARE(splash->message(), QStringLiteral("Loading\t"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash.isNull());
}

void TestMainWindow::hotKeysReleasedOnClose()
{
    Window window;
    int fired = 0;
    QPointer<QHotkey> first
        = window.addHotKey(QStringLiteral("Ctrl+Alt+F7"), [&fired] { ++fired; });
    QPointer<QHotkey> second
        = window.addHotKey(QKeySequence(QStringLiteral("Ctrl+Alt+F8")), &window, SLOT(close()));
    QVERIFY(first && second);
    QCOMPARE(first->parent(), &window);
    emit first->activated();
    QCOMPARE(fired, 1);
    window.show();
    emit second->activated();
    QVERIFY(!window.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
}

void TestMainWindow::menuItemById()
{
    Window window;
    QCOMPARE(window.menuItem(QStringLiteral("open")), nullptr);
    auto* menu = new QMenu(&window);
    QAction* open = menu->addAction(QStringLiteral("Open"));
    open->setProperty("id", QStringLiteral("open"));
    menu->addAction(QStringLiteral("Other"))->setProperty("id", QStringLiteral("other"));
    window.setMenuWidget(menu);
    QCOMPARE(window.menuItem(QStringLiteral("open")), open);
    QCOMPARE(window.menuItem(QStringLiteral("none")), nullptr);
}

// The right band, the bottom-left corner and the surface, dragged with the
// real pointer. Without a window manager the window follows the mouse
// itself, by the time the drag ends; a window manager (openbox) moves and
// resizes it itself, in its own time.
void TestMainWindow::dragBandCornerAndSurface(bool throughWindowManager)
{
    Window window;
    window.set_can_resize(true);
    place(&window, QRect(100, 100, 600, 400));
    // Qt's idea of the place must be the server's before the press: the
    // system's move and resize start from it.
    QTRY_COMPARE(window.geometry(), serverGeometry(&window));
    const QRect start = serverGeometry(&window);
    QCOMPARE(start.size(), QSize(600, 400));
    auto dragTo = [&](const QPoint& from, const QPoint& by, const QRect& expected) {
        QVERIFY(xDrag(from, by));
        if (throughWindowManager) {
            QTRY_COMPARE(serverGeometry(&window), expected);
        } else {
            QCOMPARE(serverGeometry(&window), expected);
        }
    };

    dragTo(
        start.topLeft() + QPoint(597, 200), QPoint(60, 0), QRect(start.topLeft(), QSize(660, 400)));
    if (QTest::currentTestFailed())
        return;
    dragTo(start.topLeft() + QPoint(2, 397), QPoint(-40, 30),
        QRect(start.topLeft() + QPoint(-40, 0), QSize(700, 430)));
    if (QTest::currentTestFailed())
        return;
    window.centralWidget()->hide();
    const QRect before = serverGeometry(&window);
    dragTo(before.topLeft() + QPoint(300, 200), QPoint(50, 40), before.translated(50, 40));
}

void TestMainWindow::realDragsWithoutWindowManager()
{
    REQUIRE_X11();
    LogCapture log;
    dragBandCornerAndSurface(false);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(logCount(log, kFollowing) >= 3);
}

void TestMainWindow::realDragsThroughTheWindowManager()
{
    REQUIRE_X11();
    LogCapture log;
    dragBandCornerAndSurface(true);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(logCount(log, kFollowing), 0);
}

int main(int argc, char** argv)
{
    widgettest::prepareEnvironment();
    HostApp application(argc, argv);
    TestMainWindow test;
    const int failures = QTest::qExec(&test, argc, argv);
    application.cleanResource();
    return failures;
}

#include "tst_mainwindow.moc"
