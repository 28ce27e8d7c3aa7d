// The settings object: configuration files, data folders and the drive connection.
#include "params/kovalin/SysParam.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/IniHelpers.h"
#include "platform/Ini.h"
#include "platform/Log.h"
#include "platform/SerialPorts.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace kovalin {

namespace {

constexpr UINT kRegAccessCode = 0x0500;
constexpr UINT kRegSaveProgress = 0x2006;
constexpr UINT kRegRestart = 0x2004;
constexpr UINT kRegServoState = 0x2028;
constexpr UINT kRegPoleIdentified = 0x3044;
constexpr int kSaveTimeLimitMs = 10000;

std::mutex g_seamLock;
ProgressRunner g_progressRunner;
PoleIdentifyCommand g_poleIdentifyCommand;

// A colour given as decimal or as hexadecimal with 0x; the leading number counts, none gives 0.
DWORD ParseColour(const QString& text)
{
    const QByteArray t = text.trimmed().toLatin1();
    const char* s = t.constData();
    int base = 10;
    if (t.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s += 2;
        base = 16;
    }
    return static_cast<DWORD>(std::strtoul(s, nullptr, base));
}

// Headless stand-in for the progress dialog: the same poll, 100 ms apart.
ProgressResult PollWithoutWindow(const ProgressRequest& r)
{
    ProgressResult result;
    if (r.timeLimitMs <= 0)
        return result;
    for (int t = 0;; t += 100) {
        if (t > r.timeLimitMs || platform::CCancelScope::IsCancelled())
            return result;
        UINT value = 0;
        if (!GetSysParam().m_ModbusOper.ReadReg16(static_cast<UINT>(r.reg), &value, 10))
            return result;
        if (static_cast<int>(value) == r.doneValue) {
            result.button = IDOK;
            result.endCode = 1;
            return result;
        }
        if (static_cast<int>(value) == r.failValue) {
            result.endCode = -1;
            platform::MessageBox(nullptr, QStringLiteral("操作失败"), QString(), MB_OK);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

QString SaveTimedOutText()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED
               ? QStringLiteral("电机参数保存未完成（超时或通信失败），驱动器未重启。")
               : QStringLiteral("Saving the motor parameters did not finish (time-out or no answer); the "
                                "drive was not restarted.");
}

} // namespace

ProgressRunner SetProgressRunner(ProgressRunner runner)
{
    std::lock_guard<std::mutex> g(g_seamLock);
    std::swap(g_progressRunner, runner);
    return runner;
}

ProgressResult RunProgress(const ProgressRequest& request)
{
    ProgressRunner runner;
    {
        std::lock_guard<std::mutex> g(g_seamLock);
        runner = g_progressRunner;
    }
    return runner ? runner(request) : PollWithoutWindow(request);
}

PoleIdentifyCommand SetPoleIdentifyCommand(PoleIdentifyCommand command)
{
    std::lock_guard<std::mutex> g(g_seamLock);
    std::swap(g_poleIdentifyCommand, command);
    return command;
}

CSysParam::CSysParam() : m_pModbus(new CModbusRTU2)
{
    m_pModbus->SetSettings(this);
    m_ModbusOper.SetSettings(this);
    m_Catalogue.Load(GetExeDirectory() + QStringLiteral("RoruZiza/Devices.xml"));
    ReadSettingIni();
    ReadAccessIni();
}

CSysParam::~CSysParam()
{
    SaveConfig();
    m_Recordset.Close();
    m_Database.Close();
    if (m_pModbus)
        m_pModbus->ClosePort();
    delete m_pModbus;
    m_pModbus = nullptr;
}

CSysParam& GetSysParam()
{
    static CSysParam instance;
    // The link asks this object when the drive says pole identification may be due.
    static const bool prompting = [] {
        SetPoleIdentifyPrompt([] { return GetSysParam().PromptPoleIdentify(); });
        return true;
    }();
    (void)prompting;
    return instance;
}

QString CSysParam::DatabaseSection() const
{
    return DatabaseSectionFor(GetUILanguage());
}

void CSysParam::ReadConfig()
{
    const QString& ini = m_strConfigPath;
    const QString section = DatabaseSection();
    if (!section.isEmpty())
        m_strDatabase = GetIniString(ini, section, QStringLiteral("DSN"), QString());
    const QString port = QStringLiteral("SerialPort");
    m_nComPort = platform::GetPrivateProfileInt(port, QStringLiteral("ComNum"), 1, ini);
    const QString portName = GetIniString(ini, port, QStringLiteral("PortName"), QString());
    {
        std::lock_guard<std::mutex> g(m_textLock);
        m_strPortName = portName;
    }
    m_nBaud = platform::GetPrivateProfileInt(port, QStringLiteral("ComBaud"), 57600, ini);
    m_nSlaveAddr =
        static_cast<BYTE>(platform::GetPrivateProfileInt(port, QStringLiteral("ModAddr"), 1, ini) & 0xFF);
    m_strProtocol = GetIniString(ini, port, QStringLiteral("Protocol"), QStringLiteral("8-N-2"));
    const QString setting = QStringLiteral("Setting");
    m_bEnableReconnect = platform::GetPrivateProfileInt(setting, QStringLiteral("EnableReconnect"), 1, ini);
    m_bFactoryPermission =
        platform::GetPrivateProfileInt(setting, QStringLiteral("StartFactoryPermissions"), 0, ini);
    m_bShowOwner = platform::GetPrivateProfileInt(setting, QStringLiteral("ShowOwner"), 1, ini);
}

void CSysParam::ReadSettingIni()
{
    const QString ini = GetSettingIniPath();
    const QString s = QStringLiteral("Setting");
    CSoftSettings& t = m_Settings;
    t.m_strLanguage = GetIniString(ini, s, QStringLiteral("Language"), QString());
    t.m_bShowOwner = platform::GetPrivateProfileInt(s, QStringLiteral("ShowOwner"), 1, ini) == 1;
    t.m_strSoftwareDescription = GetIniString(ini, s, QStringLiteral("SoftwareDescription"), QString());
    t.m_nFontSize = platform::GetPrivateProfileInt(s, QStringLiteral("FontSize"), 200, ini);
    t.m_nFontColor = ParseColour(GetIniString(ini, s, QStringLiteral("FontColor"), QStringLiteral("0")));
    t.m_strVersion = GetIniString(ini, s, QStringLiteral("Version"), QString());
    t.m_nBgColor = ParseColour(GetIniString(ini, s, QStringLiteral("BgColor"), QStringLiteral("0")));
    t.m_strCopyright = GetIniString(ini, s, QStringLiteral("Copyright"), QString());
    t.m_bDKSpecial = platform::GetPrivateProfileInt(s, QStringLiteral("DKSpecial"), 0, ini) == 1;
    m_strLanguage = t.m_strLanguage;
}

QString CSysParam::GetAccessIniPath() const
{
    return GetExeDirectory() + QStringLiteral("RoruZiza/access.ini");
}

void CSysParam::ReadAccessIni()
{
    const QString ini = GetAccessIniPath();
    const QString s = QStringLiteral("Access");
    // The codes live only in the installation's file; without it there are none.
    m_Access.m_strDatabasePassword = GetIniString(ini, s, QStringLiteral("DatabasePassword"), QString());
    m_Access.m_strFactoryParamCode = GetIniString(ini, s, QStringLiteral("FactoryParamCode"), QString());
    m_Access.m_strFactoryPassword = GetIniString(ini, s, QStringLiteral("FactoryPassword"), QString());
    m_Access.m_strUserName = GetIniString(ini, s, QStringLiteral("UserName"), QString());
    m_Access.m_strUserPasswordHash = GetIniString(ini, s, QStringLiteral("UserPasswordHash"), QString());
    m_strUserName = m_Access.m_strUserName;
    m_strUserPassword = m_Access.m_strUserPasswordHash;
}

void CSysParam::InitDeviceFolders()
{
    const QString exe = GetExeDirectory();
    m_strDatabaseDir =
        exe + (m_Settings.m_strLanguage == QLatin1String("CHS") ? QStringLiteral("RoruZiza/Devices/")
                                                                : QStringLiteral("RoruZiza/Devices_En/"));
    m_strConfigPath = exe + QStringLiteral("RoruZiza/config.ini");
    ReadConfig();
}

BOOL CSysParam::Initialize()
{
    m_strConfigPath = GetExeDirectory() + QStringLiteral("RoruZiza/config.ini");
    ReadConfig();
    if (!OpenParamDatabase())
        return FALSE;
    Connect();
    if (!LoadParameters() || !LoadGroups())
        return FALSE;
    LoadScopeChannels();
    LoadModelIOConfig(GetExeDirectory(), m_pDeviceModel, m_arrDIs, m_arrDOs);
    return TRUE;
}

void CSysParam::SaveConfig()
{
    if (m_strConfigPath.isEmpty())
        return; // no configuration was read: nothing of ours to write back
    const QString& ini = m_strConfigPath;
    const QString port = QStringLiteral("SerialPort");
    platform::WritePrivateProfileString(port, QStringLiteral("ComNum"), QString::asprintf("%d", m_nComPort),
                                        ini);
    platform::WritePrivateProfileString(port, QStringLiteral("ComBaud"),
                                        QString::asprintf("%d", m_nBaud.load()), ini);
    platform::WritePrivateProfileString(port, QStringLiteral("ModAddr"),
                                        QString::asprintf("%d", m_nSlaveAddr.load()), ini);
    platform::WritePrivateProfileString(port, QStringLiteral("Protocol"), m_strProtocol, ini);
    platform::WritePrivateProfileString(port, QStringLiteral("PortName"), GetPortName(), ini);
    const QString section = DatabaseSection();
    if (!section.isEmpty())
        platform::WritePrivateProfileString(section, QStringLiteral("DSN"), m_strDatabase, ini);
}

BOOL CSysParam::IdentifyDrive(BYTE slave)
{
    platform::CSingleLock bus(m_ModbusOper.m_Lock);
    BYTE label[256];
    int length = 0;
    return m_pModbus->ReadDeviceLabel(&length, slave, label, static_cast<int>(sizeof label));
}

void CSysParam::AfterIdentified(bool identified)
{
    if (identified && m_bFactoryPermission.load()) {
        bool ok = false;
        const uint code = m_Access.m_strFactoryPassword.trimmed().toUInt(&ok);
        if (ok && code <= 0xFFFF)
            m_ModbusOper.WriteReg16(kRegAccessCode, code, 10);
        else
            platform::LogWarning(
                QStringLiteral("The factory access code in access.ini is not a 16-bit number; not sent."));
    }
}

BOOL CSysParam::Connect()
{
    // Line format "8-N-2": parity at the third character, stop bits at the fifth; a short text
    // gives the defaults for what it lacks.
    // One snapshot of the line settings: the user-interface thread may change them meanwhile.
    const QString protocol = m_strProtocol.Get();
    const QString configuredPort = GetPortName();
    const DWORD baud = static_cast<DWORD>(m_nBaud.load());
    const BYTE slave = m_nSlaveAddr.load();
    if (protocol.isEmpty() || !m_pModbus)
        return FALSE;
    // The status poll and the connect command may both get here: the whole sequence (is the
    // port open, open it, identify) runs under the bus lock, so one caller's open or close never
    // interleaves with another's. Lock order as everywhere: bus lock, then the port lock.
    platform::CSingleLock whole(m_ModbusOper.m_Lock);
    int parity = NOPARITY;
    if (protocol.size() > 2) {
        const QChar p = protocol.at(2);
        parity = p == QLatin1Char('E') ? EVENPARITY : p == QLatin1Char('O') ? ODDPARITY : NOPARITY;
    }
    int stopBits = TWOSTOPBITS;
    if (protocol.size() > 4 && protocol.at(4) == QLatin1Char('1'))
        stopBits = ONESTOPBIT;

    if (m_pModbus->IsPortOpen())
        return FALSE;

    if (!configuredPort.isEmpty() && m_pModbus->OpenPort(configuredPort, baud, parity, stopBits)) {
        // The configured port: a streaming drive would bury the reply, so stop the stream first.
        {
            platform::CSingleLock bus(m_ModbusOper.m_Lock);
            m_pModbus->StopContinuousUpload(slave);
        }
        const BOOL identified = IdentifyDrive(slave);
        AfterIdentified(identified);
        return identified;
    }

    // Another port: identify first with the read-only request; nothing is written to, and
    // nothing stored about, a port whose device does not answer.
    std::vector<std::string> extra;
    for (const std::string& name : platform::EnumerateSerialPorts(extra)) {
        if (platform::CCancelScope::IsCancelled())
            return FALSE; // the caller stops between ports
        const QString path = QString::fromStdString(name);
        if (path == configuredPort)
            continue;
        if (!m_pModbus->OpenPort(path, baud, parity, stopBits))
            continue;
        if (!IdentifyDrive(slave)) {
            m_pModbus->ClosePort();
            continue;
        }
        {
            std::lock_guard<std::mutex> g(m_textLock);
            m_strPortName = path;
        }
        {
            platform::CSingleLock bus(m_ModbusOper.m_Lock);
            m_pModbus->StopContinuousUpload(slave);
        }
        AfterIdentified(true);
        return TRUE;
    }
    return FALSE;
}

int CSysParam::GetServoState(int attempts)
{
    UINT value = 0;
    if (!m_ModbusOper.ReadReg16(kRegServoState, &value, attempts))
        return 0;
    switch ((value >> 12) & 3) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 4;
    }
}

BOOL CSysParam::NeedsPoleIdentify(const UINT* deviceType)
{
    if (!deviceType)
        return FALSE;
    const UINT hundreds = (*deviceType / 100) % 10;
    return hundreds == 1 || hundreds == 3 ? TRUE : FALSE;
}

int CSysParam::PromptPoleIdentify()
{
    UINT done = 1;
    if (!m_ModbusOper.ReadReg16(kRegPoleIdentified, &done, 10) || done != 0)
        return 0;
    if (platform::MessageBox(nullptr, QStringLiteral("未进行磁极辨识，是否进入磁极辨识界面"), QString(),
                             MB_YESNO | MB_ICONQUESTION) == IDYES) {
        PoleIdentifyCommand command;
        {
            std::lock_guard<std::mutex> g(g_seamLock);
            command = g_poleIdentifyCommand;
        }
        if (command)
            command();
    }
    return 1;
}

int CSysParam::SaveMotorParamsAndRestart()
{
    ProgressRequest request;
    request.caption = LoadResString(35322);
    request.reg = static_cast<int>(kRegSaveProgress);
    request.doneValue = 0;
    request.failValue = 3;
    request.timeLimitMs = kSaveTimeLimitMs;
    const ProgressResult result = RunProgress(request);
    if (result.button == IDOK) {
        if (platform::MessageBox(nullptr, LoadResString(35321), QString(), MB_YESNO | MB_ICONQUESTION) ==
            IDYES)
            m_ModbusOper.WriteReg16(kRegRestart, 1, 10);
    } else if (result.endCode == 0) {
        // The fail value has its own message; a time-out or a silent drive must not pass unseen.
        platform::MessageBox(nullptr, SaveTimedOutText(), QString(), MB_OK | MB_ICONWARNING);
    }
    return 1;
}

BOOL CSysParam::IsEtherCATDevice() const
{
    return m_pDeviceModel && m_pDeviceModel->m_nCommType == COMM_TYPE_ECAT ? TRUE : FALSE;
}

QString CSysParam::GetHelpPageUrl(const QString& page) const
{
    const QString help = GetExeDirectory() + QStringLiteral("Help/");
    const QString blank = QUrl::fromLocalFile(help + QStringLiteral("blank.html")).toString();
    // Page names come from the model database: no folders, no way out of the help folder.
    if (page.isEmpty() || page.contains(QLatin1Char('/')) || page.contains(QLatin1Char('\\')) ||
        page.contains(QLatin1String("..")))
        return blank;

    QString sub = QStringLiteral("ER/");
    if (const DeviceModel* model = m_pDeviceModel) {
        const bool linear = model->m_nDriveType == DRIVE_TYPE_DDL;
        switch (model->m_nCommType) {
        case COMM_TYPE_ECAT:
            sub = linear ? QStringLiteral("EL/") : QStringLiteral("ER/");
            break;
        case COMM_TYPE_PN:
            sub = linear ? QStringLiteral("PNL/") : QStringLiteral("PNR/");
            break;
        case COMM_TYPE_485:
        case COMM_TYPE_PULSE:
            sub = linear ? QStringLiteral("PL/") : QStringLiteral("PR/");
            break;
        case COMM_TYPE_CANOPEN:
            sub = QStringLiteral("COR/");
            break;
        default:
            break;
        }
        if (model->m_pSeries &&
            model->m_pSeries->m_strName.compare(QLatin1String("hx"), Qt::CaseInsensitive) == 0)
            sub = model->m_nCommType == COMM_TYPE_CANOPEN ? QStringLiteral("hx/COR/")
                                                          : QStringLiteral("hx/ER/");
    }
    for (const QString& candidate :
         {help + sub + page + QStringLiteral(".html"), help + page + QStringLiteral(".html")}) {
        if (QFileInfo(candidate).isFile())
            return QUrl::fromLocalFile(candidate).toString();
    }
    return blank;
}

} // namespace kovalin
