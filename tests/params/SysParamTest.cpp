#include "params/kovalin/SysParam.h"

#include "link/kovalin/ModbusRTU2.h"
#include "params/kovalin/IniHelpers.h"
#include "platform/Ini.h"
#include "platform/SerialPorts.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QUrl>

#include <termios.h>

using namespace kovalin;
using namespace std::chrono_literals;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Prompts
{
    explicit Prompts(int answer = IDOK)
    {
        previous = platform::SetPromptHandler([this, answer](const platform::PromptRequest& r) {
            texts << r.text;
            platform::PromptAnswer a;
            a.button = answer;
            return a;
        });
    }
    ~Prompts() { platform::SetPromptHandler(previous); }
    QStringList texts;
    platform::PromptHandler previous;
};

// The requests of the log whose function byte is `function`.
std::vector<sim::Bytes> Frames(const sim::DriveSim& drive, uint8_t function)
{
    std::vector<sim::Bytes> out;
    for (const auto& r : drive.Requests())
        if (r.frame.size() > 1 && r.frame[1] == function)
            out.push_back(r.frame);
    return out;
}

bool WroteRegister(const sim::DriveSim& drive, uint16_t reg, int value = -1)
{
    for (const auto& f : Frames(drive, 0x06)) {
        const int r = (f[2] << 8) | f[3];
        const int v = (f[4] << 8) | f[5];
        if (r == reg && (value < 0 || v == value))
            return true;
    }
    return false;
}

// The link works on the settings object of the process; every test leaves it closed.
class LinkedSysParam : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sys.m_pModbus->ClosePort();
        sys.m_strProtocol = "8-N-2";
        sys.m_nBaud = 57600;
        sys.m_nSlaveAddr = 1;
        sys.m_bFactoryPermission = FALSE;
        sys.m_strPortName.clear();
        sys.m_strConfigPath.clear();
        sys.m_Access.m_strFactoryPassword = "9052";
        platform::SetExtraSerialPorts({});
        ASSERT_TRUE(drive.Start());
        drive.SeedStatusRegisters();
    }
    void TearDown() override
    {
        sys.m_pModbus->ClosePort();
        platform::SetExtraSerialPorts({});
        SetProgressRunner(nullptr);
        SetPoleIdentifyCommand(nullptr);
    }
    CSysParam& sys = GetSysParam();
    sim::DriveSim drive;
};

} // namespace

TEST(SysParamSettings, MissingFilesGiveTheDefaults)
{
    const QString dir = testenv::ScratchDir("sysparam_defaults");
    SetExeDirectory(dir);
    CSysParam sys;
    sys.InitDeviceFolders();
    SetExeDirectory(QString());
    EXPECT_EQ(sys.m_strConfigPath, dir + "/RoruZiza/config.ini");
    EXPECT_EQ(sys.m_strDatabaseDir, dir + "/RoruZiza/Devices_En/");
    EXPECT_EQ(sys.m_strDatabase, "");
    EXPECT_EQ(sys.m_nComPort, 1);
    EXPECT_EQ(sys.m_strPortName, "");
    EXPECT_EQ(sys.m_nBaud, 57600);
    EXPECT_EQ(sys.m_nSlaveAddr, 1);
    EXPECT_EQ(sys.m_strProtocol, "8-N-2");
    EXPECT_EQ(sys.m_bEnableReconnect, 1);
    EXPECT_EQ(sys.m_bFactoryPermission, 0);
    EXPECT_EQ(sys.m_bShowOwner, 1);
    EXPECT_EQ(sys.m_bLowWordFirst.load(), TRUE);
    EXPECT_EQ(sys.m_Settings.m_strLanguage, "");
    EXPECT_TRUE(sys.m_Settings.m_bShowOwner);
    EXPECT_EQ(sys.m_Settings.m_nFontSize, 200);
    EXPECT_EQ(sys.m_Settings.m_nFontColor, 0u);
    EXPECT_FALSE(sys.m_Settings.m_bDKSpecial);
    // No access codes are built into the program: without access.ini there are none.
    EXPECT_EQ(sys.m_Access.m_strDatabasePassword, "");
    EXPECT_EQ(sys.m_Access.m_strFactoryParamCode, "");
    EXPECT_EQ(sys.m_Access.m_strFactoryPassword, "");
    EXPECT_EQ(sys.m_strUserName, "");
    EXPECT_EQ(sys.m_Catalogue.m_SeriesList.GetCount(), 0);
}

