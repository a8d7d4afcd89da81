/*
 * Sends the login manager a power-off request over a D-Bus connection of its own. requestPowerOff
 * opens a PrivateBus on the given address, makes one blocking call and reports whether a normal
 * reply came; the connection is dropped on return.
 */
#include "platform/powercontrol.h"

#include <QAtomicInt>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QtGlobal>

namespace reelkit::platform {

namespace {

const int powerOffTimeoutMs = 10000;

// Disconnects the private connection when the call is done.
class PrivateBus
{
public:
    explicit PrivateBus(const QString& address)
    {
        // Qt looks connections up by name, so the counter keeps two objects from sharing one and
        // disconnecting each other.
        static QAtomicInt counter;
        m_name = QStringLiteral("reelkit-power-%1").arg(counter.fetchAndAddRelaxed(1));
        m_connection = QDBusConnection::connectToBus(address, m_name);
    }
    ~PrivateBus() { QDBusConnection::disconnectFromBus(m_name); }
    // A copy would disconnect the same name a second time.
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QDBusConnection& connection() { return m_connection; }

private:
    QString m_name;
    QDBusConnection m_connection { QString() };
};

} // namespace

QString systemBusAddress()
{
    const QString fromEnvironment = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral("unix:path=/var/run/dbus/system_bus_socket");
}

bool requestPowerOff(const QString& busAddress)
{
    PrivateBus bus(busAddress);
    if (!bus.connection().isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PowerOff"));
    call << false;
    // The calling thread waits here for up to ten seconds; a timeout comes back as an error
    // message and so gives false.
    const QDBusMessage reply = bus.connection().call(call, QDBus::Block, powerOffTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace reelkit::platform
