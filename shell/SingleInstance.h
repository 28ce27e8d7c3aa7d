#pragma once
// One running copy of the program per user: a lock file names the owner, and the owner listens on
// a local socket of the same name so that a second start can ask it to show its window.
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace platform {
class ActivationServer;
}

namespace shell {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy runs (this one now owns the name). Otherwise asks the running copy to
    // show its window, whether or not it answers, and returns false.
    bool Acquire();
    bool IsOwner() const { return m_server != nullptr; }

signals:
    // A later start asked this copy to show itself.
    void activationRequested();

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    platform::ActivationServer* m_server = nullptr;
};

} // namespace shell