TEST(SysParamSettings, FilesAreRead)
{
    const QString dir = testenv::ScratchDir("sysparam_files");
    WriteFile(
        dir + "/RoruZiza/setting.ini",
        "[Setting]\r\nLanguage=CHS\r\nShowOwner=0\r\nSoftwareDescription=\xcb\xc5\xb7\xfe\r\nFontSize=150\r\n"
        "FontColor=0x00FF00\r\nVersion=V2\r\nBgColor=255\r\nCopyright=(c)\r\nDKSpecial=1\r\n");
    WriteFile(dir + "/RoruZiza/access.ini", "[Access]\r\nDatabasePassword=other\r\nFactoryPassword=1234\r\n"
                                            "UserName=service\r\nUserPasswordHash=abc\r\n");
    WriteFile(dir + "/RoruZiza/config.ini",
              "[Database]\r\nDSN=KV620A.mdb\r\n[DatabaseE]\r\nDSN=KV620R.mdb\r\n[SerialPort]\r\nComNum=3\r\n"
              "PortName=/dev/ttyUSB1\r\nComBaud=115200\r\nModAddr=258\r\nProtocol=8-E-1\r\n"
              "[Setting]\r\nEnableReconnect=0\r\nStartFactoryPermissions=1\r\nShowOwner=0\r\n");
    SetExeDirectory(dir);
    CSysParam sys;
    SetUILanguage(LANG_CHINESE_SIMPLIFIED);
    sys.InitDeviceFolders();
    SetUILanguage(LANG_ENGLISH_US);
    SetExeDirectory(QString());
    EXPECT_EQ(sys.m_Settings.m_strLanguage, "CHS");
    EXPECT_FALSE(sys.m_Settings.m_bShowOwner);
    EXPECT_EQ(sys.m_Settings.m_strSoftwareDescription, "伺服"); // GBK
    EXPECT_EQ(sys.m_Settings.m_nFontSize, 150);
    EXPECT_EQ(sys.m_Settings.m_nFontColor, 0x00FF00u);
    EXPECT_EQ(sys.m_Settings.m_nBgColor, 255u);
    EXPECT_TRUE(sys.m_Settings.m_bDKSpecial);
    EXPECT_EQ(sys.m_Access.m_strDatabasePassword, "other");
    EXPECT_EQ(sys.m_Access.m_strFactoryParamCode, ""); // not in the file: none
    EXPECT_EQ(sys.m_Access.m_strFactoryPassword, "1234");
    EXPECT_EQ(sys.m_strUserName, "service");
    EXPECT_EQ(sys.m_strUserPassword, "abc");
    EXPECT_EQ(sys.m_strDatabaseDir, dir + "/RoruZiza/Devices/");
    EXPECT_EQ(sys.m_strDatabase, "KV620A.mdb"); // the Chinese section
    EXPECT_EQ(sys.m_nComPort, 3);
    EXPECT_EQ(sys.m_strPortName, "/dev/ttyUSB1");
    EXPECT_EQ(sys.m_nBaud, 115200);
    EXPECT_EQ(sys.m_nSlaveAddr, 2); // low byte
    EXPECT_EQ(sys.m_strProtocol, "8-E-1");
    EXPECT_EQ(sys.m_bEnableReconnect, 0);
    EXPECT_EQ(sys.m_bFactoryPermission, 1);
    EXPECT_EQ(sys.m_bShowOwner, 0);
    sys.ReadConfig(); // English: the other section
    EXPECT_EQ(sys.m_strDatabase, "KV620R.mdb");
    sys.m_strConfigPath.clear();
}

