// The download dialog driven as a user would, against the simulated boot loader.
#include "LoaderTestUtil.h"

#include "loader/FenwrightDlg.h"
#include "loader/InstanceBeacon.h"
#include "platform/SerialPorts.h"
#include "platform/UserPrompt.h"
#include "shell/controls/Label.h"
#include "sim/boot/BootSim.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace fenwright;
using fwtest::Record;

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "fw_dialog_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

template <class W> W* Ctl(QWidget& dlg, int id)
{
    W* w = dlg.findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

struct Fixture
{
    explicit Fixture(sim::BootSimConfig cfg = DefaultConfig()) : loader(cfg)
    {
        App();
        qputenv("XDG_DATA_HOME", fwtest::TestDir().toLocal8Bit());
        EXPECT_TRUE(loader.Start());
        platform::SetExtraSerialPorts({loader.SlavePath()});
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            platform::PromptAnswer a;
            if (r.kind == platform::PromptRequest::OpenFile)
                a.path = openPath;
            else
                messages << r.text;
            return a;
        });
        dlg = std::make_unique<CFenwrightDlg>();
        dlg->m_strCataloguePath = testenv::BinDir() + QStringLiteral("/firmware/config.dat");
        dlg->m_timings.reconnectPauseMs = 100;
        dlg->m_timings.baudPauseMs = 50;
        // Only the simulator's port, so the burn never touches a real device of this machine.
        auto* port = Ctl<QComboBox>(*dlg, CFenwrightDlg::IDC_PORT);
        port->clear();
        port->addItem(QString::fromStdString(loader.SlavePath()), QString::fromStdString(loader.SlavePath()));
        port->setCurrentIndex(0);
        dlg->show();
    }
    ~Fixture()
    {
        dlg.reset();
        platform::SetPromptHandler({});
        platform::SetExtraSerialPorts({});
    }
    static sim::BootSimConfig DefaultConfig()
    {
        sim::BootSimConfig cfg;
        cfg.SetLabel(1, 1, 1, 3, 1, 1); // KV620R of the shipped catalogue
        cfg.eraseMs = 50;
        return cfg;
    }
    void Browse(const std::vector<std::vector<BYTE>>& records)
    {
        openPath = fwtest::WriteFile(fwtest::TestDir(), "pack.bin", fwtest::Concat({}));
        std::vector<BYTE> all;
        for (const auto& r : records)
            all.insert(all.end(), r.begin(), r.end());
        openPath = fwtest::WriteFile(fwtest::TestDir(), "pack.bin", all);
        Ctl<QPushButton>(*dlg, CFenwrightDlg::IDC_BROWSE)->click();
    }
    void Burn() { Ctl<QPushButton>(*dlg, CFenwrightDlg::IDC_BURN)->click(); }
    bool WaitIdle(int timeoutMs = 30000)
    {
        return WaitUntil([this] { return Ctl<QPushButton>(*dlg, CFenwrightDlg::IDC_BURN)->isEnabled(); },
                         timeoutMs);
    }
    QString Log() { return Ctl<QPlainTextEdit>(*dlg, CFenwrightDlg::IDC_LOG)->toPlainText(); }
    CLabel* Result() { return Ctl<CLabel>(*dlg, CFenwrightDlg::IDC_RESULT); }

    sim::BootSim loader;
    std::unique_ptr<CFenwrightDlg> dlg;
    QString openPath;
    QStringList messages;
};

std::vector<BYTE> Kv620r(WORD chip, std::size_t n, unsigned seed)
{
    return PackRecord(Record(1, 1, 1, 3, 1, 1, chip, fwtest::Pattern(n, seed)));
}

QString SuccessLog(std::size_t n)
{
    return QStringLiteral(
               "串口打开成功\n读电子标签成功\n电子标签校验成功\n读伺服状态成功\n跳转请求成功\n设置波特率成功"
               "\n"
               "数据长度%1字节,开始下载数据...\n开始擦除数据，请等待.....\n擦除数据完成，开始下载.....\n"
               "烧录成功，共耗时")
        .arg(n);
}

} // namespace

