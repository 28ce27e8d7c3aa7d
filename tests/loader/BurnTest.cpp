#include "LoaderTestUtil.h"

#include "loader/DownloadHost.h"
#include "platform/Pty.h"
#include "sim/boot/BootSim.h"

#include <gtest/gtest.h>

using namespace fenwright;
using fwtest::Record;

namespace {

// Counts the opens that reach the real port.
class OpenCountingPort : public CSeriesPort
{
public:
    using CSeriesPort::CSeriesPort;
    BOOL Open(const std::string& d, int baud, int bits, int parity, int stop) override
    {
        if (!IsOpen())
            ++opens;
        // A device that went away: a freed pty number may be taken by another test at once, so
        // its vanishing is not left to chance.
        if (!IsOpen() && d == gone && opens > 1)
            return FALSE;
        return CSeriesPort::Open(d, baud, bits, parity, stop);
    }
    int opens = 0;
    std::string gone;
};

struct Rig
{
    explicit Rig(sim::BootSimConfig cfg = DefaultConfig()) : loader(cfg)
    {
        EXPECT_TRUE(loader.Start());
        host.m_pPort = std::make_unique<OpenCountingPort>(fwtest::TestDir() + QStringLiteral("/log.txt"));
        host.SetPortName(loader.SlavePath());
        host.m_nStation = 1;
        host.m_nBaudIndex = 6;
        host.m_strFileBox = QStringLiteral("/home/me/firmware/pack.bin");
        const std::string xml = fwtest::kCatalogueXml;
        LoadCatalogue(
            fwtest::WriteFile(fwtest::TestDir(), "config.dat", std::vector<BYTE>(xml.begin(), xml.end())),
            *host.m_pCatalogue);
        host.m_portLister = [this] { return loader.Paths(); };
    }
    static sim::BootSimConfig DefaultConfig()
    {
        sim::BootSimConfig cfg;
        cfg.SetLabel(1, 2, 3, 4, 5, 6);
        return cfg;
    }
    int Burn(CBootData& r)
    {
        threadlib::CThread worker;
        return BurnRecord(&host, host.m_pPort.get(), &worker, &r);
    }
    int Opens() { return static_cast<OpenCountingPort*>(host.m_pPort.get())->opens; }

    sim::BootSim loader;
    fwtest::RecordingHost host;
};

CBootData Good(WORD chip = 0, std::size_t n = 1500, unsigned seed = 1)
{
    return Record(1, 2, 3, 4, 5, 6, chip, fwtest::Pattern(n, seed));
}

const std::vector<int> kSuccessSteps = {3, 5, 7, 9, 12, 14, 17, 19, 20};

} // namespace

TEST(Burn, TwoRecordsInFileOrderOverOnePort)
{
    Rig rig;
    auto* a = new CBootData(Good(0, 1500, 1));
    auto* b = new CBootData(Good(2, 3000, 2));
    rig.host.m_records.Add(a, a);
    rig.host.m_records.Add(b, b);
    rig.host.m_bRunAfterDownload = TRUE;
    rig.host.StartWorker();
    ASSERT_TRUE(rig.host.WaitDone(30000));
    const auto images = rig.loader.Images();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(images[0].data == a->payload);
    EXPECT_TRUE(images[1].data == b->payload);
    EXPECT_EQ(images[0].name, "pack.bin");
    EXPECT_EQ(images[1].chipType, 2);
    // Request format before each transfer (0, chip) and after it (run flag, chip).
    EXPECT_EQ(rig.loader.RequestFormats(),
              (std::vector<std::pair<BYTE, BYTE>>{{0, 0}, {1, 0}, {0, 2}, {1, 2}}));
    std::vector<int> expect = kSuccessSteps;
    expect.push_back(16);
    expect.insert(expect.end(), kSuccessSteps.begin(), kSuccessSteps.end());
    expect.push_back(16);
    EXPECT_EQ(rig.host.LogCodes(), expect);
    EXPECT_EQ(rig.host.DataLengths(), (std::vector<std::int64_t>{1500, 3000})); // each with its own
    // Opened once, then once per reconnect after each jump: the second record reuses the open port.
    EXPECT_EQ(rig.Opens(), 3);
    EXPECT_EQ(rig.host.m_pPort->IsOpen(), FALSE);
    int results = 0;
    for (const auto& p : rig.host.Posts())
        if (p.msg == WM_BURN_PROGRESS && p.w == 3) {
            EXPECT_EQ(p.l, 1);
            ++results;
        }
    EXPECT_EQ(results, 2);
}

TEST(Burn, UntickedRecordIsNotBurnt)
{
    Rig rig;
    auto* a = new CBootData(Good(0, 200, 1));
    auto* b = new CBootData(Good(1, 300, 2));
    a->selected = FALSE;
    rig.host.m_records.Add(a, a);
    rig.host.m_records.Add(b, b);
    rig.host.StartWorker();
    ASSERT_TRUE(rig.host.WaitDone(30000));
    const auto images = rig.loader.Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_TRUE(images[0].data == b->payload);
}

