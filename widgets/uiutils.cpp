/*
 * Stateless helpers for widget code: screen geometry, fitting a size into an area, silent control
 * updates, editor key tests and elided text. Screen questions take a fresh snapshot of the screen
 * rectangles and leave the decision to the reelkit rectangle helpers. Both control setters change
 * their control through one signal-blocking wrapper. Text to be elided is cleaned before font
 * metrics measure it, with a cut by average character width if measuring throws. Most pointer
 * arguments may be null, which makes the call do nothing or return an empty or false result.
 */
#include "widgets/uiutils.h"

#include "widgets/scalemath_p.h"
#include "widgets/uiscale.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <functional>

namespace {

// Keeps the order of QGuiApplication::screens(), so an index into this list is also an index into
// that one.
QList<QRect> screenRects(bool available)
{
    QList<QRect> rects;
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        rects << (available ? screen->availableGeometry() : screen->geometry());
    return rects;
}

// Unblocking is unconditional, so a block the caller had set on the object beforehand is gone
// after the call.
void setBlocked(QObject* object, bool emitSignal, const std::function<void()>& change)
{
    if (!emitSignal)
        object->blockSignals(true);
    change();
    object->blockSignals(false);
}

bool isVariationSelector(ushort u)
{
    return u >= 0xFE00 && u <= 0xFE0F;
}

QString cleanForDisplay(const QString& text)
{
    QString stripped = text;
    stripped.remove(QChar(0x0000));
    stripped.remove(QChar(0xFFFD));

    QString kept;
    kept.reserve(stripped.size());
    for (int i = 0; i < stripped.size(); ++i) {
        const ushort u = stripped.at(i).unicode();
        if (u >= 0x2600 && u <= 0x27BF) {
            if (i + 1 < stripped.size() && isVariationSelector(stripped.at(i + 1).unicode()))
                ++i;
            continue;
        }
        if (isVariationSelector(u))
            continue;
        kept += stripped.at(i);
    }
    // Composing must come before the marks are dropped: "e" followed by U+0301 becomes the single
    // letter U+00E9 and survives, while the other order would leave a bare "e".
    kept = kept.normalized(QString::NormalizationForm_C);

    QString result;
    result.reserve(kept.size());
    for (const QChar c : qAsConst(kept)) {
        // A character outside the basic plane is stored as two surrogates, and both halves are
        // dropped here.
        if (c.isNonCharacter() || c.isSurrogate())
            continue;
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            continue;
        default:
            result += c;
        }
    }
    return result.trimmed();
}

} // namespace

QSize get_resolution()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

// "1920*1080" has no "x", so the first split yields one part and the second split gives 1920 x
// 1080. Empty parts are skipped, so "x1080" gets the fallback, but a part that is not a number
// becomes 0.
QSize resolution_to_size(const QString& text)
{
    const QSize fallback(1280, 720);
    QStringList parts = text.split(QLatin1Char('x'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        parts = text.split(QLatin1Char('*'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return fallback;
    return QSize(parts.at(0).toInt(), parts.at(1).toInt());
}

QSize GetPixelSize(QWidget* widget)
{
    if (!widget)
        return QSize();
    const qreal ratio = widget->devicePixelRatioF();
    return QSize(qRound(widget->width() * ratio), qRound(widget->height() * ratio));
}

// Content larger than the area gives negative positions, so it overhangs equally on both sides.
void GetCenterPosFromFixedScale(
    int width, int height, int areaWidth, int areaHeight, int& x, int& y, float scale)
{
    x = int((float(areaWidth) - float(width) * scale) * 0.5f);
    y = int((float(areaHeight) - float(height) * scale) * 0.5f);
}

void GetScaleAndCenterPos(
    int width, int height, int areaWidth, int areaHeight, int& x, int& y, float& scale)
{
    // An empty size cannot be scaled; dividing by it would give a NaN scale
    // and an undefined conversion to int.
    if (width <= 0 || height <= 0) {
        scale = 0.0f;
        x = areaWidth / 2;
        y = areaHeight / 2;
        return;
    }
    // For 1920 x 1080 in a 1000 x 1000 area the width limits: the scaled size is 1000 x 562, the
    // position 0, 219 and the scale about 0.52.
    const QSize scaled = QSize(width, height).scaled(areaWidth, areaHeight, Qt::KeepAspectRatio);
    x = (areaWidth - scaled.width()) / 2;
    y = (areaHeight - scaled.height()) / 2;
    scale = qMin(float(areaWidth) / float(width), float(areaHeight) / float(height));
}

int GetScreenIndexByRect(const QRect& rect)
{
    return reelkit::screenIndexForRect(screenRects(false), rect);
}

bool WindowPositionValid(const QRect& rect)
{
    return reelkit::rectMeetsAnyArea(screenRects(true), rect);
}

void ShowInDesktopCenter(QWidget* widget)
{
    if (!widget)
        return;
    const QRect desktop = QApplication::desktop()->geometry();
    const int x = desktop.width() / 2 - widget->width() / 2;
    // Holds back 45 design pixels of height. With a ratio of 1, a desktop 1080 high and a widget
    // 600 high, y is 517 - 300 = 217 instead of 240.
    const int y = int(desktop.height() - 45 * DPIRatio()) / 2 - widget->height() / 2;
    widget->move(x, y);
}

void DeleteLayout(QLayout* layout)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A nested layout is its own item: deleting it deletes the item.
        if (QLayout* nested = item->layout()) {
            DeleteLayout(nested);
            continue;
        }
        // The widget is reached through the item, so it goes first. Spacers have no widget, and
        // deleting null does nothing.
        delete item->widget();
        delete item;
    }
    delete layout;
}

void SetCheckBoxValue(QCheckBox* box, bool checked, bool emitSignal)
{
    if (!box)
        return;
    setBlocked(box, emitSignal, [&] { box->setChecked(checked); });
}

void SetComboxByData(QComboBox* box, const QVariant& data, int fallback, bool emitSignal)
{
    if (!box)
        return;
    // findData gives -1 when nothing matches; a fallback of -1 clears the selection.
    int index = box->findData(data, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = fallback;
    setBlocked(box, emitSignal, [&] { box->setCurrentIndex(index); });
}

bool LineEditCanceled(QEvent* event)
{
    if (!event || event->type() != QEvent::KeyPress)
        return false;
    return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

bool LineEditChanged(QEvent* event)
{
    if (!event)
        return false;
    if (event->type() == QEvent::FocusOut)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

QString safeElidedText(
    const QFontMetrics& metrics, const QString& text, Qt::TextElideMode mode, int width, int flags)
{
    if (text.isEmpty())
        return QString();
    // Without a usable width the text comes back as it was, uncleaned.
    if (width < 1)
        return text;
    const QString cleaned = cleanForDisplay(text);
    if (cleaned.isEmpty())
        return QStringLiteral("empty");
    try {
        return metrics.elidedText(cleaned, mode, width, flags);
    } catch (...) {
        // Cuts at the right whatever the mode. A width of 100 at an average of 7 has room for 14
        // characters: 11 of text and three dots. Room for fewer than four gives the fixed label.
        const int average = metrics.averageCharWidth();
        if (average < 1 || width / average < 4)
            return QStringLiteral("Invalid name");
        return cleaned.left(width / average - 3) + QStringLiteral("...");
    }
}
