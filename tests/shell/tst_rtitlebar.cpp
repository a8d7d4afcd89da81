// The title bar on frameless windows of the offscreen platform (whose
// native window takes the geometry asked for): maximising and restoring as
// the native window sees it, the double-click toggle, dragging, the tool
// strip, theme switches, a title from another thread, and a bar without a
// window.

#include "logcapture.h"
#include "shell/rballoontip.h"
#include "shell/rtitlebar.h"
#include "waitfor.h"
#include "widgets/controls/riconbutton.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"
#include "widgettest.h"

#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// A frameless window holding a bar, counting what reaches its own handlers.
class Window : public QWidget
{
public:
    Window()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        auto* layout = new QVBoxLayout(this);
        // Without margins the bar spans the full width of the window, which is why the resize test
        // can expect a bar of 1000 for a window of 1000.
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new RTitleBar(this, this);
        layout->addWidget(bar);
        // The stretch takes up the height left over, so the bar stays at the top of the window.
        layout->addStretch();
        setGeometry(100, 120, 400, 300);
    }

    RTitleBar* bar = nullptr;
    // Both counters rise only when an event gets as far as the overrides below. An event consumed
    // on its way to the window leaves them alone, and the tests use that to tell which events the
    // bar keeps.
    int resizes = 0;
    int stateChanges = 0;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        ++resizes;
        QWidget::resizeEvent(event);
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            ++stateChanges;
        QWidget::changeEvent(event);
    }
};

// Reads the geometry from the QWindow, not from the widget's own idea of it. windowHandle() is
// null until the native window exists, so call this only after the window has been shown.
QRect handleGeometry(QWidget* window)
{
    return window->windowHandle()->geometry();
}

Qt::WindowStates handleStates(QWidget* window)
{
    return window->windowHandle()->windowStates();
}

// The cast drops the fraction instead of rounding: at a ratio of 1.5, scaled(33) is int(49.5),
// which is 49. Expected sizes have to be cut the same way as the bar's own, or they differ by a
// pixel.
int scaled(double pixels)
{
    return int(pixels * DPIRatio());
}

// Finds a caption button by its object name. An unknown name gives null, and the callers use the
// result unchecked, so renaming a button in the bar means renaming it here too.
RIconButton* button(RTitleBar* bar, const char* name)
{
    return bar->findChild<RIconButton*>(QLatin1String(name));
}

