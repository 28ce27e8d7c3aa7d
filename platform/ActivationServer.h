#pragma once
// A local socket under a program's name on which a later start (or another program) can ask the
// running copy to show its window by sending "activate".
#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

class ActivationServer : public QObject
{
    Q_OBJECT
public:
    explicit ActivationServer(QObject* parent = nullptr);
    ~ActivationServer() override;

    // Takes over `name` (a socket left under it belongs to a copy that is gone) for this user only.
    // False when the socket cannot be opened; ErrorString() says why.
    bool Listen(const QString& name);
    bool IsListening() const;
    QString ErrorString() const;

    // Asks the copy listening on `name` to show its window; false when none answers in time.
    static bool RequestActivation(const QString& name, int timeoutMs);

signals:
    void activationRequested();

private:
    QLocalServer* m_server;
};

} // namespace platform
