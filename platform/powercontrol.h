#pragma once

#include <QString>

namespace reelkit::platform {

// The system bus address: DBUS_SYSTEM_BUS_ADDRESS when set, else the
// well-known socket.
QString systemBusAddress();

// Asks the login manager on the bus at that address to power the machine off
// (org.freedesktop.login1.Manager.PowerOff, not interactive). It is a request:
// inhibitors and the session policy may refuse it, and running programs are
// not forced closed. False when the bus cannot be reached or the request is
// refused.
bool requestPowerOff(const QString& busAddress);

} // namespace reelkit::platform
