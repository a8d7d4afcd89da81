#pragma once

#include "reelkit_export.h"

#include <QFontMetrics>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QEvent;
class QLayout;
class QWidget;

// Screens and geometry.

// The primary screen's size (empty without a screen).
REELKIT_EXPORT QSize get_resolution();
// "WxH" or "W*H" as a size; 1280 x 720 when the text is not two parts.
REELKIT_EXPORT QSize resolution_to_size(const QString& text);
// The widget's size in device pixels (empty for null).
REELKIT_EXPORT QSize GetPixelSize(QWidget* widget);
// x and y that centre width x height, scaled by scale, in the area.
REELKIT_EXPORT void GetCenterPosFromFixedScale(
    int width, int height, int areaWidth, int areaHeight, int& x, int& y, float scale);
// Fits width x height into the area keeping its aspect ratio: the scale and
// the position that centres the scaled size. An empty size (width or height
// 0 or less) gives scale 0 and the centre of the area.
REELKIT_EXPORT void GetScaleAndCenterPos(
    int width, int height, int areaWidth, int areaHeight, int& x, int& y, float& scale);
// The index of the screen that holds the rectangle, else of the one with the
// largest part of it, else 0.
REELKIT_EXPORT int GetScreenIndexByRect(const QRect& rect);
// Whether the rectangle meets the available area of some screen.
REELKIT_EXPORT bool WindowPositionValid(const QRect& rect);
// Moves the widget to the middle of the desktop, a little above centre.
REELKIT_EXPORT void ShowInDesktopCenter(QWidget* widget);
// Deletes the layout with every item, nested layout and widget in it.
REELKIT_EXPORT void DeleteLayout(QLayout* layout);

// Controls set without signals unless emitSignal is true; their signals are
// unblocked afterwards in every case.
REELKIT_EXPORT void SetCheckBoxValue(QCheckBox* box, bool checked, bool emitSignal);
// Makes current the item whose Qt::UserRole data equals data, else fallback.
REELKIT_EXPORT void SetComboxByData(
    QComboBox* box, const QVariant& data, int fallback, bool emitSignal);

// Key tests for editors: Escape pressed ...
REELKIT_EXPORT bool LineEditCanceled(QEvent* event);
// ... or the edit left (focus out, Tab, Backtab, Return, Enter).
REELKIT_EXPORT bool LineEditChanged(QEvent* event);

// Elides a text after removing what fonts commonly fail on: emoji and
// dingbats with their variation selectors, characters outside the basic
// plane, controls, combining marks (after NFC), NUL and U+FFFD. A text
// that cleans to nothing reads "empty".
REELKIT_EXPORT QString safeElidedText(const QFontMetrics& metrics, const QString& text,
    Qt::TextElideMode mode, int width, int flags = 0);
