#include "loader/InstanceBeacon.h"

#include "platform/ActivationServer.h"
#include "platform/Log.h"

#include <QLocalSocket>

namespace fenwright {

CInstanceBeacon::CInstanceBeacon(QObject* parent) : QObject(parent) {}

CInstanceBeacon::~CInstanceBeacon() = default;

bool CInstanceBeacon::Listen(const QString& name)
{
    if (m_server)
        return true;
    // Asked first: a listen with access options replaces a socket of the same name silently.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(500)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    auto* server = new platform::ActivationServer(this);
    if (!server->Listen(name)) {
        platform::LogWarning(QStringLiteral("Cannot listen on %1: %2").arg(name, server->ErrorString()));
        delete server;
        return false;
    }
    connect(server, &platform::ActivationServer::activationRequested, this,
            &CInstanceBeacon::activationRequested);
    m_server = server;
    return true;
}

} // namespace fenwright
