#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QVector>

#include <functional>
#include <map>
#include <utility>

class QCoreApplication;
struct xcb_connection_t;
struct _XCBKeySymbols;

namespace reelkit::platform {

// The X11 backend of the global hot keys (see globalhotkeys.h): one passive
// grab on the root window per (keycode, modifiers), taken with the checked
// request for the modifiers alone and with Lock, NumLock and both, so the
// chord fires whatever the lock keys say. X reports no error when one
// client grabs a key twice, so the table counts the registrations of each
// chord itself: the first grabs, the last releases. One native event filter
// turns a press of a grabbed chord into the registrations' calls and keeps
// the press from the application's windows.
class X11Hotkeys : public QAbstractNativeEventFilter
{
public:
    static X11Hotkeys& instance();

    int add(const QKeySequence& sequence, QObject* owner, std::function<void()> fire);
    void remove(int id);

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    X11Hotkeys() = default;
    ~X11Hotkeys() override;

    struct Registration
    {
        int id = 0;
        QPointer<QObject> owner;
        std::function<void()> fire;
    };
    struct Grab
    {
        // The modifier sets grabbed (the chord's own, with Lock, NumLock ...).
        QVector<quint16> variants;
        QList<Registration> registrations;
    };
    using Key = std::pair<quint8, quint16>; // keycode, modifiers

    // The connection's key symbols, made again for a new connection.
    bool attach();
    quint16 numLockMask();
    // Grabs every variant or none.
    bool grab(quint8 keycode, const QVector<quint16>& variants);
    void ungrab(quint8 keycode, const QVector<quint16>& variants);

    std::map<Key, Grab> m_grabs;
    xcb_connection_t* m_connection = nullptr;
    _XCBKeySymbols* m_symbols = nullptr;
    QPointer<QCoreApplication> m_filtering;
    // NumLock's modifier bit when the last grab was taken; a press is
    // matched with it and Lock masked out.
    quint16 m_numLock = 0;
    int m_nextId = 1;
};

} // namespace reelkit::platform
