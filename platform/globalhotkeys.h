#pragma once

#include <QKeySequence>

#include <functional>

class QObject;

namespace reelkit::platform {

// Global hot keys: a key chord that reaches the application whatever window
// has the focus (RegisterHotKey on Windows). On an X11 desktop (Qt's "xcb"
// platform) a passive grab of the chord on the root window; on every other
// platform (offscreen, wayland) a silent no-op that registers nothing.
// GUI thread only.

// Registers `sequence` for `owner`: `fire` is called in the GUI thread on
// every press of the chord while the registration lasts and `owner` lives.
// Returns the registration's id (> 0), or 0 when nothing was registered:
// another platform, a sequence that is not one chord of a key the backend
// knows, or a chord that another client holds. Several registrations of one
// chord share one grab.
int registerGlobalHotkey(const QKeySequence& sequence, QObject* owner, std::function<void()> fire);

// Ends a registration (0 and unknown ids do nothing); the last one of a
// chord releases its grab. Once the application object is gone the grab is
// left to the server, which drops a client's grabs when it disconnects.
void unregisterGlobalHotkey(int id);

} // namespace reelkit::platform