TEST(FenwrightDlg, InitialControlsAndTexts)
{
    Fixture f;
    CFenwrightDlg& d = *f.dlg;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Fenwright"));
    auto* baud = Ctl<QComboBox>(d, CFenwrightDlg::IDC_BAUD);
    ASSERT_EQ(baud->count(), 8);
    EXPECT_EQ(baud->itemText(0), QStringLiteral("2400"));
    EXPECT_EQ(baud->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(Ctl<QComboBox>(d, CFenwrightDlg::IDC_TYPE)->currentText(), QStringLiteral("COM"));
    EXPECT_EQ(Ctl<QLineEdit>(d, CFenwrightDlg::IDC_STATION)->text(), QStringLiteral("1"));
    EXPECT_TRUE(Ctl<QCheckBox>(d, CFenwrightDlg::IDC_RUN_AFTER)->isChecked());
    EXPECT_FALSE(Ctl<QProgressBar>(d, CFenwrightDlg::IDC_PROGRESS)->isVisible());
    auto* list = Ctl<QTreeWidget>(d, CFenwrightDlg::IDC_RECORDS);
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("芯片型号"));
    struct Button
    {
        int id;
        const char* text;
    };
    for (Button b :
         {Button{1003, "浏览"}, Button{1006, "烧录"}, Button{1014, "更新串口"}, Button{1007, "关闭"}})
        EXPECT_EQ(Ctl<QPushButton>(d, b.id)->text(), QString::fromUtf8(b.text));
    EXPECT_TRUE(Ctl<QPushButton>(d, CFenwrightDlg::IDC_BURN)->isDefault());
    // Refresh lists the system's ports with the simulator's pty among them.
    Ctl<QPushButton>(d, CFenwrightDlg::IDC_REFRESH)->click();
    EXPECT_GE(
        Ctl<QComboBox>(d, CFenwrightDlg::IDC_PORT)->findText(QString::fromStdString(f.loader.SlavePath())),
        0);
}

