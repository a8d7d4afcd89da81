/*
 * Picks a colour from the screen while the widget holds the mouse and keyboard. pickScreenColor
 * starts a pick by installing the filter and taking both grabs, pickingMove refreshes m_color from
 * the pixel under the pointer, and pickingRelease takes the final colour, ends the pick and
 * announces the result. releaseColorPicking undoes what the start set up, so the two must stay
 * matched.
 */
#include "widgets/controls/rscreencolorpicker.h"

#include "widgets/controls/rcolorpickingeventfilter.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

namespace {

// The pixel of the screen at a global point, read through the screen the
// desktop names; invalid when it cannot be read.
QColor screenPixel(const QPoint& globalPos)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QDesktopWidget* desktop = QApplication::desktop();
    const int number = desktop->screenNumber();
    // screenNumber() can return -1, and the index must also fit the separately fetched list of
    // screens.
    if (number < 0 || number >= screens.size())
        return QColor();
    const QImage image = screens.at(number)
                             ->grabWindow(desktop->winId(), globalPos.x(), globalPos.y(), 1, 1)
                             .toImage();
    if (image.isNull())
        return QColor();
    return image.pixelColor(0, 0);
}

QPoint& rememberedCursor()
{
    static QPoint position;
    return position;
}

} // namespace

RScreenColorPicker::RScreenColorPicker(QWidget* parent)
    : QWidget(parent)
    // Owned by the picker, so that it goes with it.
    , m_filter(new RColorPickingEventFilter(this, this))
{
    // Qt keeps one entry per filter object, so installing it again in pickScreenColor does not
    // make it run twice.
    installEventFilter(m_filter);
    setStyleSheet(QStringLiteral("background-color:rgba(225,225,225,0.1);"));
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_AlwaysStackOnTop);
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty())
        setGeometry(screens.first()->geometry());
    raise();
}

void RScreenColorPicker::pickScreenColor()
{
    // A pick's end removes the filter: each pick puts it back.
    installEventFilter(m_filter);
    grabMouse(Qt::CrossCursor);
    grabKeyboard();
    setMouseTracking(true);
    // Gives the pick a colour at once, before the mouse has moved.
    m_color = screenPixel(QCursor::pos());
}

void RScreenColorPicker::updateColorPicking(QPoint globalPos)
{
    m_color = screenPixel(globalPos);
}

void RScreenColorPicker::slotuUpdateColorPicking()
{
    const QPoint position = QCursor::pos();
    if (position != rememberedCursor())
        rememberedCursor() = position;
}

void RScreenColorPicker::pickingMove(QMouseEvent* event)
{
    m_color = screenPixel(event->globalPos());
}

void RScreenColorPicker::pickingRelease(QMouseEvent* event)
{
    m_color = screenPixel(event->globalPos());
    // Ends the grabs before the signal, so connected slots run with mouse and keyboard free, for
    // example to open a dialog.
    releaseColorPicking();
    emit currentColorChanged(m_color);
}

void RScreenColorPicker::releaseColorPicking()
{
    removeEventFilter(m_filter);
    releaseMouse();
    releaseKeyboard();
    setMouseTracking(false);
}