// Delivers one mouse event straight to the widget and returns after it has been handled. The
// global position is worked out from where the widget is at the time of the call.
void send(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A drag by `distance` from `start` in the widget: press, one move, release.
void drag(QWidget* widget, const QPoint& start, const QPoint& distance)
{
    // The global start is read once, before the press. The move shifts the window, and mapping
    // start + distance again after that would count the distance twice and give startGlobal + 2 *
    // distance for the release.
    const QPoint startGlobal = widget->mapToGlobal(start);
    QMouseEvent press(QEvent::MouseButtonPress, start, startGlobal, Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // A move has no button of its own, so the held left button appears only in the set of pressed
    // buttons. The release below is the reverse: it names the left button and leaves the set
    // empty.
    QMouseEvent move(QEvent::MouseMove, start + distance, startGlobal + distance, Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, start + distance, startGlobal + distance,
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

// Each test builds its own bar, so the tests don't depend on their order. Changes to the native
// window are awaited with waitFor(), as they may arrive after the call that asked for them, while
// the bar's signals and flags are checked at once.
class TestRTitleBar : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void newBar();
    void maximiseAndRestore();
    void doubleClickToggles();
    void withoutMaximise();
    void dragMovesTheWindow();
    void dragMovesAMaximisedWindow();
    void minimiseHidesTheBalloon();
    void closeButton();
    void windowResizeCentresTheCentreTitle();
    void toolStripIsInert();
    void themeSwitchResheets();
    void titleFromAnotherThread();
    void iconFromPixmap();
    void windowlessBar();
};

// Qt Test calls this after each test function, also when a check has made it return early. The
// theme and the balloon belong to the whole application, so a failed test would otherwise pass its
// light theme or open balloon on to the next.
void TestRTitleBar::cleanup()
{
    widgettest::restoreDarkTheme();
    RBalloonTip::hideBalloon();
}

void TestRTitleBar::newBar()
{
    Window window;
    RTitleBar* bar = window.bar;
    QCOMPARE(bar->objectName(), QStringLiteral("RTitleBar"));
    QCOMPARE(bar->height(), scaled(33));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(button(bar, "MainTitleBar_Min")->isVisible());
    QVERIFY(button(bar, "MainTitleBar_Max")->isVisible());
    // Maximise and restore take turns: just one of them shows at a time, and a new bar starts with
    // maximise.
    QVERIFY(!button(bar, "MainTitleBar_Restore")->isVisible());
    QVERIFY(button(bar, "MainTitleBar_Close")->isVisible());
    QCOMPARE(button(bar, "MainTitleBar_Close")->size(), QSize(scaled(40), scaled(25)));
    // The window is already on screen here, so the menu bar and the tool bar are hidden in their
    // own right and not merely because their parent is.
    QVERIFY(!bar->getMainMenuBar()->isVisible());
    QVERIFY(!bar->getMainMenuBar()->isNativeMenuBar());
    QVERIFY(!bar->getRightToolBar()->isVisible());
    QVERIFY(!bar->IsMax());
}

void TestRTitleBar::maximiseAndRestore()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy maximised(window.bar, &RTitleBar::signalMax);
    button(window.bar, "MainTitleBar_Max")->click();
    QCOMPARE(maximised.count(), 1);
    // The offscreen desktop measures 800 x 600 from the origin, so a maximised window fills
    // exactly this rectangle.
    QVERIFY(waitFor([&] { return handleGeometry(&window) == QRect(0, 0, 800, 600); }));
    QVERIFY(handleStates(&window) & Qt::WindowMaximized);
    QVERIFY(window.bar->IsMax());
    QVERIFY(button(window.bar, "MainTitleBar_Restore")->isVisible());
    QVERIFY(!button(window.bar, "MainTitleBar_Max")->isVisible());

    button(window.bar, "MainTitleBar_Restore")->click();
    // 70 % of the 800 x 600 desktop, at (50, 100).
    QVERIFY(waitFor([&] { return handleGeometry(&window) == QRect(50, 100, 560, 420); }));
    QCOMPARE(handleStates(&window) & Qt::WindowMaximized, Qt::WindowStates());
    QVERIFY(!window.bar->IsMax());
    QVERIFY(!button(window.bar, "MainTitleBar_Restore")->isVisible());
    QVERIFY(button(window.bar, "MainTitleBar_Max")->isVisible());
    // Restoring leaves the count at one, so signalMax reports maximising only and not each change
    // between the two states.
    QCOMPARE(maximised.count(), 1);
}

void TestRTitleBar::doubleClickToggles()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy maximised(window.bar, &RTitleBar::signalMax);
    const QPoint inside(window.bar->width() / 2, window.bar->height() / 2);
    QTest::mouseDClick(window.bar, Qt::LeftButton, Qt::NoModifier, inside);
    QVERIFY(waitFor([&] { return handleGeometry(&window) == QRect(0, 0, 800, 600); }));
    QVERIFY(handleStates(&window) & Qt::WindowMaximized);
    QTest::mouseDClick(window.bar, Qt::LeftButton, Qt::NoModifier, inside);
    QVERIFY(waitFor([&] { return handleGeometry(&window) == QRect(50, 100, 560, 420); }));
    // Compares the whole set of states, where maximiseAndRestore() masks out the maximised bit
    // alone; a leftover flag of another kind would fail here.
    QCOMPARE(handleStates(&window), Qt::WindowStates(Qt::WindowNoState));
    QTest::mouseDClick(window.bar, Qt::LeftButton, Qt::NoModifier, inside);
    QVERIFY(waitFor([&] { return handleGeometry(&window) == QRect(0, 0, 800, 600); }));
    // Three double-clicks maximise, restore and maximise again, which makes two signals.
    QCOMPARE(maximised.count(), 2);
}

void TestRTitleBar::withoutMaximise()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // While maximising is allowed the bar keeps the state changes to itself.
    window.showMinimized();
    QCoreApplication::processEvents();
    QCOMPARE(window.stateChanges, 0);
    window.showNormal();
    // Delivers the events of the restore while maximising is still allowed, so that they aren't
    // counted under the setting changed below.
    QCoreApplication::processEvents();

    window.bar->setCanMax(false);
    QVERIFY(!button(window.bar, "MainTitleBar_Max")->isVisible());
    QSignalSpy maximised(window.bar, &RTitleBar::signalMax);
    // Taken after the window is back to normal, so the comparison below measures the double-click
    // alone.
    const QRect before = handleGeometry(&window);
    QTest::mouseDClick(window.bar, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    QCoreApplication::processEvents();
    QCOMPARE(maximised.count(), 0);
    QCOMPARE(handleGeometry(&window), before);
    window.showMinimized();
    // With maximising switched off the state change does reach the window's changeEvent(), the
    // opposite of the first half of this test.
    QVERIFY(waitFor([&] { return window.stateChanges > 0; }));
}

void TestRTitleBar::dragMovesTheWindow()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy moved(window.bar, &RTitleBar::windowMove);
    const QPoint before = window.pos();
    drag(window.bar, QPoint(60, 10), QPoint(30, 20));
    QCOMPARE(window.pos(), before + QPoint(30, 20));
    // A bar with a window moves that window itself and emits no windowMove. The signal is for a
    // bar without one, as windowlessBar() shows.
    QCOMPARE(moved.count(), 0);
    // A move without a press before it drags nothing.
    send(window.bar, QEvent::MouseMove, QPoint(70, 10), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window.pos(), before + QPoint(30, 20));
}