TEST(Burn, FailuresGiveTheirErrorCodes)
{
    struct Case
    {
        const char* what;
        std::function<void(sim::BootSimConfig&)> cfg;
        int error;
        std::vector<int> steps; // steps reported before the error
    };
    const Case cases[] = {
        {"status not ready", [](sim::BootSimConfig& c) { c.status = 0x0301; }, 10, {3, 5, 7}},
        {"jump refused", [](sim::BootSimConfig& c) { c.jumpValue = 2; }, 11, {3, 5, 7, 9}},
        {"company differs", [](sim::BootSimConfig& c) { c.SetLabel(9, 2, 3, 4, 5, 6); }, 6, {3, 5}},
        {"baud switch refused",
         [](sim::BootSimConfig& c) { c.refuseBaudSwitch = 4 * 5; },
         13,
         {3, 5, 7, 9, 12}},
        {"no C", [](sim::BootSimConfig& c) { c.neverSendC = true; }, 18, {3, 5, 7, 9, 12, 14, 17, 19, -21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::BootSimConfig cfg = Rig::DefaultConfig();
        c.cfg(cfg);
        Rig rig(cfg);
        CBootData r = Good();
        EXPECT_EQ(rig.Burn(r), c.error);
        std::vector<int> expect = c.steps;
        expect.push_back(-c.error);
        EXPECT_EQ(rig.host.LogCodes(), expect);
    }
}

TEST(Burn, LoaderSilentAfterTheJumpFailsTheBaudSwitch)
{
    sim::BootSimConfig cfg = Rig::DefaultConfig();
    cfg.silentAfterJump = true;
    Rig rig(cfg);
    CBootData r = Good();
    EXPECT_EQ(rig.Burn(r), 13);
    EXPECT_EQ(rig.host.LogCodes(), std::vector<int>({3, 5, 7, 9, 12, -13}));
}

TEST(Burn, ErrorTextsIncludingTheMendedOnes)
{
    EXPECT_EQ(ErrorText(10, {}, 0x0301), QStringLiteral("伺服状态不允许升级(0x0301)"));
    EXPECT_EQ(ErrorText(6, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(ErrorText(22), QStringLiteral("重连串口失败"));
    EXPECT_EQ(StepText(17, 1500), QStringLiteral("数据长度1500字节,开始下载数据..."));
    Rig rig;
    CBootData r = Good();
    rig.loader.Stop();
    CBootData empty = Record(1, 2, 3, 4, 5, 6, 0, {});
    EXPECT_EQ(rig.Burn(empty), 1);
    rig.host.SetPortName("/dev/nonexistent-tty");
    EXPECT_EQ(rig.Burn(r), 2);
    EXPECT_EQ(BurnRecord(&rig.host, rig.host.m_pPort.get(), nullptr, &r), 1);
}

TEST(Burn, StatusValueIsKeptForItsText)
{
    sim::BootSimConfig cfg = Rig::DefaultConfig();
    cfg.status = 0x0201;
    Rig rig(cfg);
    CBootData r = Good();
    EXPECT_EQ(rig.Burn(r), 10);
    EXPECT_EQ(rig.host.m_lastStatus, 0x0201);
}

TEST(Burn, HigherRateReopensThePortAtThatRate)
{
    for (int index : {6, 7}) {
        SCOPED_TRACE(index);
        Rig rig;
        rig.host.m_nBaudIndex = index;
        CBootData r = Good();
        EXPECT_EQ(rig.Burn(r), 0);
        EXPECT_EQ(rig.loader.BaudCodes(), std::vector<int>({index}));
        EXPECT_EQ(rig.loader.ExpectedBaud(), index == 7 ? 230400 : 115200);
        EXPECT_EQ(rig.loader.LineErrors(), 0);
        EXPECT_EQ(rig.Opens(), index == 7 ? 3 : 2);
        ASSERT_TRUE(rig.loader.WaitForImages(1, 30000));
    }
}

// After the jump the drive comes back on a new device; another port that was there before the jump
// (someone else's device) is never taken.
TEST(Burn, ReconnectAdoptsOnlyAPortThatAppearedSinceTheJump)
{
    sim::BootSimConfig cfg = Rig::DefaultConfig();
    cfg.reappearAfterJump = true;
    cfg.vanishAfterMs = 20;
    Rig rig(cfg);
    platform::Pty foreign;
    ASSERT_TRUE(foreign.Open());
    rig.host.m_portLister = [&] {
        std::vector<std::string> ports = {foreign.SlavePath()};
        for (const auto& p : rig.loader.Paths())
            ports.push_back(p);
        return ports;
    };
    const std::string before = rig.host.GetPortName();
    static_cast<OpenCountingPort*>(rig.host.m_pPort.get())->gone = before;
    CBootData r = Good();
    EXPECT_EQ(rig.Burn(r), 0);
    EXPECT_NE(rig.host.GetPortName(), before);
    EXPECT_EQ(rig.host.GetPortName(), rig.loader.SlavePath());
    BYTE buf[8];
    EXPECT_EQ(foreign.Read(buf, sizeof buf, 50), 0u);
    ASSERT_TRUE(rig.loader.WaitForImages(1, 30000));
    EXPECT_TRUE(rig.loader.Images()[0].data == r.payload);
}

TEST(Burn, ReconnectGivesUpAfterTenRounds)
{
    Rig rig;
    static_cast<OpenCountingPort*>(rig.host.m_pPort.get())->gone = rig.loader.SlavePath();
    platform::Pty foreign;
    ASSERT_TRUE(foreign.Open());
    // The lister sees only what was there before the jump.
    const std::vector<std::string> fixed = {foreign.SlavePath(), rig.loader.SlavePath()};
    rig.host.m_portLister = [&] { return fixed; };
    rig.host.m_timings.reconnectPauseMs = 5;
    CBootData r = Good();
    EXPECT_EQ(rig.Burn(r), 22);
    EXPECT_EQ(rig.Opens(), 1 + 10); // the old path tried each round, the foreign port never
}

TEST(LabelCheck, WildcardsNamesAndMessages)
{
    CCatalogue cat;
    const std::string xml = fwtest::kCatalogueXml;
    LoadCatalogue(
        fwtest::WriteFile(fwtest::TestDir(), "config.dat", std::vector<BYTE>(xml.begin(), xml.end())), cat);
    auto label = [](WORD company, WORD line, WORD series, WORD model, WORD mcu, WORD fpga) {
        sim::BootSimConfig c;
        c.SetLabel(company, line, series, model, mcu, fpga);
        return c.label;
    };
    struct Case
    {
        const char* what;
        std::array<BYTE, 32> label;
        CBootData record;
        BOOL ok;
        QString message;
    };
    const Case cases[] = {
        {"match", label(1, 2, 3, 4, 5, 6), Good(), TRUE, {}},
        {"company wildcard", label(0xFFFF, 2, 3, 4, 5, 6), Record(77, 2, 3, 4, 5, 6, 0, {1}), TRUE, {}},
        {"company differs", label(1, 2, 3, 4, 5, 6), Record(77, 2, 3, 4, 5, 6, 0, {1}), FALSE,
         QStringLiteral("公司代码校验失败, 烧录文件中公司代码为77, 在线设备公司代码为1")},
        {"line differs", label(1, 2, 3, 4, 5, 6), Record(1, 9, 3, 4, 5, 6, 0, {1}), FALSE,
         QStringLiteral("产品线校验失败, 烧录文件中产品线为9, 在线设备产品线为Line-2")},
        {"device line unknown", label(1, 8, 3, 4, 5, 6), Record(1, 8, 3, 4, 5, 6, 0, {1}), FALSE, {}},
        {"series differs", label(1, 2, 3, 4, 5, 6), Record(1, 2, 7, 4, 5, 6, 0, {1}), FALSE,
         QStringLiteral("产品系列校验失败, 烧录文件中产品系列为7, 在线设备产品系列为Series-3")},
        {"model wildcard 0", label(1, 2, 3, 0, 5, 6), Record(1, 2, 3, 99, 5, 6, 0, {1}), TRUE, {}},
        {"model differs", label(1, 2, 3, 4, 5, 6), Record(1, 2, 3, 99, 5, 6, 0, {1}), FALSE,
         QStringLiteral("产品型号校验失败, 烧录文件中产品型号为99, 在线设备产品型号为Model-4")},
        {"device model unknown", label(1, 2, 3, 42, 5, 6), Good(), FALSE,
         QStringLiteral("产品型号校验失败, 烧录文件中产品型号为Model-4, 在线设备产品型号为未知")},
        {"MCU differs", label(1, 2, 3, 4, 16, 6), Good(0), FALSE,
         QStringLiteral("MCU类型校验失败, 烧录文件中MCU型号为MCU-A, 在线设备MCU型号为MCU-B")},
        {"MCU not checked for FPGA records", label(1, 2, 3, 4, 16, 6), Good(2), TRUE, {}},
        {"FPGA differs", label(1, 2, 3, 4, 5, 7), Good(2), FALSE,
         QStringLiteral("FPGA型号校验失败, 烧录文件中FPGA型号为FPGA-A, 在线设备FPGA型号为7")},
        {"other chips unchecked", label(1, 2, 3, 4, 16, 7), Good(3), TRUE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString message = QStringLiteral("stale");
        EXPECT_EQ(CheckLabel(c.label.data(), c.record, &cat, message), c.ok);
        EXPECT_EQ(message, c.message);
    }
    QString message;
    CCatalogue empty;
    EXPECT_EQ(CheckLabel(label(1, 2, 3, 4, 5, 6).data(), Good(), &empty, message), FALSE);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(OnlineDeviceText(label(1, 2, 3, 4, 5, 6).data(), &cat),
              QStringLiteral("在线设备:\r\n产品系列:Series-3\r\n产品型号:Model-4\r\n"));
    EXPECT_TRUE(OnlineDeviceText(label(1, 2, 3, 42, 5, 6).data(), &cat).isEmpty());
}
