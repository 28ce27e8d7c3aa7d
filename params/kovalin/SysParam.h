#pragma once
// The one settings object of Kovalin: configuration files, data folders, the selected drive
// model, the parameter model, and the link to the drive. kovalin::GetSysParam() is the instance.
//
// Definitions are split: the parameter-model queries live in kv_parammodel, everything that
// touches files, the database or the link lives in kv_params.
#include "link/kovalin/LinkSettings.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/ADODataBase.h"
#include "params/kovalin/ADORecordset.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/DeviceErrorTable.h"
#include "params/kovalin/IOConfigParam.h"
#include "params/kovalin/ParamByCode.h"
#include "params/kovalin/ParamMap.h"
#include "platform/Sync.h"
#include "platform/WinTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

namespace kovalin {

class CModbusRTU2;

// One row of table GROUPS.
struct CGroupsVal
{
    QString m_strGroupNo; // upper case
    QString m_strGroupName;
    int m_nShowLevel = 0;
};

// One row of table OSCChanel.
struct COscChanel
{
    std::int32_t m_nAddress = 0;
    QString m_strName;
    int m_nSign = 0;
    int m_nPrecision = 0;
    double m_dMin = 0;
    double m_dMax = 0;
    QString m_strNote;
};

// setting.ini [Setting], in key order.
struct CSoftSettings
{
    QString m_strLanguage; // "CHS" selects Chinese
    BOOL m_bShowOwner = TRUE;
    QString m_strSoftwareDescription;
    int m_nFontSize = 200;
    DWORD m_nFontColor = 0; // COLORREF
    QString m_strVersion;
    DWORD m_nBgColor = 0; // COLORREF
    QString m_strCopyright;
    BOOL m_bDKSpecial = FALSE;
};

// Secrets of the installation (RoruZiza/access.ini). Never logged, never shown.
struct CAccessSettings
{
    QString m_strDatabasePassword;
    QString m_strFactoryParamCode; // guards factory parameters in the parameter view
    QString m_strFactoryPassword;  // 16-bit code written to register 0x0500
    QString m_strUserName;
    QString m_strUserPasswordHash;
};

class CSysParam : public CLinkSettings, public CCodeResolver
{
public:
    CSysParam();
    ~CSysParam() override;
    CSysParam(const CSysParam&) = delete;
    CSysParam& operator=(const CSysParam&) = delete;

    // ---- parameter model queries (kv_parammodel) ----
    // Copies the record of the code out; FALSE (record untouched) for an unknown code. Never inserts.
    BOOL GetParam(const QString& code, CDBPARAMETER& out) const;
    BOOL FindParamInArray(const QString& code, CDBPARAMETER& out) const;
    static BOOL AnyNeedsFactoryPassword(const QList<CDBPARAMETER>& records);
    void ResetParamFlags();
    QString GetParamRangeText(const QString& code) const;
    // TRUE inside [min, max] (or for an unknown code); else FALSE and "%s超出设定范围[%s, %s]".
    BOOL CheckParamRange(const QString& code, const double* value, QString& text) const;
    BOOL HasParamP2268() const;

    // ---- settings, database and connection (kv_params) ----
    void InitDeviceFolders();
    BOOL Initialize();
    void SaveConfig();
    BOOL Connect();
    int GetServoState(int attempts);
    static BOOL NeedsPoleIdentify(const UINT* deviceType);
    int PromptPoleIdentify();
    int SaveMotorParamsAndRestart();
    BOOL IsEtherCATDevice() const;
    QString GetHelpPageUrl(const QString& page) const;

    // On failure the previous connection is gone (see SwitchDatabase).
    BOOL OpenParamDatabase();
    BOOL UpgradeParameterTable();
    // Publishes the records whole: a failure leaves the previous ones.
    BOOL LoadParameters();
    BOOL LoadGroups();
    BOOL LoadCustomParams();
    BOOL LoadScopeChannels();
    // Position of the choice with that value in the parameter's select list, or -1.
    int FindSelectIndex(const QString& code, std::int64_t value) const;
    // Makes `fileName` of the database folder the model database: opens it and loads parameters,
    // groups, custom list and scope channels, all or nothing. On a failure the previous name and
    // records stay and the previous file is opened again (when that fails as well, the records
    // are empty, so by-code access sends nothing); `failure` gets the text of the failed step.
    BOOL SwitchDatabase(const QString& fileName, QString* failure = nullptr);
    // The full path of the model database (database folder + file name).
    QString GetDatabasePath() const;

    // Reads config.ini into the members (no file -> the defaults).
    void ReadConfig();
    void ReadSettingIni();
    void ReadAccessIni();
    QString GetAccessIniPath() const;

    // The status poll writes these while the user-interface thread reads them.
    QString GetCurrentFaultText() const;
    void SetCurrentFaultText(const QString& text);
    // Connect (which the status poll may run) stores the port it found; other threads read the
    // port name through this.
    QString GetPortName() const;

