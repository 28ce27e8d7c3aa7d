#pragma once
// A local socket under the program's name, so that a running Fenwright can be found and brought to
// the front (Kovalin's firmware-loader command asks before it starts another copy).
#include <QObject>
#include <QString>

namespace platform {
class ActivationServer;
}

namespace fenwright {

class CInstanceBeacon : public QObject
{
    Q_OBJECT
public:
    explicit CInstanceBeacon(QObject* parent = nullptr);
    ~CInstanceBeacon() override;

    // False when another running copy already answers under `name` (the first copy keeps it).
    bool Listen(const QString& name = QStringLiteral("Fenwright"));
    bool IsListening() const { return m_server != nullptr; }

signals:
    // Someone asked this copy to show its window.
    void activationRequested();

private:
    platform::ActivationServer* m_server = nullptr;
};

} // namespace fenwright
