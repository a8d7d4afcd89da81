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

} // namespace widgettest

// main() for a widget suite: environment first, then a QApplication.
#define WIDGET_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        widgettest::prepareEnvironment();                                                          \
        QApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
