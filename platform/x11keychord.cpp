#include "platform/x11keychord_p.h"

namespace reelkit::platform {

namespace {

// Key symbols of the X protocol for the keys Qt numbers on its own.
struct SpecialKey
{
    int qtKey;
    quint32 keysym;
};

const SpecialKey kSpecialKeys[] = {
    { Qt::Key_Escape, 0xff1b },
    { Qt::Key_Tab, 0xff09 },
    { Qt::Key_Backspace, 0xff08 },
    { Qt::Key_Return, 0xff0d },
    { Qt::Key_Enter, 0xff8d },
    { Qt::Key_Insert, 0xff63 },
    { Qt::Key_Delete, 0xffff },
    { Qt::Key_Home, 0xff50 },
    { Qt::Key_Left, 0xff51 },
    { Qt::Key_Up, 0xff52 },
    { Qt::Key_Right, 0xff53 },
    { Qt::Key_Down, 0xff54 },
    { Qt::Key_PageUp, 0xff55 },
    { Qt::Key_PageDown, 0xff56 },
    { Qt::Key_End, 0xff57 },
};

constexpr quint32 kX11F1 = 0xffbe;

std::optional<quint32> keysymOf(int key)
{
    // Latin-1: Qt's key codes are the characters' code points, as are the
    // X key symbols, except that a letter's symbol is its lower-case form.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32(key - Qt::Key_A + 'a');
    if (key >= 0x20 && key <= 0x7e)
        return quint32(key);
    if (key >= 0xc0 && key <= 0xde && key != 0xd7) // Agrave .. Thorn, not multiply
        return quint32(key + 0x20);
    if (key >= 0xa0 && key <= 0xff)
        return quint32(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return quint32(kX11F1 + (key - Qt::Key_F1));
    for (const SpecialKey& special : kSpecialKeys) {
        if (special.qtKey == key)
            return special.keysym;
    }
    return std::nullopt;
}

} // namespace

std::optional<X11KeyChord> chordToX11(const QKeySequence& sequence)
{
    if (sequence.count() != 1)
        return std::nullopt;
    const int combined = sequence[0];
    const int modifiers = combined & int(Qt::KeyboardModifierMask);
    const int key = combined & ~int(Qt::KeyboardModifierMask);
    if (modifiers & Qt::KeypadModifier)
        return std::nullopt;
    const std::optional<quint32> keysym = keysymOf(key);
    if (!keysym)
        return std::nullopt;
    X11KeyChord chord;
    chord.keysym = *keysym;
    if (modifiers & Qt::ShiftModifier)
        chord.modifiers |= kX11ShiftMask;
    if (modifiers & Qt::ControlModifier)
        chord.modifiers |= kX11ControlMask;
    if (modifiers & Qt::AltModifier)
        chord.modifiers |= kX11Mod1Mask;
    if (modifiers & Qt::MetaModifier)
        chord.modifiers |= kX11Mod4Mask;
    return chord;
}

} // namespace reelkit::platform