void TestRTitleBar::dragMovesAMaximisedWindow()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.bar->ShowMaximized();
    // The position is read after maximising, so the drag is measured from where the maximised
    // window stands.
    const QPoint before = window.pos();
    drag(window.bar, QPoint(60, 10), QPoint(25, 15));
    QCOMPARE(window.pos(), before + QPoint(25, 15));
    // Dragging leaves the maximised flag set, although the window no longer sits at the position
    // it was given.
    QVERIFY(window.bar->IsMax());
}

void TestRTitleBar::minimiseHidesTheBalloon()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RBalloonTip::showBalloon(QStringLiteral("tip"), QPoint(300, 300), 5000);
    // A QPointer turns null when its object is destroyed, so the check after the click proves that
    // the balloon was deleted and not just hidden.
    QPointer<RBalloonTip> balloon;
    // The balloon is a top-level widget that the test holds no pointer to, so it is picked out by
    // type from the application's windows.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* tip = qobject_cast<RBalloonTip*>(widget))
            balloon = tip;
    }
    QVERIFY(balloon);
    // Maximising first gives the later check on IsMax() something to prove: minimising has to
    // clear a flag that was set.
    window.bar->ShowMaximized();
    QSignalSpy minimised(window.bar, &RTitleBar::signalMin);
    button(window.bar, "MainTitleBar_Min")->click();
    QCOMPARE(minimised.count(), 1);
    // The test runs no event loop between the click and this check, so the balloon has to be gone
    // by the time click() returns.
    QVERIFY(balloon.isNull());
    QVERIFY(!window.bar->IsMax());
    QVERIFY(waitFor([&] { return window.windowState() & Qt::WindowMinimized; }));
}

void TestRTitleBar::closeButton()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy closed(window.bar, &RTitleBar::windowClose);
    button(window.bar, "MainTitleBar_Close")->click();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!window.isVisible());
}

