#pragma once

#include <QProcess>
#include <QString>

// A message bus daemon of the test's own (session configuration), so tests
// that talk D-Bus never reach the machine's session or system bus.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts dbus-daemon; false when it is missing or does not come up.
    bool start();
    // The bus address for DBUS_SESSION_BUS_ADDRESS or
    // DBUS_SYSTEM_BUS_ADDRESS.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
