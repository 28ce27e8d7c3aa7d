// Tessvane: the EtherCAT edition's parameter management program.
#include "identify/tessvane/IdentifyRegistration.h"
#include "link/ethercat/Adapters.h"
#include "link/ethercat/Master.h"
#include "link/ethercat/Transport.h"
#include "motion/tessvane/MotionRegistration.h"
#include "scope/tessvane/ScopeRegistration.h"
#include "setup/tessvane/MotorSetupWindows.h"
#include "shell/tessvane/DravelinApp.h"
#include "shell/tessvane/ShellRegistration.h"
#include "tuning/tessvane/TuningRegistration.h"

#include <QStringList>

namespace {

// --ecat-socket PATH: a simulated line served on a Unix socket (ecatsim --socket) is the one adapter
// listed, for trying the program where no network namespace can be made (the machine's own network
// cards are not probed then).
void UseSocketLine(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--ecat-socket"));
    if (at < 0 || at + 1 >= arguments.size())
        return;
    const std::string path = arguments[at + 1].toStdString();
    ecat::SetHostAdaptersListed(false);
    ecat::SetSimulatedAdapters({{"ecatsim", "ecatsim (" + path + ")"}});
    ecat::SetTransportFactory(
        [path](const std::string& name, std::string* reason) -> std::unique_ptr<ecat::CTransport> {
            if (name != "ecatsim")
                return nullptr;
            return ecat::ConnectSocket(path, reason);
        });
}

// The areas above the shell register their windows with the frame here.
tessvane::CMainFrameRegistry RegisterAreaWindows()
{
    tessvane::CMainFrameRegistry windows;
    tessvane::RegisterShellWindows(windows);
    tessvane::RegisterMotionWindows(windows);
    tessvane::RegisterTuningWindows(windows);
    tessvane::RegisterScopeWindows(windows);
    tessvane::RegisterIdentifyWindows(windows);
    tessvane::RegisterMotorWindows(windows);
    return windows;
}

} // namespace

int main(int argc, char** argv)
{
    tessvane::CDravelinApp app(argc, argv);
    UseSocketLine(app.arguments());
    app.SetWindows(RegisterAreaWindows());
    if (!app.InitInstance())
        return 0;
    const int code = app.exec();
    return app.ExitInstance(code);
}