void TestRTitleBar::windowResizeCentresTheCentreTitle()
{
    Window window;
    window.bar->setCenterTitle(QStringLiteral("Centred"));
    window.bar->hideCenterTitle(false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(1000, 300);
    QCoreApplication::processEvents();
    // The window's layout follows; its own resize handler never runs.
    QCOMPARE(window.bar->width(), 1000);
    QCOMPARE(window.resizes, 0);
    // Both title labels share one object name and are told apart by child order: the last is the
    // centre title and the first the ordinary one, which titleFromAnotherThread() takes. Another
    // label with that name could upset both lookups.
    auto* centre = window.bar->findChildren<QLabel*>(QStringLiteral("MainTitleBar_Title")).last();
    QCOMPARE(centre->text(), QStringLiteral("Centred"));
    QCOMPARE(centre->width(), 330);
    // Half of what the label leaves free: (1000 - 330) / 2 = 335. In the narrower window below the
    // width is scaled(300), so at a ratio of 1 the label starts at (500 - 300) / 2 = 100.
    QCOMPARE(centre->x(), (1000 - 330) / 2);
    window.resize(500, 300);
    QCoreApplication::processEvents();
    QCOMPARE(centre->width(), scaled(300));
    QCOMPARE(centre->x(), (500 - scaled(300)) / 2);
}

void TestRTitleBar::toolStripIsInert()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The title is set before the switch, so the empty labels checked below show that
    // setAsToolbar() clears text already there.
    window.bar->setTitle(QStringLiteral("gone"));
    window.bar->setAsToolbar();
    QCOMPARE(window.bar->objectName(), QStringLiteral("RTitleBar_ToolBar"));
    QCOMPARE(window.bar->height(), scaled(30));
    // Asking for the icon after the switch must have no effect; a tool strip keeps it hidden.
    window.bar->setShowIcon(true);
    QVERIFY(!window.bar->findChild<QLabel*>(QStringLiteral("MainTitleBar_Icon"))->isVisible());
    for (const char* name :
        { "MainTitleBar_Min", "MainTitleBar_Max", "MainTitleBar_Restore", "MainTitleBar_Close" })
        QVERIFY(!button(window.bar, name)->isVisible());
    const auto titles = window.bar->findChildren<QLabel*>(QStringLiteral("MainTitleBar_Title"));
    for (QLabel* title : titles) {
        QVERIFY(title->text().isEmpty());
        QVERIFY(!title->isVisible());
    }

    QSignalSpy maximised(window.bar, &RTitleBar::signalMax);
    QSignalSpy minimised(window.bar, &RTitleBar::signalMin);
    // The three calls below must leave the signals, the native geometry, the flag and the window
    // state untouched, so the geometry is noted first.
    const QRect before = handleGeometry(&window);
    window.bar->ShowMaximized();
    window.bar->ShowNormal();
    window.bar->ShowMinimized();
    QCoreApplication::processEvents();
    QCOMPARE(maximised.count(), 0);
    QCOMPARE(minimised.count(), 0);
    QCOMPARE(handleGeometry(&window), before);
    QVERIFY(!window.bar->IsMax());
    QCOMPARE(window.windowState() & Qt::WindowMinimized, Qt::WindowStates());
}

void TestRTitleBar::themeSwitchResheets()
{
    Window window;
    RAppTheme* theme = RAppTheme::instance();
    QMenuBar* menu = window.bar->getMainMenuBar();
    RIconButton* close = button(window.bar, "MainTitleBar_Close");
    // A lambda and not a stored string, because the colour has to be worked out from the theme in
    // force at each check, before and after the switch.
    const auto expectHover = [&] { return theme->hoverColor(theme->accentColor(), true).name(); };
    QVERIFY(close->styleSheet().contains(expectHover()));
    QVERIFY(menu->styleSheet().contains(theme->menuColors().background.name()));
    const QString darkButton = close->styleSheet();
    const QString darkMenu = menu->styleSheet();
    // Both themes share the accent: a sheet put on in between shows that
    // the switch sets the button's sheet again.
    close->setStyleSheet(QStringLiteral("#MainTitleBar_Close { border: 3px solid red; }"));
    theme->setLightTheme();
    QCOMPARE(close->styleSheet(), darkButton);
    QVERIFY(close->styleSheet().contains(expectHover()));
    QVERIFY(close->styleSheet().contains(theme->pressedColor(theme->accentColor(), true).name()));
    // Unlike the button's sheet, which comes back identical, the menu's sheet depends on colours
    // that differ between the themes.
    QVERIFY(menu->styleSheet() != darkMenu);
    QVERIFY(menu->styleSheet().contains(theme->menuColors().background.name()));
    QVERIFY(menu->styleSheet().contains(theme->primaryColor().name()));
    QVERIFY(window.bar->styleSheet().contains(theme->textColor().name()));
}

