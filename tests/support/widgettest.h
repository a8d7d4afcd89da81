#pragma once

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QPoint>
#include <QTemporaryDir>
#include <QtTest>

class QWidget;

// Shared ground for the widget suites: an offscreen QApplication over a
// private HOME / XDG_DATA_HOME, pixel reading, and the theme put back.
namespace widgettest {

// Before the application object: the offscreen platform, and a temporary
// HOME and XDG_DATA_HOME when the test does not already run in a sandbox.
void prepareEnvironment();

// The colour of one pixel of the widget as grab() renders it (logical
// coordinates), un-premultiplied.
QColor pixelAt(QWidget* widget, const QPoint& point);

// What painting `paint` over a pixel of `base` gives: worked out by
// painting on a like-filled image.
QColor composed(const QColor& base, const QColor& paint);

// Whether two colours agree within `tolerance` per channel (alpha too).
bool near(const QColor& a, const QColor& b, int tolerance = 2);

// The library's starting theme, for cleanup().
void restoreDarkTheme();

// The pointer entering and leaving the widget, as Qt delivers it.
void hover(QWidget* widget);
void unhover(QWidget* widget);

// A wheel turn of `delta` eighths of a degree (120 is one notch) at `pos` in
// the widget, delivered as if it came from the window system: Qt passes an
// ignored wheel event on to the parent only when it is spontaneous, so a
// scroll area behind an uninterested control scrolls only this way.
void spontaneousWheel(QWidget* widget, const QPoint& pos, int delta);

// The library style sheet (":/rav.qss") with its placeholders filled for the
// current theme and UI scale, as the application's loader fills it.
QString librarySheet();

// Whether the suite runs on a real X server (the xcb platform, under
// Xvfb): the cases that need one skip elsewhere.
bool onX11();

} // namespace widgettest

// Skips the current test function unless it runs on an X server.
#define REQUIRE_X11()                                                                              \
    do {                                                                                           \
        if (!widgettest::onX11())                                                                  \
            QSKIP("needs an X server: run by the suite's xvfb case");                              \
    } while (false)

namespace widgettest { } // namespace widgettest

// main() for a widget suite: environment first, then a QApplication.
#define WIDGET_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        widgettest::prepareEnvironment();                                                          \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