    // What the drive link reads of these settings, from any thread.
    BYTE LinkSlaveAddress() const override { return m_nSlaveAddr.load(); }
    // By-code access over the parameter map (GetParam) and the configured word order.
    BOOL ResolveCode(const QString& code, CDBPARAMETER& out) const override { return GetParam(code, out); }
    BOOL ResolveLowWordFirst() const override { return m_bLowWordFirst.load(); }
    CModbusRTU2* LinkMaster() const override { return m_pModbus; }
    BOOL LinkLinearMotor() const override { return m_bLinearMotor.load(); }

    // ---- members ----
    QString m_strDatabase; // config DSN
    std::atomic<BOOL> m_bLinearMotor{FALSE};
    std::atomic<BOOL> m_bDDRMotor{FALSE};
    DeviceModel* m_pDeviceModel = nullptr;
    CParamArray m_arrParams;
    CParamMap m_ParamMap;
    CGroupParamMap m_GroupParams; // GroupNO -> records, filled with the array
    CModbusRTU2* m_pModbus = nullptr;
    CModbusRTUOper m_ModbusOper; // the drive link (bus lock inside)
    int m_nComPort = 1;          // ComNum, kept for the Windows files
    QString m_strPortName;       // PortName: the device path
    // Workers read the line settings while the user-interface thread may assign them.
    std::atomic<BYTE> m_nSlaveAddr{1};
    platform::CGuarded<QString> m_strProtocol{QStringLiteral("8-N-2")};
    std::atomic<int> m_nBaud{57600};
    std::atomic<BOOL> m_bConnected{FALSE};
    QString m_strConfigPath;
    QString m_strDatabaseDir;
    std::atomic<BOOL> m_bLowWordFirst{TRUE};
    std::atomic<BOOL> m_bUserLogin{FALSE};
    QString m_strUserName;
    QString m_strUserPassword; // hash from access.ini
    std::atomic<BOOL> m_bEnableReconnect{TRUE};
    std::atomic<BOOL> m_bFactoryPermission{FALSE};
    BOOL m_bShowOwner = TRUE;
    CSoftSettings m_Settings;

    QList<CGroupsVal> m_arrGroups;
    QStringList m_arrCustoms;
    QList<COscChanel> m_arrOscChanels;

    QString m_strRecipeFolder;
    // The lists the transfer dialogs were last given; reading a recipe empties both.
    CParamArray m_arrUploadParams;
    CParamArray m_arrDownloadParams;
    QString m_strLanguage;
    std::atomic<BOOL> m_bCurrentLoopTuning{FALSE};
    std::atomic<BOOL> m_bDriveFactoryAccess{FALSE}; // the drive reports factory access unlocked
    std::atomic<int> m_nServoState{0};              // last GetServoState of the status poll

    CAccessSettings m_Access;

    CDeviceErrorTable m_DeviceErrors;
    CDeviceCatalog m_Catalogue;
    IOConfigArray m_arrDIs;
    IOConfigArray m_arrDOs;

    CADODataBase m_Database;
    CADORecordset m_Recordset;

private:
    mutable std::mutex m_textLock;
    QString m_strCurrentFault;
    BOOL IdentifyDrive(BYTE slave);
    void AfterIdentified(bool identified);
    QString DatabaseSection() const;
    BOOL OpenDatabaseFile(const QString& path, bool reportFailure);

    QString m_strOpenedDatabase; // the file the connection was opened on
    QString m_strParamSource;    // the file the parameter map was loaded from
};

// The process-wide settings object.
CSysParam& GetSysParam();

// What SaveMotorParamsAndRestart waits for: the progress dialog polls `reg` until it reads
// `doneValue` or `failValue` or `timeLimitMs` runs out.
struct ProgressRequest
{
    QString caption;
    int reg = 0;
    int doneValue = -1;
    int failValue = -1;
    int timeLimitMs = 0;
};
struct ProgressResult
{
    int button = IDCANCEL; // IDOK when the drive reported done
    int endCode = 0;       // last report: 1 done, 0 time-out or read failure, -1 fail value
};
// The user interface installs the progress dialog; without one the register is polled here,
// without a window.
using ProgressRunner = std::function<ProgressResult(const ProgressRequest&)>;
ProgressRunner SetProgressRunner(ProgressRunner runner);
ProgressResult RunProgress(const ProgressRequest& request);

// The main frame's pole-identification command, run when the user agrees to identify the poles.
using PoleIdentifyCommand = std::function<void()>;
PoleIdentifyCommand SetPoleIdentifyCommand(PoleIdentifyCommand command);

// Position of the choice with that value in the select list of the code (parameter map of the
// settings object), or -1.
int FindSelectIndex(const QString& code, std::int64_t value);

} // namespace kovalin
