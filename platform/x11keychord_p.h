#pragma once

#include <QKeySequence>
#include <QtGlobal>

#include <optional>

namespace reelkit::platform {

// One key chord as an X server grabs it: the key's symbol (the unshifted
// one: "a", not "A") and the core modifier mask.
struct X11KeyChord
{
    quint32 keysym = 0;
    quint16 modifiers = 0;

    bool operator==(const X11KeyChord& other) const
    {
        return keysym == other.keysym && modifiers == other.modifiers;
    }
};

// The core modifier bits of the X protocol.
constexpr quint16 kX11ShiftMask = 1 << 0;
constexpr quint16 kX11LockMask = 1 << 1;
constexpr quint16 kX11ControlMask = 1 << 2;
constexpr quint16 kX11Mod1Mask = 1 << 3; // Alt
constexpr quint16 kX11Mod4Mask = 1 << 6; // Super ("Meta" in Qt)

// The X11 chord of a sequence of exactly one chord: letters (as their
// lower-case symbols), digits, Latin-1 punctuation and letters, F1-F35, and
// the navigation and editing keys (arrows, Home, End, Page Up/Down, Insert,
// Delete, Escape, Tab, Backspace, Return, Enter); Shift, Ctrl, Alt and Meta
// become Shift, Control, Mod1 and Mod4. An empty sequence, one of several
// chords, a lone modifier, a keypad chord or any other key gives nothing.
std::optional<X11KeyChord> chordToX11(const QKeySequence& sequence);

} // namespace reelkit::platform
