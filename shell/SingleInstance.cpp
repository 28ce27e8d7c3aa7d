#include "shell/SingleInstance.h"

#include "platform/ActivationServer.h"
#include "platform/Log.h"

#include <QDir>
#include <QStandardPaths>

namespace shell {

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Acquire()
{
    if (m_server)
        return true;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(folder + u'/' + m_name + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // only a lock whose process is gone is stale
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        platform::ActivationServer::RequestActivation(m_name, 1000);
        return false;
    }
    // We own the name now; a socket left by a copy that crashed is stale.
    auto* server = new platform::ActivationServer(this);
    if (!server->Listen(m_name))
        platform::LogWarning(
            QStringLiteral("single instance: cannot listen on %1: %2").arg(m_name, server->ErrorString()));
    connect(server, &platform::ActivationServer::activationRequested, this,
            &SingleInstance::activationRequested);
    m_server = server;
    return true;
}

} // namespace shell
