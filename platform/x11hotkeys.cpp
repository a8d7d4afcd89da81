/*
 * Registers global key chords with the X server and runs their callbacks when a matching key press
 * arrives. add() turns a sequence into a keysym, then a keycode, and grabs it only when the table
 * has no entry for that keycode and modifier pair. nativeEventFilter() rebuilds the same pair from
 * the event and looks it up, and remove() releases the grab with the last registration. attach()
 * has to succeed before a lookup or grab, because it sets the connection and the key symbols they
 * use.
 */
#include "platform/x11hotkeys.h"

#include "platform/x11keychord_p.h"

#include <QCoreApplication>
#include <QDebug>
#include <QX11Info>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace reelkit::platform {

namespace {

constexpr quint32 kNumLockKeysym = 0xff7f;
// The eight core modifier bits; the rest of a key event's state are pointer
// buttons and the keyboard group, which a grab does not look at.
constexpr quint16 kCoreModifiers = 0xff;

// The first keycode that carries the symbol, or 0.
xcb_keycode_t keycodeOf(xcb_key_symbols_t* symbols, quint32 keysym)
{
    // The array is the caller's to free and ends with XCB_NO_SYMBOL, so that value in first place
    // means an empty list.
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    if (!codes)
        return 0;
    const xcb_keycode_t first = codes[0];
    std::free(codes);
    return first == XCB_NO_SYMBOL ? 0 : first;
}

} // namespace

X11Hotkeys& X11Hotkeys::instance()
{
    static X11Hotkeys hotkeys;
    return hotkeys;
}

X11Hotkeys::~X11Hotkeys()
{
    // Only memory: the connection itself may be gone by now.
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
}

bool X11Hotkeys::attach()
{
    xcb_connection_t* connection = QX11Info::connection();
    if (!connection)
        return false;
    // Grabs belong to the connection that took them, so for a new one the table is emptied without
    // ungrabbing; ids handed out before then match nothing in remove().
    if (connection != m_connection) {
        if (m_symbols)
            xcb_key_symbols_free(m_symbols);
        m_connection = connection;
        m_symbols = xcb_key_symbols_alloc(connection);
        m_grabs.clear();
    }
    // The QPointer becomes null when the application object is destroyed, so a later application
    // gets the filter too, while the same one gets it once.
    if (m_filtering != QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = QCoreApplication::instance();
    }
    return m_symbols != nullptr;
}

// Finds the modifier row that lists the NumLock keycode. The reply is a flat array of eight rows,
// and row n stands for bit 1 << n: a match in row 4 gives 16. Without such a key or a reply the
// result is 0.
quint16 X11Hotkeys::numLockMask()
{
    const xcb_keycode_t numLock = keycodeOf(m_symbols, kNumLockKeysym);
    if (!numLock)
        return 0;
    xcb_get_modifier_mapping_reply_t* reply = xcb_get_modifier_mapping_reply(
        m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
    if (!reply)
        return 0;
    quint16 mask = 0;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8 && !mask; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (codes[modifier * perModifier + i] == numLock) {
                mask = quint16(1 << modifier);
                break;
            }
        }
    }
    std::free(reply);
    return mask;
}

bool X11Hotkeys::grab(quint8 keycode, const QVector<quint16>& variants)
{
    const xcb_window_t root = QX11Info::appRootWindow();
    QVector<quint16> taken;
    for (quint16 modifiers : variants) {
        // The checked form: an unchecked grab of a taken key would reach
        // Qt's own error handler, which logs it.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            m_connection, 1, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // The check waits for the server's answer, so `taken` holds just the variants granted
        // before this one and the rollback releases exactly those.
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            std::free(error);
            ungrab(keycode, taken);
            return false;
        }
        taken.append(modifiers);
    }
    return true;
}

void X11Hotkeys::ungrab(quint8 keycode, const QVector<quint16>& variants)
{
    if (variants.isEmpty())
        return;
    const xcb_window_t root = QX11Info::appRootWindow();
    for (quint16 modifiers : variants)
        xcb_ungrab_key(m_connection, keycode, root, modifiers);
    // The ungrab requests are only queued until a flush; without it the server could go on holding
    // the key.
    xcb_flush(m_connection);
}

// Returns the registration's id, counted from 1, or 0 when nothing was registered.
int X11Hotkeys::add(const QKeySequence& sequence, QObject* owner, std::function<void()> fire)
{
    const std::optional<X11KeyChord> chord = chordToX11(sequence);
    if (!chord) {
        qInfo().noquote() << "QHotkey: not a single chord of a known key, not registered:"
                          << sequence.toString();
        return 0;
    }
    if (!attach())
        return 0;
    const xcb_keycode_t keycode = keycodeOf(m_symbols, chord->keysym);
    if (!keycode) {
        qInfo().noquote() << "QHotkey: no key of this keyboard gives" << sequence.toString();
        return 0;
    }
    const Key key { keycode, chord->modifiers };
    auto found = m_grabs.find(key);
    if (found == m_grabs.end()) {
        const quint16 numLock = m_numLock = numLockMask();
        // For Ctrl (4) with NumLock on bit 16 the variants are 4, 6, 20 and 22. Without a NumLock
        // bit the second pair would only repeat the first.
        QVector<quint16> variants { chord->modifiers, quint16(chord->modifiers | kX11LockMask) };
        if (numLock && !(chord->modifiers & numLock)) {
            variants << quint16(chord->modifiers | numLock)
                     << quint16(chord->modifiers | numLock | kX11LockMask);
        }
        if (!grab(keycode, variants)) {
            qInfo().noquote() << "QHotkey: another program holds" << sequence.toString()
                              << "- not registered";
            return 0;
        }
        found = m_grabs.emplace(key, Grab { variants, {} }).first;
    }
    const int id = m_nextId++;
    found->second.registrations.append(Registration { id, owner, std::move(fire) });
    return id;
}

void X11Hotkeys::remove(int id)
{
    for (auto it = m_grabs.begin(); it != m_grabs.end(); ++it) {
        QList<Registration>& registrations = it->second.registrations;
        for (int i = 0; i < registrations.size(); ++i) {
            if (registrations.at(i).id != id)
                continue;
            registrations.removeAt(i);
            if (registrations.isEmpty()) {
                // Without the application object its connection is gone
                // or going; the server drops the grab with it.
                if (QCoreApplication::instance() && QX11Info::connection() == m_connection)
                    ungrab(it->first.first, it->second.variants);
                // Erasing invalidates the iterator and the list reference, so the search has to
                // return right after it.
                m_grabs.erase(it);
            }
            return;
        }
    }
}

bool X11Hotkeys::nativeEventFilter(const QByteArray& eventType, void* message, long* result)
{
    Q_UNUSED(result)
    if (m_grabs.empty() || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit of response_type marks an event sent by another client; it is masked off before
    // the type is compared.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Undoes the lock variants: Ctrl pressed with Lock and NumLock arrives as 22 and becomes 4,
    // the modifiers the table is keyed by.
    const quint16 modifiers = press->state & kCoreModifiers & ~(kX11LockMask | m_numLock);
    const auto found = m_grabs.find(Key { press->detail, modifiers });
    if (found == m_grabs.end())
        return false;
    // A copy of the guarded list: a call may delete its own hot key (or
    // another one of this chord), which edits the table.
    const QList<Registration> registrations = found->second.registrations;
    // The owner is tested just before each call, so an object deleted by an earlier callback in
    // this loop no longer gets its own.
    for (const Registration& registration : registrations) {
        if (registration.owner && registration.fire)
            registration.fire();
    }
    return true;
}

} // namespace reelkit::platform
