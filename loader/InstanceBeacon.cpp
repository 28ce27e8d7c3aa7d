#include "loader/InstanceBeacon.h"

#include "platform/Log.h"

#include <QLocalServer>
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
    // What is left under the name belongs to a copy that is gone.
    QLocalServer::removeServer(name);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        platform::LogWarning(QStringLiteral("Cannot listen on %1: %2").arg(name, server->errorString()));
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("activate"))
                    emit activationRequested();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_server = server;
    return true;
}

} // namespace fenwright