TEST(SysParamSettings, SaveConfigWritesOnlyItsKeys)
{
    const QString dir = testenv::ScratchDir("sysparam_save");
    const QString ini = dir + "/config.ini";
    WriteFile(ini, "; kept comment\r\n[DatabaseE]\r\nDSN=old.mdb\r\nOther=1\r\n[SerialPort]\r\nComNum=1\r\n"
                   "Protocol=8-N-2\r\n[Setting]\r\nEnableReconnect=1\r\nShowOwner=1\r\n");
    {
        CSysParam sys;
        sys.m_strConfigPath = ini;
        sys.ReadConfig();
        sys.m_nComPort = 4;
        sys.m_nBaud = 19200;
        sys.m_nSlaveAddr = 7;
        sys.m_strProtocol = "8-O-1";
        sys.m_strPortName = "/dev/ttyACM0";
        sys.m_strDatabase = "KV810L.mdb";
        sys.m_bEnableReconnect = 0; // never written
        sys.SaveConfig();
        sys.m_strConfigPath.clear();
    }
    EXPECT_EQ(ReadFile(ini),
              QByteArray("; kept comment\r\n[DatabaseE]\r\nDSN=KV810L.mdb\r\nOther=1\r\n[SerialPort]\r\n"
                         "ComNum=4\r\nProtocol=8-O-1\r\nComBaud=19200\r\nModAddr=7\r\n"
                         "PortName=/dev/ttyACM0\r\n[Setting]\r\nEnableReconnect=1\r\nShowOwner=1\r\n"));
}

TEST(SysParamSettings, HelpPages)
{
    const QString dir = testenv::ScratchDir("sysparam_help");
    WriteFile(dir + "/Help/ER/jog.html", "x");
    WriteFile(dir + "/Help/PL/jog.html", "x");
    WriteFile(dir + "/Help/common.html", "x");
    WriteFile(dir + "/Help/blank.html", "x");
    WriteFile(dir + "/secret.html", "x");
    SetExeDirectory(dir);
    CSysParam sys;
    Series hx;
    hx.m_strName = "HX";
    DeviceModel linear485;
    linear485.m_nCommType = COMM_TYPE_485;
    linear485.m_nDriveType = DRIVE_TYPE_DDL;
    DeviceModel hxCan;
    hxCan.m_nCommType = COMM_TYPE_CANOPEN;
    hxCan.m_pSeries = &hx;
    const QString help = QUrl::fromLocalFile(dir + "/Help/").toString();
    struct Case
    {
        DeviceModel* model;
        const char* page;
        QString url;
    } cases[] = {
        {nullptr, "jog", help + "ER/jog.html"},
        {nullptr, "common", help + "common.html"},
        {nullptr, "missing", help + "blank.html"},
        {nullptr, "../secret", help + "blank.html"},
        {nullptr, "ER/jog", help + "blank.html"},
        {nullptr, "ER\\jog", help + "blank.html"},
        {&linear485, "jog", help + "PL/jog.html"},
        {&hxCan, "jog", help + "blank.html"}, // hx/COR/ has no such page
    };
    for (const Case& c : cases) {
        sys.m_pDeviceModel = c.model;
        EXPECT_EQ(sys.GetHelpPageUrl(c.page), c.url) << c.page;
    }
    SetExeDirectory(QString());
    EXPECT_FALSE(sys.IsEtherCATDevice());
    DeviceModel ecat;
    ecat.m_nCommType = COMM_TYPE_ECAT;
    sys.m_pDeviceModel = &ecat;
    EXPECT_TRUE(sys.IsEtherCATDevice());
    sys.m_pDeviceModel = &linear485;
    EXPECT_FALSE(sys.IsEtherCATDevice());
    sys.m_pDeviceModel = nullptr;
}

TEST(SysParamSettings, PoleIdentifyDigit)
{
    const std::pair<UINT, BOOL> cases[] = {{0, FALSE},    {100, TRUE},    {1234, FALSE}, {14300, TRUE},
                                           {14100, TRUE}, {14200, FALSE}, {399, TRUE},   {99, FALSE}};
    for (const auto& [value, needs] : cases)
        EXPECT_EQ(CSysParam::NeedsPoleIdentify(&value), needs) << value;
    EXPECT_FALSE(CSysParam::NeedsPoleIdentify(nullptr));
}

TEST_F(LinkedSysParam, EmptyProtocolOrOpenPortSendsNothing)
{
    sys.m_strPortName = QString::fromStdString(drive.SlavePath());
    sys.m_strProtocol = QString();
    EXPECT_FALSE(sys.Connect());
    EXPECT_FALSE(sys.m_pModbus->IsPortOpen());

    sys.m_strProtocol = "8-N-2";
    ASSERT_TRUE(sys.m_pModbus->OpenPort(sys.m_strPortName, 57600, NOPARITY, TWOSTOPBITS));
    EXPECT_FALSE(sys.Connect());
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(drive.RequestCount(), 0u);
}

