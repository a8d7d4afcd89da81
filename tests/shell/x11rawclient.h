#pragma once

// A client of the test's own on its X display, beside the application's:
// its checked grab of a chord fails while another client (the application)
// holds the chord. Header-only; a suite that includes it links xcb and
// xcb-keysyms (PkgConfig::XCB).

#include <QtGlobal>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

constexpr quint32 kKeysymNumLock = 0xff7f;

class RawClient
{
public:
    RawClient()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_symbols = xcb_key_symbols_alloc(m_connection);
    }
    ~RawClient()
    {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    bool connected() const { return !xcb_connection_has_error(m_connection); }

    xcb_keycode_t keycode(quint32 keysym) const
    {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        const xcb_keycode_t first = codes ? codes[0] : 0;
        std::free(codes);
        return first;
    }

    bool grab(quint32 keysym, quint16 modifiers)
    {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, m_root, modifiers,
            keycode(keysym), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return !error;
    }

    void ungrab(quint32 keysym, quint16 modifiers)
    {
        xcb_ungrab_key(m_connection, keycode(keysym), m_root, modifiers);
        xcb_flush(m_connection);
    }

    // Whether the chord is free: a grab of our own succeeds (and is let go).
    bool canGrab(quint32 keysym, quint16 modifiers)
    {
        if (!grab(keysym, modifiers))
            return false;
        ungrab(keysym, modifiers);
        return true;
    }

    // The keyboard's modifier and lock state as the server keeps it.
    quint16 modifierState()
    {
        xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(
            m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
        const quint16 mask = reply ? reply->mask : 0;
        std::free(reply);
        return mask;
    }

    // NumLock's modifier bit.
    quint16 numLockMask()
    {
        const xcb_keycode_t numLock = keycode(kKeysymNumLock);
        xcb_get_modifier_mapping_reply_t* reply = xcb_get_modifier_mapping_reply(
            m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
        quint16 mask = 0;
        if (reply) {
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
            for (int i = 0; i < 8 * reply->keycodes_per_modifier; ++i) {
                if (codes[i] == numLock) {
                    mask = quint16(1 << (i / reply->keycodes_per_modifier));
                    break;
                }
            }
        }
        std::free(reply);
        return mask;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t* m_symbols = nullptr;
};
