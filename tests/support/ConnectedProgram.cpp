/*
 * Brings up a simulated drive and the program's global settings as a connected pair, and takes
 * them down again. Install must come first, because Connect finds the model databases through the
 * folder it sets. Connect stops at the first step that fails and names it, without undoing the
 * earlier ones.
 */
#include "support/ConnectedProgram.h"

#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "support/TestEnv.h"

namespace testsupport {

namespace {
bool Fail(QString* error, const char* step)
{
    // Callers may pass no error string.
    if (error)
        *error = QString::fromLatin1(step);
    return false;
}
} // namespace

bool ConnectedProgram::Install(const QString& scratchName, QString* error)
{
    install = testenv::ScratchDir(scratchName);
    if (!testenv::CopyTree(testenv::BinDir() + "/RoruZiza", install + "/RoruZiza"))
        return Fail(error, "copying the data folder");
    kovalin::SetExeDirectory(install);
    return true;
}

bool ConnectedProgram::Connect(const Options& options, QString* error)
{
    auto fail = [error](const char* step) { return Fail(error, step); };
    if (!drive.Start())
        return fail("starting the simulated drive");
    kovalin::CSysParam& settings = kovalin::GetSysParam();
    settings.InitDeviceFolders();
    // the word order first: the seeding puts 32-bit values in it
    drive.SetLowWordFirst(true);
    if (!options.model.isEmpty())
        drive.SeedFromModelDatabase((settings.m_strDatabaseDir + "/" + options.model + ".mdb").toStdString());
    // Written after the model's defaults, so these values win where both set the same register.
    drive.SeedStatusRegisters();
    drive.SetRegister(0x0100, 2003);
    // The port's path is taken from the drive after it has started.
    settings.m_strPortName = QString::fromStdString(drive.SlavePath());
    settings.m_nBaud = 57600;
    settings.m_strProtocol = "8-N-2";
    if (!options.model.isEmpty()) {
        settings.m_strDatabase = options.model + ".mdb";
        if (!settings.OpenParamDatabase())
            return fail("opening the model database");
        if (!settings.LoadParameters())
            return fail("loading the parameters");
        // Groups are loaded only on request, and only when a model is named.
        if (options.groups && !settings.LoadGroups())
            return fail("loading the parameter groups");
    }
    if (!settings.Connect())
        return fail("connecting");
    if (options.connected)
        settings.m_bConnected = TRUE;
    return true;
}

void ConnectedProgram::Stop()
{
    kovalin::CSysParam& settings = kovalin::GetSysParam();
    settings.m_bConnected = FALSE;
    // The link is closed while the drive still runs, so the port does not vanish under an open
    // link.
    kovalin::CloseLink(&settings.m_ModbusOper);
    drive.Stop();
    kovalin::SetExeDirectory(QString());
}

} // namespace testsupport
