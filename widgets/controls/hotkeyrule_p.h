#pragma once

#include <QKeySequence>
#include <Qt>

namespace reelkit {

// The combination a key press records in a hot-key editor: the key with the
// Shift, Control, Alt and Meta modifiers held (the keypad flag dropped), or
// an empty sequence for an auto-repeated press, a modifier key alone
// (Shift, Control, Meta, Alt, and Super and AltGr, as X11 names the Meta
// and the right Alt key) or an unknown key (Qt::Key_unknown, or 0).
QKeySequence hotKeyForPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

} // namespace reelkit
