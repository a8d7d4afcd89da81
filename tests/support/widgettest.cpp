/*
 * Helpers that set up a widget suite's environment, read rendered colours and send synthetic
 * input. The environment has to be prepared before the application is constructed, since Qt picks
 * its platform plugin then; the widget helpers need the running application.
 */
#include "widgettest.h"

#include "foundation/textfiles.h"
#include "resources/stylesheetplaceholders_p.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace widgettest {

void prepareEnvironment()
{
    // A platform chosen by the caller, such as xcb, is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsEmpty("REELKIT_TEST_SANDBOX"))
        return;
    // Outside the ctest sandbox: a folder of our own for the whole run.
    static QTemporaryDir home;
    // The static folder lasts until the program exits, so the paths exported below stay valid
    // throughout the run.
    QDir(home.path()).mkpath(QStringLiteral("data"));
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
}

QColor pixelAt(QWidget* widget, const QPoint& point)
{
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // The grabbed image is in device pixels: at ratio 2, the point (10, 5) reads pixel (20, 10).
    return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
}

QColor composed(const QColor& base, const QColor& paint)
{
    // Blending goes through QPainter so that its rounding is included: white at alpha 128 over
    // opaque black gives a mid grey, still opaque.
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(base);
    QPainter painter(&image);
    painter.fillRect(image.rect(), paint);
    painter.end();
    return image.pixelColor(1, 1);
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    // With tolerance 2, channel values 100 and 102 agree, while 100 and 103 do not.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

void restoreDarkTheme()
{
    RAppTheme::instance()->setDarkTheme();
}

void hover(QWidget* widget)
{
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(widget, &enter);
}

void unhover(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

void spontaneousWheel(QWidget* widget, const QPoint& pos, int delta)
{
    QWheelEvent wheel(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Calls notify() directly because sendEvent() would clear the spontaneous flag set just above.
    qApp->notify(widget, &wheel);
}

QString librarySheet()
{
    const RAppTheme* theme = RAppTheme::instance();
    return reelkit::fillStyleSheetPlaceholders(ReadFileX(QStringLiteral(":/rav.qss")), DPIRatio(),
        theme->primaryColor(), theme->forgroundColor());
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace widgettest