TEST_F(LinkedSysParam, ConfiguredPortStopsTheStreamThenIdentifies)
{
    sys.m_strPortName = QString::fromStdString(drive.SlavePath());
    ASSERT_TRUE(sys.Connect());
    const auto log = drive.Requests();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].frame[1], 0x06); // 0x3114 = 2
    EXPECT_EQ((log[0].frame[2] << 8) | log[0].frame[3], 0x3114);
    EXPECT_EQ(log[1].frame[1], 0x45);
    EXPECT_FALSE(WroteRegister(drive, 0x0500));
}

TEST_F(LinkedSysParam, LineFormats)
{
    struct Case
    {
        const char* protocol;
        DWORD parity;
        int stopBits;
        bool odd;
    } cases[] = {
        {"8-E-1", EVENPARITY, 1, false}, {"8-O-1", ODDPARITY, 1, true}, {"8-N-2", NOPARITY, 2, false},
        {"8-N-1", NOPARITY, 1, false},   {"8-E", EVENPARITY, 2, false}, {"8", NOPARITY, 2, false},
        {"8-X-3", NOPARITY, 2, false},
    };
    sys.m_strPortName = QString::fromStdString(drive.SlavePath());
    for (const Case& c : cases) {
        sys.m_pModbus->ClosePort();
        sys.m_strProtocol = c.protocol;
        EXPECT_TRUE(sys.Connect()) << c.protocol;
        const auto* settings = sys.m_pModbus->GetAgent()->GetSettings();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->m_dwParity, c.parity) << c.protocol;
        const auto line = drive.ConfiguredLine();
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->stopBits, c.stopBits) << c.protocol;
        EXPECT_EQ((line->cflag & PARODD) != 0, c.odd) << c.protocol; // the pty keeps PARODD only
        EXPECT_EQ(line->baud, 57600u);
    }
}

TEST_F(LinkedSysParam, FactoryCodeOnlyWhenPermitted)
{
    drive.SetAccessCode(9052);
    sys.m_strPortName = QString::fromStdString(drive.SlavePath());
    ASSERT_TRUE(sys.Connect());
    EXPECT_FALSE(WroteRegister(drive, 0x0500));
    sys.m_pModbus->ClosePort();
    drive.ClearRequests();
    sys.m_bFactoryPermission = TRUE;
    ASSERT_TRUE(sys.Connect());
    EXPECT_TRUE(WroteRegister(drive, 0x0500, 9052));
    EXPECT_EQ(drive.GetRegister(0x0500), std::optional<uint16_t>(1));

    // A silent drive is never unlocked.
    sys.m_pModbus->ClosePort();
    drive.ClearRequests();
    drive.SetSilent();
    EXPECT_FALSE(sys.Connect());
    EXPECT_FALSE(WroteRegister(drive, 0x0500));
}

TEST_F(LinkedSysParam, FallbackPortMustAnswerBeforeAnythingIsWritten)
{
    sim::DriveSim silent;
    ASSERT_TRUE(silent.Start());
    silent.SeedStatusRegisters();
    silent.SetSilent();
    sys.m_bFactoryPermission = TRUE;
    sys.m_strPortName =
        QString::fromStdString(testenv::ScratchDir("sysparam_noport").toStdString() + "/ttyNone");
    const QString configured = sys.m_strPortName;
    platform::SetExtraSerialPorts({silent.SlavePath()});
    EXPECT_FALSE(sys.Connect());
    EXPECT_FALSE(sys.m_pModbus->IsPortOpen());
    EXPECT_EQ(sys.m_strPortName, configured); // nothing stored
    EXPECT_FALSE(Frames(silent, 0x45).empty());
    EXPECT_TRUE(Frames(silent, 0x06).empty());
    EXPECT_TRUE(Frames(silent, 0x10).empty());

    // An answering drive on the next port is taken, identified before any write.
    platform::SetExtraSerialPorts({silent.SlavePath(), drive.SlavePath()});
    ASSERT_TRUE(sys.Connect());
    EXPECT_EQ(sys.m_strPortName.toStdString(), drive.SlavePath());
    const auto log = drive.Requests();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].frame[1], 0x45);
    EXPECT_TRUE(WroteRegister(drive, 0x3114, 2));
    EXPECT_TRUE(WroteRegister(drive, 0x0500, 9052));
    EXPECT_TRUE(Frames(silent, 0x06).empty());
}

