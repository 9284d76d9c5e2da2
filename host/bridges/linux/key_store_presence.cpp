#include "host/bridges/key_store_presence.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

bool keyStoreMissing()
{
    // libsecret reports a missing Secret Service as any other failure: ask the bus.
    const QString secretService = QStringLiteral("org.freedesktop.secrets");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return true;
    if (bus.interface()->isServiceRegistered(secretService).value())
        return false;
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return !(activatable.isValid() && activatable.value().contains(secretService));
}