void TestRTitleBar::titleFromAnotherThread()
{
    Window window;
    QThread* worker = QThread::create(
        [bar = window.bar] { bar->setTitle(QStringLiteral("From a worker"), true); });
    worker->start();
    // wait() blocks this thread without running its event loop. If setTitle() waited for the GUI
    // thread, the worker could not finish and this would time out, so the call has to return at
    // once and leave the label for later.
    QVERIFY(worker->wait(5000));
    // Deleting a QThread that is still running is fatal, so this comes after the successful wait.
    delete worker;
    auto* title = window.bar->findChildren<QLabel*>(QStringLiteral("MainTitleBar_Title")).first();
    QVERIFY(waitFor([&] { return title->text() == QStringLiteral("From a worker"); }));
    QCOMPARE(window.bar->windowTitle(), QStringLiteral("From a worker"));
    // With false as the second argument only the label changes; the bar's window title keeps the
    // worker's text.
    window.bar->setTitle(QStringLiteral("Label only"), false);
    QCOMPARE(title->text(), QStringLiteral("Label only"));
    QCOMPARE(window.bar->windowTitle(), QStringLiteral("From a worker"));
}

void TestRTitleBar::iconFromPixmap()
{
    Window window;
    // Twice as wide as high, so that fitting it into the icon leaves empty space above and below.
    QPixmap red(64, 32);
    red.fill(Qt::red);
    window.bar->setIcon(red);
    auto* icon = window.bar->findChild<QLabel*>(QStringLiteral("MainTitleBar_Icon"));
    const QSize target = icon->size() - QSize(scaled(4), scaled(4));
    const QImage shown = icon->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(shown.size(), target);
    // Scaled into the target, centred on a transparent ground.
    QCOMPARE(shown.pixelColor(target.width() / 2, target.height() / 2), QColor(Qt::red));
    // The top row lies outside the scaled picture. In a 20 x 20 target, for example, the pixmap
    // becomes 20 x 10 and leaves 5 clear rows on either side.
    QCOMPARE(shown.pixelColor(target.width() / 2, 0).alpha(), 0);
    QVERIFY(!window.bar->windowIcon().isNull());
}

void TestRTitleBar::windowlessBar()
{
    // The capture has to exist before the bar, because the message is logged during construction.
    LogCapture log;
    RTitleBar bar(nullptr, nullptr);
    QVERIFY(log.contains(QStringLiteral("RTitleBar::RTitleBar,mainWindow ==nullptr")));
    // Without a main window the bar builds no child widgets, so the calls that follow find no
    // labels, buttons or menus to work on. For most of them, getting through without a crash is
    // the whole test.
    QVERIFY(bar.findChildren<QWidget*>().isEmpty());
    QSignalSpy moved(&bar, &RTitleBar::windowMove);
    QSignalSpy maximised(&bar, &RTitleBar::signalMax);
    bar.resize(300, 40);
    bar.show();
    bar.resize(400, 40);
    bar.setTitle(QStringLiteral("t"));
    bar.setCenterTitle(QStringLiteral("c"));
    bar.hideTitle(true);
    bar.hideCenterTitle(false);
    bar.setIcon(QPixmap());
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::blue);
    bar.setIcon(pixmap);
    bar.setIconObjectName(QStringLiteral("icon"));
    bar.setShowIcon(true);
    bar.setCanMin(false);
    bar.setCanClose(false);
    bar.setCanMax(true);
    bar.setMenuBarVisible(true);
    // Both getters give null here, so code that may hold a windowless bar has to check before
    // using them.
    QVERIFY(!bar.getMainMenuBar());
    QVERIFY(!bar.getRightToolBar());
    bar.checkMenuBarOverlap();
    bar.forceRefresh();
    bar.refreshUI();
    bar.onThemeChanged(LightTheme);
    bar.onMenuBarChanged();
    bar.ShowMaximized();
    // The flag and the signal work even with no window to maximise.
    QVERIFY(bar.IsMax());
    QCOMPARE(maximised.count(), 1);
    bar.ShowNormal();
    bar.ShowMinimized();
    QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    bar.CloseWindow();
    bar.setAsToolbar();
    QCoreApplication::processEvents();

    // With no window to move, the bar reports the drag instead: one windowMove carrying the
    // distance, here (7, -3).
    drag(&bar, QPoint(10, 10), QPoint(7, -3));
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.first().first().toPoint(), QPoint(7, -3));
}

WIDGET_TEST_MAIN(TestRTitleBar)
#include "tst_rtitlebar.moc"