TEST(FenwrightDlg, InputErrorsAreReported)
{
    struct Case
    {
        const char* what;
        bool records;
        QString baudText, portText;
        QString message;
    };
    const Case cases[] = {
        {"no records", false, {}, {}, QStringLiteral("请选择下载文件")},
        {"baud matches no entry", true, QStringLiteral("12345"), {}, QStringLiteral("请选择波特率")},
        {"no port", true, {}, QStringLiteral("/dev/none"), QStringLiteral("请选择串口")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        if (c.records)
            f.Browse({Kv620r(0, 100, 1)});
        if (!c.baudText.isEmpty())
            Ctl<QComboBox>(*f.dlg, CFenwrightDlg::IDC_BAUD)->setEditText(c.baudText);
        if (!c.portText.isEmpty())
            Ctl<QComboBox>(*f.dlg, CFenwrightDlg::IDC_PORT)->setEditText(c.portText);
        f.Burn();
        EXPECT_EQ(f.messages, QStringList{c.message});
        EXPECT_TRUE(Ctl<QPushButton>(*f.dlg, CFenwrightDlg::IDC_BURN)->isEnabled());
        EXPECT_TRUE(f.loader.Commands().empty());
    }
}

TEST(FenwrightDlg, BrowseListsEveryRecordAndReportsBadFiles)
{
    Fixture f;
    f.Browse({Kv620r(0, 100, 1), PackRecord(Record(1, 1, 2, 12, 2, 9, 2, {1})),
              PackRecord(Record(1, 7, 8, 9, 1, 1, 4, {1})), PackRecord(Record(1, 1, 1, 3, 1, 1, 6, {1}))});
    auto* list = Ctl<QTreeWidget>(*f.dlg, CFenwrightDlg::IDC_RECORDS);
    ASSERT_EQ(list->topLevelItemCount(), 4);
    const QStringList rows[] = {
        {QStringLiteral("KV600系列"), QStringLiteral("KV620R"), QStringLiteral("主MCU"),
         QStringLiteral("MCU-F407")},
        {QStringLiteral("KV800直驱系列"), QStringLiteral("KV810R"), QStringLiteral("FPGA"),
         QStringLiteral("未知(9)")},
        {QStringLiteral("未知(8)"), QStringLiteral("未知(9)"), QStringLiteral("xml"), QStringLiteral("-")},
        {QStringLiteral("KV600系列"), QStringLiteral("KV620R"), QStringLiteral("-"), QString()},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* item = list->topLevelItem(i);
        EXPECT_EQ(item->checkState(0), Qt::Checked);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(item->text(c), rows[i][c]);
    }
    EXPECT_EQ(Ctl<QLineEdit>(*f.dlg, CFenwrightDlg::IDC_PATH)->text(), f.openPath);

    f.openPath = fwtest::WriteFile(fwtest::TestDir(), "plain.bin", {1, 2, 3, 4, 5, 6});
    Ctl<QPushButton>(*f.dlg, CFenwrightDlg::IDC_BROWSE)->click();
    auto truncated = Kv620r(0, 100, 1);
    truncated.resize(60);
    f.openPath = fwtest::WriteFile(fwtest::TestDir(), "cut.bin", truncated);
    Ctl<QPushButton>(*f.dlg, CFenwrightDlg::IDC_BROWSE)->click();
    EXPECT_EQ(f.messages,
              QStringList({QStringLiteral("请选择加密后的bin文件"), QStringLiteral("文件解析失败！")}));
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST(FenwrightDlg, TwoRecordsBurnInOrderAndScreenshot)
{
    Fixture f;
    const auto a = fwtest::Pattern(3000, 1), b = fwtest::Pattern(1500, 2);
    f.Browse({PackRecord(Record(1, 1, 1, 3, 1, 1, 0, a)), PackRecord(Record(1, 1, 1, 3, 1, 1, 2, b))});
    f.Burn();
    auto* browse = Ctl<QPushButton>(*f.dlg, CFenwrightDlg::IDC_BROWSE);
    EXPECT_FALSE(browse->isEnabled());
    // After the first record's success the worker goes on: the controls stay disabled.
    ASSERT_TRUE(WaitUntil([&] { return f.Log().contains(QStringLiteral("设置请求格式成功")); }, 30000));
    EXPECT_FALSE(browse->isEnabled());
    EXPECT_FALSE(Ctl<QTreeWidget>(*f.dlg, CFenwrightDlg::IDC_RECORDS)->isEnabled());
    ASSERT_TRUE(f.WaitIdle());
    const auto images = f.loader.Images();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_TRUE(images[0].data == a);
    EXPECT_TRUE(images[1].data == b);
    EXPECT_EQ(images[0].name, "pack.bin");
    EXPECT_EQ(f.loader.RequestFormats(),
              (std::vector<std::pair<BYTE, BYTE>>{{0, 0}, {1, 0}, {0, 2}, {1, 2}}));
    const QString log = f.Log();
    EXPECT_TRUE(log.startsWith(SuccessLog(3000))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("s\n设置请求格式成功\n串口打开成功")));
    EXPECT_TRUE(log.contains(SuccessLog(1500)));
    EXPECT_TRUE(log.endsWith(QStringLiteral("s\n设置请求格式成功")));
    EXPECT_EQ(f.Result()->text(), QStringLiteral("下载成功"));
    EXPECT_EQ(f.Result()->m_crText, QColor(0, 0, 0));
    EXPECT_EQ(Ctl<QLabel>(*f.dlg, CFenwrightDlg::IDC_PROGRESS_TEXT)->text(), QStringLiteral("下载进度100%"));
    EXPECT_EQ(Ctl<QProgressBar>(*f.dlg, CFenwrightDlg::IDC_PROGRESS)->value(), 100);
    EXPECT_EQ(Ctl<QLabel>(*f.dlg, CFenwrightDlg::IDC_ONLINE)->text(),
              QStringLiteral("在线设备:\n产品系列:KV600系列\n产品型号:KV620R\n"));
    const QString shot = QDir(testenv::BinDir() + QStringLiteral("/.."))
                             .absoluteFilePath(QStringLiteral("fenwright-dialog.png"));
    EXPECT_TRUE(f.dlg->grab().save(shot, "PNG"));
}

TEST(FenwrightDlg, UntickedRowIsNotBurnt)
{
    Fixture f;
    const auto b = fwtest::Pattern(700, 2);
    f.Browse({Kv620r(0, 900, 1), PackRecord(Record(1, 1, 1, 3, 1, 1, 2, b))});
    Ctl<QTreeWidget>(*f.dlg, CFenwrightDlg::IDC_RECORDS)->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    f.Burn();
    ASSERT_TRUE(f.WaitIdle());
    const auto images = f.loader.Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_TRUE(images[0].data == b);
    EXPECT_EQ(images[0].chipType, 2);
}

TEST(FenwrightDlg, FailuresReadAsTheLogAndResultSay)
{
    struct Case
    {
        const char* what;
        std::function<void(sim::BootSimConfig&)> cfg;
        QString log;
    };
    const Case cases[] = {
        {"label mismatch", [](sim::BootSimConfig& c) { c.SetLabel(1, 1, 1, 5, 1, 1); },
         QStringLiteral("串口打开成功\n读电子标签成功\n产品型号校验失败, 烧录文件中产品型号为KV620R, "
                        "在线设备产品型号为KV620C")},
        {"transfer failure", [](sim::BootSimConfig& c) { c.neverSendC = true; },
         QStringLiteral(
             "串口打开成功\n读电子标签成功\n电子标签校验成功\n读伺服状态成功\n跳转请求成功\n设置波特率成功\n"
             "数据长度100字节,开始下载数据...\n开始擦除数据，请等待.....\n擦除数据失败\n数据下载失败")},
        {"status not ready", [](sim::BootSimConfig& c) { c.status = 0x0301; },
         QStringLiteral("串口打开成功\n读电子标签成功\n电子标签校验成功\n伺服状态不允许升级(0x0301)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::BootSimConfig cfg = Fixture::DefaultConfig();
        c.cfg(cfg);
        Fixture f(cfg);
        f.Browse({Kv620r(0, 100, 1), Kv620r(2, 100, 2)});
        f.Burn();
        ASSERT_TRUE(f.WaitIdle());
        EXPECT_EQ(f.Log(), c.log);
        EXPECT_EQ(f.Result()->text(), QStringLiteral("下载失败"));
        EXPECT_EQ(f.Result()->m_crText, QColor(255, 0, 0));
        EXPECT_TRUE(f.loader.Images().size() <= 1u);
    }
}

TEST(FenwrightDlg, ClosingDuringTransferEndsTheBlockAndTheBatch)
{
    sim::BootSimConfig cfg = Fixture::DefaultConfig();
    cfg.paceBaud = 115200; // about 0.1 s per block
    Fixture f(cfg);
    f.Browse({Kv620r(0, 60 * 1024, 1), Kv620r(2, 2048, 2)});
    f.Burn();
    ASSERT_TRUE(WaitUntil([&] { return f.loader.BlockNumbers().size() >= 2; }, 30000));
    Ctl<QPushButton>(*f.dlg, CFenwrightDlg::IDC_CLOSE)->click();
    EXPECT_FALSE(f.dlg->isVisible());
    f.dlg->WaitForWorkerOut();
    const auto blocks = f.loader.BlockNumbers();
    EXPECT_LT(blocks.size(), 60u);
    EXPECT_EQ(f.loader.EotCount(), 2);
    // The null header needs no answer: the loader may still be taking it.
    ASSERT_TRUE(WaitUntil([&] { return !f.loader.Images().empty(); }, 30000));
    const auto images = f.loader.Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_FALSE(images[0].complete);
    // No further record was started.
    EXPECT_EQ(f.loader.RequestFormats().size(), 1u);
}

// Closed right after the jump the dialog goes within one exchange, and the loader never gets the
// YModem header (which would make it erase the flash). With the real pauses: a worker that waited
// them out would take seconds.
TEST(FenwrightDlg, ClosingRightAfterTheJumpSendsNoHeader)
{
    struct Case
    {
        const char* what;
        bool escape;
        bool silentAfterJump;
    } cases[] = {{"Close, loader answering", false, false},
                 {"Esc, loader silent after the jump", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::BootSimConfig cfg = Fixture::DefaultConfig();
        cfg.silentAfterJump = c.silentAfterJump;
        Fixture f(cfg);
        f.dlg->m_timings = CDownloadHost::Timings{};
        f.Browse({Kv620r(0, 4096, 1)});
        f.Burn();
        ASSERT_TRUE(WaitUntil(
            [&] {
                const auto commands = f.loader.Commands();
                return std::find(commands.begin(), commands.end(), 0x46) != commands.end();
            },
            30000));
        const auto start = std::chrono::steady_clock::now();
        if (c.escape) {
            f.dlg->reject(); // what Esc runs
        } else {
            Ctl<QPushButton>(*f.dlg, CFenwrightDlg::IDC_CLOSE)->click();
        }
        EXPECT_FALSE(f.dlg->isVisible());
        f.dlg->WaitForWorkerOut();
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        EXPECT_FALSE(f.dlg->isVisible());
        EXPECT_FALSE(f.dlg->WorkerRunning());
        EXPECT_LT(ms, 1000); // one exchange is 200 ms; the pauses and retries left were seconds
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(f.loader.HeaderCount(), 0);
        EXPECT_TRUE(f.loader.Images().empty());
    }
}

// Closed while the loader erases its flash (8 s) half a second after the header: the window goes
// at once and the program keeps handling its events; the worker stops waiting for the erase, sends
// no data block and ends the batch: the first end of transmission, whose acknowledgement does not
// come while the loader erases, and nothing after it. The program ends once the worker is out.
TEST(FenwrightDlg, ClosingDuringTheEraseLeavesTheEndSequenceToTheWorker)
{
    sim::BootSimConfig cfg = Fixture::DefaultConfig();
    cfg.eraseMs = 8000;
    Fixture f(cfg);
    f.Browse({Kv620r(0, 4096, 1)});
    f.Burn();
    ASSERT_TRUE(WaitUntil([&] { return f.loader.HeaderCount() == 1; }, 30000));
    WaitUntil([] { return false; }, 500);
    f.dlg->reject();
    EXPECT_FALSE(f.dlg->isVisible());
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    f.dlg->WaitForWorkerOut(); // what the program does before it ends
    tick.stop();
    EXPECT_FALSE(f.dlg->WorkerRunning());
    EXPECT_GT(ticks, 0); // the event loop ran while the worker finished
    // The loader reads what came once its erase is over.
    ASSERT_TRUE(WaitUntil([&] { return f.loader.EotCount() >= 1; }, 30000));
    EXPECT_EQ(f.loader.EotCount(), 1);
    EXPECT_TRUE(f.loader.BlockNumbers().empty());
    EXPECT_TRUE(f.loader.Images().empty()); // no null header ended the batch
    EXPECT_EQ(f.loader.HeaderCount(), 1);
    EXPECT_FALSE(f.Log().contains(QStringLiteral("擦除数据失败")));
}

// Each record starts from 0%: a record that fails after an earlier one succeeded does not show
// the earlier 100% beside its failure.
TEST(FenwrightDlg, FailedSecondRecordShowsItsOwnProgress)
{
    Fixture f;
    // The second record is for another model than the drive's: its label check fails.
    f.Browse({Kv620r(0, 2048, 1), PackRecord(Record(1, 1, 1, 5, 1, 1, 2, fwtest::Pattern(100, 2)))});
    f.Burn();
    ASSERT_TRUE(f.WaitIdle());
    ASSERT_EQ(f.loader.Images().size(), 1u);
    EXPECT_EQ(f.Result()->text(), QStringLiteral("下载失败"));
    EXPECT_EQ(Ctl<QLabel>(*f.dlg, CFenwrightDlg::IDC_PROGRESS_TEXT)->text(), QStringLiteral("下载进度0%"));
    EXPECT_EQ(Ctl<QProgressBar>(*f.dlg, CFenwrightDlg::IDC_PROGRESS)->value(), 0);
}

// The step-17 text gives the length its message carried, whatever record the worker is on now.
TEST(FenwrightDlg, DataLengthTextTakesTheLengthOfItsMessage)
{
    Fixture f;
    f.dlg->m_curPayloadLength = 7;
    f.dlg->OnMessage(WM_BURN_LOG, 4, 123456);
    EXPECT_EQ(f.Log(), QStringLiteral("数据长度123456字节,开始下载数据..."));
}

// A long device path fits the port box (or shows whole as its tip); the log box holds ten lines.
TEST(FenwrightDlg, PortBoxAndLogBoxHaveRoom)
{
    Fixture f;
    auto* port = Ctl<QComboBox>(*f.dlg, CFenwrightDlg::IDC_PORT);
    const QString longPath = QStringLiteral("/dev/serial/by-id/usb-Kovalin_USB_RS485-if00");
    port->addItem(longPath, longPath);
    port->setCurrentIndex(port->count() - 1);
    QLineEdit* edit = port->lineEdit();
    EXPECT_GE(edit->contentsRect().width(), edit->fontMetrics().horizontalAdvance(longPath));
    EXPECT_EQ(port->toolTip(), longPath);
    const QString pts = QString::fromStdString(f.loader.SlavePath());
    port->setCurrentIndex(port->findText(pts));
    EXPECT_EQ(port->toolTip(), pts);
    // Nothing of the row is covered by the online-device text.
    const QRect online = Ctl<QLabel>(*f.dlg, CFenwrightDlg::IDC_ONLINE)->geometry();
    EXPECT_FALSE(port->geometry().intersects(online));

    auto* log = Ctl<QPlainTextEdit>(*f.dlg, CFenwrightDlg::IDC_LOG);
    EXPECT_GE(log->viewport()->height(), 10 * log->fontMetrics().lineSpacing());
    const QRect progress = Ctl<QProgressBar>(*f.dlg, CFenwrightDlg::IDC_PROGRESS)->geometry();
    EXPECT_GE(progress.top(), log->geometry().bottom());
    EXPECT_LE(Ctl<QPushButton>(*f.dlg, CFenwrightDlg::IDC_CLOSE)->geometry().bottom(), f.dlg->height());
}

// The shipped sample container burns into a loader with the label the run script gives it.
TEST(FenwrightDlg, ShippedSampleBurnsIntoTheDemoLoader)
{
    Fixture f;
    f.openPath = testenv::BinDir() + QStringLiteral("/firmware/KV620R-demo.bin");
    Ctl<QPushButton>(*f.dlg, CFenwrightDlg::IDC_BROWSE)->click();
    auto* list = Ctl<QTreeWidget>(*f.dlg, CFenwrightDlg::IDC_RECORDS);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("KV620R"));
    f.Burn();
    ASSERT_TRUE(f.WaitIdle());
    EXPECT_EQ(f.Result()->text(), QStringLiteral("下载成功"));
    ASSERT_EQ(f.loader.Images().size(), 2u);
    EXPECT_TRUE(f.loader.Images()[1].complete);
}

TEST(FenwrightApp, RunningCopyIsFoundByItsName)
{
    App();
    const QString name = QStringLiteral("fw-beacon-%1").arg(QCoreApplication::applicationPid());
    CInstanceBeacon first;
    CInstanceBeacon second;
    ASSERT_TRUE(first.Listen(name));
    EXPECT_FALSE(second.Listen(name)); // the copy that runs keeps the name
    int asked = 0;
    QObject::connect(&first, &CInstanceBeacon::activationRequested, [&] { ++asked; });
    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write("activate\n");
    client.waitForBytesWritten(5000);
    client.disconnectFromServer();
    EXPECT_TRUE(WaitUntil([&] { return asked == 1; }, 10000));
}
