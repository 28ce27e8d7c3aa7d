/*
 * Lets one process ask another, over a named local socket, to come forward. Listen opens the name,
 * and each connection that sends the word raises activationRequested through the event loop of the
 * listening side; RequestActivation is the blocking counterpart and needs no event loop.
 */
#include "platform/ActivationServer.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace platform {

ActivationServer::ActivationServer(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    // The access option is applied when listening starts, so it has to be set before Listen.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, hence the loop.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("activate"))
                    emit activationRequested();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

ActivationServer::~ActivationServer() = default;

bool ActivationServer::Listen(const QString& name)
{
    // On Unix a crashed process leaves its socket file behind, and listen would fail on it.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

bool ActivationServer::IsListening() const
{
    return m_server->isListening();
}

QString ActivationServer::ErrorString() const
{
    return m_server->errorString();
}

bool ActivationServer::RequestActivation(const QString& name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    // The timeout applies to connecting and writing separately. True means that a connection was
    // made, not that a window appeared.
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write("activate\n");
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

} // namespace platform
