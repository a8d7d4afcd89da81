// setInputTransparent: the window flag it sets, and (on X11) clicks passing
// through a window that stays on show.

#include "platform/inputtransparency.h"

#include "systemtool.h"
#include "widgettest.h"
#include "xdotool.h"

#include <QMouseEvent>
#include <QWindow>

using reelkit::platform::setInputTransparent;

namespace {

// Counts the presses that reach this widget, to tell which of two stacked windows took a click.
class Target : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Needs a widget that already has a native window, as windowHandle() is null before that.
bool transparent(QWidget* widget)
{
    return widget->windowHandle()->flags() & Qt::WindowTransparentForInput;
}

} // namespace

class TestInputTransparency : public QObject
{
    Q_OBJECT

private slots:
    void nothingWithoutAWindow();
    void setsAndClearsTheFlag();
    void clicksPassThroughOnX11();
};

void TestInputTransparency::nothingWithoutAWindow()
{
    // A null widget must be accepted without a crash.
    setInputTransparent(nullptr, true);
    QWidget widget;
    setInputTransparent(&widget, true);
    // No window is made for it.
    QVERIFY(!widget.windowHandle());
    widget.show();
    // The request made before the window existed is not remembered: once shown, the widget takes
    // input as usual.
    QVERIFY(!transparent(&widget));
}

void TestInputTransparency::setsAndClearsTheFlag()
{
    QWidget window;
    // The child has no native window of its own here, so a call on it has to reach the top-level
    // window.
    auto* child = new QWidget(&window);
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    setInputTransparent(&window, true);
    QVERIFY(transparent(&window));
    setInputTransparent(&window, false);
    QVERIFY(!transparent(&window));
    // A child stands for its window.
    setInputTransparent(child, true);
    QVERIFY(transparent(&window));
    QVERIFY(window.isVisible());
}

void TestInputTransparency::clicksPassThroughOnX11()
{
    REQUIRE_X11();
    // Both windows cover the same area, from (100, 100) and 300 by 200 in size, so a click at
    // (250, 200) hits the middle of both and the stacking decides who gets it.
    Target below;
    below.setWindowFlags(Qt::FramelessWindowHint);
    below.setGeometry(100, 100, 300, 200);
    below.show();
    QVERIFY(QTest::qWaitForWindowExposed(&below));
    Target above;
    above.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    above.setAttribute(Qt::WA_TranslucentBackground);
    above.setGeometry(100, 100, 300, 200);
    above.show();
    QVERIFY(QTest::qWaitForWindowExposed(&above));

    xclick(QPoint(250, 200));
    // The click comes back through the X server some time later, so the count is polled. Once it
    // has arrived here, the zero for the lower window means something.
    QTRY_COMPARE(above.presses, 1);
    QCOMPARE(below.presses, 0);

    setInputTransparent(&above, true);
    QCoreApplication::processEvents();
    xclick(QPoint(250, 200));
    QTRY_COMPARE(below.presses, 1);
    QCOMPARE(above.presses, 1);
    // Still mapped and on show.
    QVERIFY(above.windowHandle()->isExposed());
    // Asks the X server itself for the window's state, as isExposed() only gives Qt's view of it.
    const QByteArray state
        = systemTool(QStringLiteral("xwininfo"), { "-id", QString::number(above.winId()) });
    QVERIFY2(state.contains("IsViewable"), state.constData());

    // Clearing the flag must bring input back: the upper window goes to 2 presses and the lower
    // one stays at 1.
    setInputTransparent(&above, false);
    QCoreApplication::processEvents();
    xclick(QPoint(250, 200));
    QTRY_COMPARE(above.presses, 2);
    QCOMPARE(below.presses, 1);
}

WIDGET_TEST_MAIN(TestInputTransparency)
#include "tst_inputtransparency.moc"