TEST_F(LinkedSysParam, ServoStateFromBits12And13)
{
    sys.m_strPortName = QString::fromStdString(drive.SlavePath());
    ASSERT_TRUE(sys.Connect());
    const std::pair<uint16_t, int> cases[] = {{0x1000, 1}, {0x2000, 2}, {0x3000, 3}, {0x0000, 4},
                                              {0x1FFF, 1}, {0xC000, 4}, {0xE123, 2}};
    for (const auto& [value, state] : cases) {
        drive.SetRegister(0x2028, value);
        EXPECT_EQ(sys.GetServoState(1), state) << value;
    }
    drive.UnmapRegister(0x2028); // exception: a failed read
    EXPECT_EQ(sys.GetServoState(1), 0);
}

TEST_F(LinkedSysParam, PolePrompt)
{
    sys.m_strPortName = QString::fromStdString(drive.SlavePath());
    ASSERT_TRUE(sys.Connect());
    int commands = 0;
    SetPoleIdentifyCommand([&] { ++commands; });
    drive.SetRegister(0x3044, 1);
    {
        Prompts prompts(IDYES);
        EXPECT_EQ(sys.PromptPoleIdentify(), 0);
        EXPECT_TRUE(prompts.texts.isEmpty());
    }
    drive.SetRegister(0x3044, 0);
    for (int answer : {IDNO, IDYES}) {
        Prompts prompts(answer);
        EXPECT_EQ(sys.PromptPoleIdentify(), 1);
        EXPECT_EQ(prompts.texts, QStringList({"未进行磁极辨识，是否进入磁极辨识界面"}));
    }
    EXPECT_EQ(commands, 1);
    drive.SetRegister(0x0100, 14100); // the link's check asks the same question
    Prompts prompts(IDNO);
    EXPECT_TRUE(sys.m_ModbusOper.CheckPoleIdentify());
    EXPECT_EQ(prompts.texts.size(), 1);
}

TEST_F(LinkedSysParam, SaveMotorParamsAndRestart)
{
    sys.m_strPortName = QString::fromStdString(drive.SlavePath());
    ASSERT_TRUE(sys.Connect());
    drive.SetSaveOutcome(0, 150ms);
    ASSERT_TRUE(sys.m_ModbusOper.WriteReg16(0x2006, 1, 10));
    {
        Prompts prompts(IDYES);
        EXPECT_EQ(sys.SaveMotorParamsAndRestart(), 1); // polled here: no dialog is installed
        EXPECT_EQ(prompts.texts, QStringList({LoadResString(35321)}));
        EXPECT_TRUE(WroteRegister(drive, 0x2004, 1));
    }

    struct Case
    {
        ProgressResult result;
        int messages;
    } cases[] = {
        {{IDCANCEL, 0}, 1},  // time-out or a silent drive: the user is told
        {{IDCANCEL, -1}, 0}, // the fail value: the dialog said so itself
        {{IDOK, 1}, 1},      // done: the restart question, answered No
    };
    for (const Case& c : cases) {
        ProgressRequest seen;
        SetProgressRunner([&](const ProgressRequest& r) {
            seen = r;
            return c.result;
        });
        drive.ClearRequests();
        Prompts prompts(IDNO);
        EXPECT_EQ(sys.SaveMotorParamsAndRestart(), 1);
        EXPECT_EQ(prompts.texts.size(), c.messages) << c.result.endCode;
        EXPECT_FALSE(WroteRegister(drive, 0x2004));
        EXPECT_EQ(seen.reg, 0x2006);
        EXPECT_EQ(seen.doneValue, 0);
        EXPECT_EQ(seen.failValue, 3);
        EXPECT_EQ(seen.timeLimitMs, 10000);
        EXPECT_EQ(seen.caption, LoadResString(35322));
    }
}

