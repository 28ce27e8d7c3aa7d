#pragma once
// Tessvane's settings object: owns the slave parameter model and the drive link, remembers the
// selected slave and a few values of it, and keeps "RoruZiza/config.ini". It is what the link
// consults for flags and for each slave's own parameter definitions.
#include "link/tessvane/InterfaceModbusRtu.h"
#include "link/tessvane/LinkSettings.h"
#include "params/tessvane/DeviceErrorTable.h"
#include "params/tessvane/ProjectModule.h"

#include <QString>

#include <atomic>
#include <functional>
#include <list>

namespace tessvane {

// The program's language id choosing the database key: 2052, 1028 or 1033 (2052 until set).
void SetLanguageId(int id);
int GetLanguageId();

class CSysParam : public CLinkSettings
{
public:
    CSysParam();
    ~CSysParam() override;
    CSysParam(const CSysParam&) = delete;
    CSysParam& operator=(const CSysParam&) = delete;

    // Reads config.ini and access.ini under `exeDir` (the program folder, with a trailing '/') and
    // installs this object as the link's settings.
    void Load(const QString& exeDir);
    // The same under the program folder (GetExeDirectory).
    void Load();
    void SaveConfig();
    // Register 0x0A05 (1 attempt) gives the word order, 0x0100 (3 attempts) the device type and the
    // online flag. `quit` is asked before every attempt: a stop waits for one transfer.
    BOOL ReadDeviceInfo(const std::function<bool()>& quit = {});
    BOOL IsEtherCATSeries() const { return m_nDriveSeries >= 1 && m_nDriveSeries <= 3; }
    QString GetParamRangeText(const QString& code) const;
    BOOL CheckParamRange(const QString& code, const double* value, QString* message) const;
    // Replaces the link (owned); the old one is deleted, which closes the master.
    void SetLink(CInterfaceModbusRtu* link);

    // CLinkSettings
    BYTE LinkSlaveAddress() const override { return m_nSlaveAddr; }
    BOOL LinkLowWordFirst() const override { return m_bLowWordFirst; }
    BOOL LinkLinearMotor() const override { return m_bLinearMotor; }
    BOOL LinkDDRMotor() const override { return m_bDDRMotor; }
    const CLinkParamDef* LinkFindParam(BYTE slave, const QString& code) const override;
    CLinkValueRecord* LinkFindRecord(BYTE slave, const QString& code) const override;
    void LinkOpenPoleIdentify() override;

    CGlobalModuleAgent* m_pGlobalModuleAgent = nullptr;
    CProjectModuleAgent* m_pProjectModuleAgent = nullptr;
    CProjectModule* m_pCurModule = nullptr;
    QString m_strDatabase;
    std::atomic<int> m_bLinearMotor{0};
    std::atomic<int> m_bDDRMotor{0};
    // [Setting] DriveSeries of config.ini; 1 to 3 are the EtherCAT drive series.
    int m_nDriveSeries = 1;
    CInterfaceModbusRtu* m_pLink = nullptr;
    int m_nComPort = 1;
    std::atomic<BYTE> m_nSlaveAddr{1};
    QString m_strProtocol = QStringLiteral("8-N-2");
    int m_nBaud = 57600;
    std::atomic<int> m_bDeviceInfoValid{0};
    QString m_strConfigPath;
    QString m_strDatabaseDir;
    QString m_strRecipeDir;
    std::atomic<int> m_nDeviceType{0};
    std::atomic<int> m_bLowWordFirst{0};
    int m_bEnableReconnect = 1;
    // The fault dictionary; the application loads it at start-up.
    CDeviceErrorTable m_DeviceErrors;
    QString m_strCurFault;
    std::atomic<int> m_nServoState{0};
    // Set while the position jog or the tuning limits page holds the servo enabled.
    std::atomic<int> m_bJogServoOn{0};
    std::atomic<int> m_bFactoryAccess{0};
    // The main frame's pole-identification command (unset: nothing opens).
    std::function<void()> m_onPoleIdentify;

    // Writes the configured factory access code to register 0x0500 of the selected slave (10
    // attempts); FALSE, writing nothing, when the code is missing or not a 16-bit decimal number.
    BOOL WriteFactoryAccessCode();
    // The same to the slave at `slave`.
    BOOL WriteFactoryAccessCode(BYTE slave);
    QString DatabasePassword() const { return m_strDatabasePassword; }
    // The configured factory access code (for MotionEnv::accessCode); never logged or shown.
    QString FactoryAccessCode() const { return m_strFactoryPassword; }
    // The code of the parameter view's factory level; never logged or shown.
    QString FactoryParamCode() const { return m_strFactoryParamCode; }

private:
    CProjectModule* ModuleOf(BYTE slave) const;
    QString m_strFactoryPassword; // RoruZiza/access.ini; never logged or shown
    QString m_strDatabasePassword;
    QString m_strFactoryParamCode;
};

// Up to `attempts` reads of one attempt each, until one succeeds or `quit` says so: the requests
// of one call with that many attempts, but a stop between them.
BOOL ReadReg16Attempts(CInterfaceModbusRtu* link, BYTE slave, UINT reg, UINT* value, int attempts,
                       const std::function<bool()>& quit);

// The settings of the program (one instance).
CSysParam& GetSysParam();

// Register 0x2028 bits 12-13 of the selected slave: 1, 2, 3, or 4 for 0; 0 when the read fails.
int GetServoState(int retries);
BOOL IsEmergencyStopActive(int retries);
BOOL IsDeviceSeries1();
// The pole-identification prompt of the link (slot 15); FALSE without a link.
BOOL CheckPoleIdentify();
BOOL WriteFactoryAccessCode();
BOOL HasFactoryPasswordParam(const std::list<CProjectVariable*>& variables);
// Writes 1 to register 0x2004 (the drive's software reset) of every slave with a project module,
// in module order, 10 attempts each; failures are not reported.
void SoftResetAllSlaves(CSysParam& settings);
// The text before the last '.'; empty when there is none.
QString StripFileExtension(const QString& name);
// The folder of the running program with a trailing '/'.
QString GetExeDirectory();
// Tests and tools that run from elsewhere point the program folder at an installation; empty
// returns to the running program's own folder.
void SetExeDirectory(const QString& folder);

} // namespace tessvane
