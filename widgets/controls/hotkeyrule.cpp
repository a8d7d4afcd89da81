#include "widgets/controls/hotkeyrule_p.h"

namespace reelkit {

QKeySequence hotKeyForPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    if (autoRepeat)
        return QKeySequence();
    switch (key) {
    case 0:
    case Qt::Key_unknown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    // The same keys as X11 reports them: the Meta (Windows) key as Super,
    // the right Alt as AltGr.
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_AltGr:
        return QKeySequence();
    default:
        break;
    }
    const Qt::KeyboardModifiers held = modifiers
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeySequence(key | int(held));
}

} // namespace reelkit