// The shipped installation: its files, the default model's database and a simulated drive
// seeded from that database, found by the port search because the shipped PortName is empty.
TEST_F(LinkedSysParam, ShippedInstallationConnects)
{
    const QString dir = testenv::ScratchDir("sysparam_installation");
    QDirIterator it(testenv::BinDir() + "/RoruZiza", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = dir + "/RoruZiza/" + QDir(testenv::BinDir() + "/RoruZiza").relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).absolutePath());
        ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    }
    SetExeDirectory(dir);
    sys.ReadSettingIni();
    sys.ReadAccessIni();
    EXPECT_FALSE(sys.m_Access.m_strFactoryPassword.isEmpty()); // the installation's file carries the codes
    EXPECT_FALSE(sys.m_Access.m_strFactoryParamCode.isEmpty());
    ASSERT_TRUE(sys.m_Catalogue.Load(dir + "/RoruZiza/Devices.xml"));
    SetUILanguage(LanguageFromSetting(sys.m_Settings.m_strLanguage));
    sys.InitDeviceFolders();
    EXPECT_EQ(sys.m_strDatabase, "KV620R.mdb");
    EXPECT_EQ(sys.m_strPortName, "");
    sys.m_pDeviceModel = sys.m_Catalogue.FindModelByName("KV620R");
    ASSERT_NE(sys.m_pDeviceModel, nullptr);

    ASSERT_GT(drive.SeedFromModelDatabase((sys.m_strDatabaseDir + sys.m_strDatabase).toStdString()), 250);
    drive.SetRegister(0x0200, 1203);
    platform::SetExtraSerialPorts({drive.SlavePath()});
    Prompts prompts;
    ASSERT_TRUE(sys.Initialize());
    EXPECT_TRUE(prompts.texts.isEmpty());
    EXPECT_TRUE(sys.m_pModbus->IsPortOpen());
    EXPECT_EQ(sys.m_strPortName.toStdString(), drive.SlavePath());
    EXPECT_TRUE(sys.HasParamP2268());
    EXPECT_FALSE(sys.m_arrGroups.isEmpty());
    EXPECT_FALSE(sys.m_arrOscChanels.isEmpty());
    EXPECT_FALSE(sys.m_arrDIs.empty());

    double value = 0;
    ASSERT_TRUE(ReadParamByCode(&sys, "P0601", &sys.m_ModbusOper, &value, 3));
    EXPECT_DOUBLE_EQ(value, 19.89);
    QString text;
    ASSERT_TRUE(ReadParamTextByCode(&sys, "P0200", &sys.m_ModbusOper, &text, 3));
    EXPECT_EQ(text, "1203");
    EXPECT_EQ(sys.GetServoState(3), 1);

    sys.SaveConfig(); // the found port goes into the copy's config.ini
    QString port;
    platform::GetPrivateProfileString("SerialPort", "PortName", "", port, 260, dir + "/RoruZiza/config.ini");
    EXPECT_EQ(port.toStdString(), drive.SlavePath());
    sys.m_strConfigPath.clear();
    sys.m_pDeviceModel = nullptr;
    SetUILanguage(LANG_ENGLISH_US);
    SetExeDirectory(QString());
}

// The status poll reconnects on its thread while the connect and disconnect commands run on the
// user-interface thread: each connection attempt runs whole, nothing of another caller between
// its stream stop and its identification.
TEST_F(LinkedSysParam, ConnectFromThePollAndTheCommandAtOnce)
{
    sys.m_strPortName = QString::fromStdString(drive.SlavePath());
    std::atomic<bool> stop{false};
    std::thread poll([&] {
        while (!stop) {
            if (!IsLinkOpen(&sys.m_ModbusOper))
                sys.Connect();
            UINT v = 0;
            sys.m_ModbusOper.ReadReg16(0x0100, &v, 1);
        }
    });
    std::thread page([&] { // a page worker reading all the time
        while (!stop) {
            UINT v = 0;
            sys.m_ModbusOper.ReadReg16(0x0902, &v, 1);
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 30; ++i) {
        sys.Connect();
        if (i % 2 == 0)
            CloseLink(&sys.m_ModbusOper);
        std::this_thread::sleep_for(5ms);
    }
    stop = true;
    poll.join();
    page.join();

    const auto log = drive.Requests();
    int identifications = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].frame.size() < 2 || log[i].frame[1] != 0x45)
            continue;
        ++identifications;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(log[i - 1].frame[1], 0x06) << "request " << i;
        EXPECT_EQ((log[i - 1].frame[2] << 8) | log[i - 1].frame[3], 0x3114) << "request " << i;
    }
    EXPECT_GE(identifications, 5);
    if (!IsLinkOpen(&sys.m_ModbusOper)) {
        ASSERT_TRUE(sys.Connect());
    }
    UINT identity = 0;
    EXPECT_TRUE(sys.m_ModbusOper.ReadReg16(0x0100, &identity, 3));
}
