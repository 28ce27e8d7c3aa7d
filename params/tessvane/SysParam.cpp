/*
 * Loads and saves the program's settings and answers the link's questions about slaves from the
 * parameter model. Load fills the fields from two ini files and installs the object as the link's
 * settings; after that the link calls back through the Link… methods, which find a slave's module
 * by its address. The servo and device queries further down work on the single instance from
 * GetSysParam, so they act on its current link and selected slave.
 */
#include "params/tessvane/SysParam.h"

#include "params/kovalin/IniHelpers.h"
#include "params/tessvane/IniFunctions.h"
#include "platform/Ini.h"

namespace tessvane {

namespace {
std::atomic<int> g_languageId{2052};

// The [section] of the database key for the language; empty for other languages.
QString DatabaseSection()
{
    return kovalin::DatabaseSectionFor(GetLanguageId());
}
} // namespace

// Takes effect at the next Load or SaveConfig, which pick the database section by the id of that
// moment; m_strDatabase is not read again by itself.
void SetLanguageId(int id)
{
    g_languageId = id;
}
int GetLanguageId()
{
    return g_languageId;
}

CSysParam::CSysParam()
    : m_pGlobalModuleAgent(new CGlobalModuleAgent), m_pProjectModuleAgent(new CProjectModuleAgent)
{
}

CSysParam::~CSysParam()
{
    // Another object may have been installed since, so only this object's own registration is
    // withdrawn. The config path stays empty until Load has run, which keeps an unloaded object
    // from writing its defaults to the file.
    if (GetLinkSettings() == this)
        SetLinkSettings(nullptr);
    if (!m_strConfigPath.isEmpty())
        SaveConfig();
    // The link goes before the agents, because LinkFindParam and LinkFindRecord hand it pointers
    // into their models.
    delete m_pLink;
    delete m_pGlobalModuleAgent;
    delete m_pProjectModuleAgent;
}

void CSysParam::SetLink(CInterfaceModbusRtu* link)
{
    // Setting the current link again must not delete it. Null is accepted and leaves the settings
    // without a link.
    if (link == m_pLink)
        return;
    delete m_pLink;
    m_pLink = link;
}

void CSysParam::Load(const QString& exeDir)
{
    m_strDatabaseDir = exeDir + QStringLiteral("RoruZiza/Devices/");
    m_strConfigPath = exeDir + QStringLiteral("RoruZiza/config.ini");
    const QString& ini = m_strConfigPath;
    const QString section = DatabaseSection();
    if (!section.isEmpty())
        m_strDatabase = ReadIniString(ini, section, QStringLiteral("DSN"), QString());
    const QString sp = QStringLiteral("SerialPort");
    m_nComPort = platform::GetPrivateProfileInt(sp, QStringLiteral("ComNum"), 1, ini);
    m_nBaud = platform::GetPrivateProfileInt(sp, QStringLiteral("ComBaud"), 57600, ini);
    m_nSlaveAddr = BYTE(platform::GetPrivateProfileInt(sp, QStringLiteral("ModAddr"), 1, ini));
    m_strProtocol = ReadIniString(ini, sp, QStringLiteral("Protocol"), QStringLiteral("8-N-2"));
    const QString access = exeDir + QStringLiteral("RoruZiza/access.ini");
    m_strFactoryPassword =
        ReadIniString(access, QStringLiteral("Access"), QStringLiteral("FactoryPassword"), QString());
    m_strDatabasePassword =
        ReadIniString(access, QStringLiteral("Access"), QStringLiteral("DatabasePassword"), QString());
    m_strFactoryParamCode =
        ReadIniString(access, QStringLiteral("Access"), QStringLiteral("FactoryParamCode"), QString());
    m_bEnableReconnect =
        platform::GetPrivateProfileInt(QStringLiteral("Setting"), QStringLiteral("EnableReconnect"), 1, ini);
    // Nothing on the link tells the series; this edition serves EtherCAT drives unless set.
    m_nDriveSeries =
        platform::GetPrivateProfileInt(QStringLiteral("Setting"), QStringLiteral("DriveSeries"), 1, ini);
    // From here on the link takes its flags and each slave's definitions from these settings.
    SetLinkSettings(this);
}

void CSysParam::Load()
{
    Load(GetExeDirectory());
}

// Writes back the port settings and the database key only; DriveSeries, EnableReconnect and the
// access.ini values are read but not saved.
void CSysParam::SaveConfig()
{
    const QString& ini = m_strConfigPath;
    const QString sp = QStringLiteral("SerialPort");
    platform::WritePrivateProfileString(sp, QStringLiteral("ComNum"), QString::number(m_nComPort), ini);
    platform::WritePrivateProfileString(sp, QStringLiteral("ComBaud"), QString::number(m_nBaud), ini);
    platform::WritePrivateProfileString(sp, QStringLiteral("ModAddr"), QString::number(int(m_nSlaveAddr)),
                                        ini);
    platform::WritePrivateProfileString(sp, QStringLiteral("Protocol"), m_strProtocol, ini);
    const QString section = DatabaseSection();
    if (!section.isEmpty())
        platform::WritePrivateProfileString(section, QStringLiteral("DSN"), m_strDatabase, ini);
}

BOOL ReadReg16Attempts(CInterfaceModbusRtu* link, BYTE slave, UINT reg, UINT* value, int attempts,
                       const std::function<bool()>& quit)
{
    // The loop condition catches a null link. The quit question comes before the first attempt
    // too, so a stop already requested sends nothing.
    for (int i = 0; link && i < attempts; ++i) {
        if (quit && quit())
            return FALSE;
        if (link->ReadReg16(slave, reg, value, 1))
            return TRUE;
    }
    return FALSE;
}

BOOL CSysParam::ReadDeviceInfo(const std::function<bool()>& quit)
{
    if (!m_pLink)
        return m_bDeviceInfoValid = 0;
    UINT v = 0;
    // One copy of the atomic address keeps both reads on the same slave if the selection changes
    // in between.
    const BYTE slave = m_nSlaveAddr;
    // A failure here keeps the previous word order and does not mark the slave offline; the device
    // type read below decides that.
    if (ReadReg16Attempts(m_pLink, slave, 0x0A05, &v, 1, quit))
        m_bLowWordFirst = int(v);
    if (ReadReg16Attempts(m_pLink, slave, 0x0100, &v, 3, quit)) {
        m_nDeviceType = int(v);
        m_bDeviceInfoValid = 1;
        return TRUE;
    }
    if (quit && quit())
        return FALSE; // stopped, which says nothing of the slave
    m_bDeviceInfoValid = 0;
    return FALSE;
}

QString CSysParam::GetParamRangeText(const QString& code) const
{
    const CProjectVariable* v = m_pCurModule ? m_pCurModule->FindVariable(code) : nullptr;
    if (!v || !v->m_pGlobal)
        return QString();
    return v->m_pGlobal->GetRangeText();
}

BOOL CSysParam::CheckParamRange(const QString& code, const double* value, QString* message) const
{
    if (message)
        message->clear();
    const CGlobalVariable* def =
        m_pCurModule && m_pCurModule->m_pGlobal ? m_pCurModule->m_pGlobal->FindVariable(code) : nullptr;
    // Without a definition or a value there is nothing to compare, and the check passes with an
    // empty message.
    if (!def || !value)
        return TRUE;
    // The limits are stored raw and scaled before the comparison, both ends included: with limits
    // scaling to 0 and 100, 100 passes and 100.5 fails.
    const double min = def->RawToValue(def->m_nMin);
    const double max = def->RawToValue(def->m_nMax);
    if (*value < min || *value > max) {
        // One arg call with three strings fills the places in a single pass, so a percent sign in
        // a parameter name is not taken for a place marker.
        if (message)
            *message = QStringLiteral("%1超出设定范围[%2, %3]")
                           .arg(def->m_strName, def->FormatValue(min), def->FormatValue(max));
        return FALSE;
    }
    return TRUE;
}

BOOL CSysParam::WriteFactoryAccessCode()
{
    return WriteFactoryAccessCode(m_nSlaveAddr);
}

BOOL CSysParam::WriteFactoryAccessCode(BYTE slave)
{
    bool ok = false;
    // Blanks around the code are tolerated; empty or non-numeric text clears ok. 65535 is the
    // largest code accepted, 65536 is refused before anything is sent.
    const uint code = m_strFactoryPassword.trimmed().toUInt(&ok, 10);
    if (!ok || code > 0xFFFF || !m_pLink)
        return FALSE;
    return m_pLink->WriteReg16(slave, 0x0500, code, 10);
}

// Modules are named by their slave address in decimal, so slave 3 is looked up as "3". Null when
// no module has that name.
CProjectModule* CSysParam::ModuleOf(BYTE slave) const
{
    return m_pProjectModuleAgent ? m_pProjectModuleAgent->FindModule(QString::number(int(slave))) : nullptr;
}

const CLinkParamDef* CSysParam::LinkFindParam(BYTE slave, const QString& code) const
{
    // Each slave's own database: slaves of different firmware differ in address, width and scaling.
    const CProjectModule* m = ModuleOf(slave);
    return m && m->m_pGlobal ? m->m_pGlobal->FindVariable(code) : nullptr;
}

CLinkValueRecord* CSysParam::LinkFindRecord(BYTE slave, const QString& code) const
{
    const CProjectModule* m = ModuleOf(slave);
    CProjectVariable* v = m ? m->FindVariable(code) : nullptr;
    // A variable without a definition is reported as unknown, so both lookups require one.
    return v && v->m_pGlobal ? v : nullptr;
}

void CSysParam::LinkOpenPoleIdentify()
{
    if (m_onPoleIdentify)
        m_onPoleIdentify();
}

// Built on the first call and destroyed at program exit, when its destructor saves the
// configuration if it was loaded.
CSysParam& GetSysParam()
{
    static CSysParam instance;
    return instance;
}

int GetServoState(int retries)
{
    CSysParam& s = GetSysParam();
    UINT v = 0;
    if (!s.m_pLink || !s.m_pLink->ReadReg16(s.m_nSlaveAddr, 0x2028, &v, retries))
        return 0;
    // A register value of 0x2000 gives 2. Bits of 0 become 4 because 0 is already the answer for a
    // failed read.
    const int bits = int((v >> 12) & 3);
    return bits == 0 ? 4 : bits;
}

BOOL IsEmergencyStopActive(int retries)
{
    CSysParam& s = GetSysParam();
    UINT v = 0;
    // A missing link or failed read also gives FALSE, so FALSE does not prove that the stop is
    // inactive.
    return s.m_pLink && s.m_pLink->ReadReg16(s.m_nSlaveAddr, 0x2002, &v, retries) && v != 0;
}

BOOL IsDeviceSeries1()
{
    CSysParam& s = GetSysParam();
    UINT v = 0;
    // Tests the hundreds digit of the device type: 1123 gives 11, then 1, and matches; 1223 gives
    // 2 and does not.
    return s.m_pLink && s.m_pLink->ReadReg16(s.m_nSlaveAddr, 0x0100, &v, 10) && (v / 100) % 10 == 1;
}

BOOL CheckPoleIdentify()
{
    CSysParam& s = GetSysParam();
    return s.m_pLink ? s.m_pLink->CheckPoleIdentify() : FALSE;
}

BOOL WriteFactoryAccessCode()
{
    return GetSysParam().WriteFactoryAccessCode();
}

BOOL HasFactoryPasswordParam(const std::list<CProjectVariable*>& variables)
{
    // Null entries and variables without a definition are passed over; an empty list gives FALSE.
    for (const CProjectVariable* v : variables)
        if (v && v->m_pGlobal && v->m_pGlobal->m_bNeedFactoryPassword)
            return TRUE;
    return FALSE;
}

void SoftResetAllSlaves(CSysParam& settings)
{
    CInterfaceModbusRtu* link = settings.m_pLink;
    if (!link || !settings.m_pProjectModuleAgent)
        return;
    // The reverse of ModuleOf: the module name is turned back into the slave address, so names
    // have to stay plain decimal numbers.
    for (const CProjectModule* module : settings.m_pProjectModuleAgent->m_Modules)
        link->WriteReg16(BYTE(module->m_strName.toInt()), 0x2004, 1, 10);
}

// One lookup of the program folder serves both editions.
QString GetExeDirectory()
{
    return kovalin::GetExeDirectory();
}

void SetExeDirectory(const QString& folder)
{
    kovalin::SetExeDirectory(folder);
}

QString StripFileExtension(const QString& name)
{
    // "a.b.txt" gives "a.b", while "readme" gives an empty string and not the name itself.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

} // namespace tessvane
