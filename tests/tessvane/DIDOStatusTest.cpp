// Tessvane's DI/DO monitor against slaves of the in-process simulated segment seeded from the
// shipped model: the rows of both families, the function names, the lamps, the mode questions and
// the force words in the order the drive receives them, the release on No, on close and when it
// fails, and the page the frame chooses.
#include "shell/tessvane/DIDOStatusDlg.h"

#include "params/tessvane/ParamDatabase.h"
#include "platform/UserPrompt.h"
#include "shell/tessvane/ShellRegistration.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "tests/tessvane/TvSegment.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace tessvane;

namespace {
constexpr uint32_t kAbortRefused = 0x08000020;

QString U(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

class TvDIDOStatusTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ecattest::InProcessLine> m_line;
    std::unique_ptr<CSysParam> m_settings;
    CProjectModule* m_module = nullptr;
    std::shared_ptr<sim::DIDOResponder> m_dido;
    QStringList m_prompts;
    QList<int> m_answers; // Yes/No answers in turn (Yes when none is left)

    sim::EcatSlave& Slave() { return m_line->segment.Slave(2); }
    // (register, value) of every write to the slave, in order.
    QList<QPair<int, int>> Writes()
    {
        QList<QPair<int, int>> out;
        for (const auto& r : Slave().Requests())
            if (!r.upload && r.data.size() == 2 && r.index >= 0x2000 && r.index <= 0x20FF)
                out.append(
                    {sim::EcatDriveHook::RegisterOf(r.index, r.subindex), r.data[0] | (r.data[1] << 8)});
        return out;
    }
    uint16_t Object(uint16_t reg)
    {
        const auto b =
            Slave().Object(sim::EcatDriveModel::ObjectIndex(reg), sim::EcatDriveModel::ObjectSubindex(reg));
        return b && b->size() == 2 ? uint16_t((*b)[0] | ((*b)[1] << 8)) : 0xFFFF;
    }
    template <class T> static T* Control(QWidget& page, int id)
    {
        return page.findChild<T*>(QString::number(id));
    }
    // The lamp's colour at its centre.
    static QColor Lamp(QWidget& page, int id)
    {
        const QPixmap pixmap = Control<QLabel>(page, id)->pixmap();
        return pixmap.toImage().pixelColor(8, 8);
    }
    static bool Green(const QColor& c) { return c.green() > 150 && c.red() < 60; }

private slots:
    void initTestCase()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if ((r.style & MB_YESNO) && !m_answers.isEmpty())
                a.button = m_answers.takeFirst();
            return a;
        });
        m_line = std::make_unique<ecattest::InProcessLine>(2);
        std::string error;
        QVERIFY2(tvtest::SeedFromShippedModel(*m_line, 2, &error), error.c_str());
        auto hook = sim::EcatDriveHook::Attach(Slave());
        m_dido = sim::AttachDIDO(Slave(), *hook);

        m_settings = std::make_unique<CSysParam>();
        CGlobalModule* model = LoadGlobalModule("KV620E_2.1.mdb", tvtest::ShippedModel(), QString());
        QVERIFY(model);
        tvtest::AddModules(*m_settings, model, {2});
        m_module = m_settings->m_pProjectModuleAgent->FindModule("2");
        QVERIFY(tvtest::LinkOnSegment(*m_settings, 2));
    }
    void cleanupTestCase()
    {
        tvtest::CloseSegment(m_settings, m_line);
        platform::SetPromptHandler(nullptr);
    }
    void init()
    {
        m_prompts.clear();
        m_answers.clear();
        m_settings->m_pCurModule = m_module;
        m_settings->m_nDriveSeries = 1;
        Slave().ClearKnobs();
        for (uint16_t reg : {0x031E, 0x031F, 0x0320})
            Slave().SetObject16(sim::EcatDriveModel::ObjectIndex(reg),
                                sim::EcatDriveModel::ObjectSubindex(reg), 0);
        m_dido->SetInputs(0x01FF);
        m_dido->SetOutputs(0x001F);
        Slave().ClearRequests();
    }

    void etherCATPageRowsNamesAndLamps()
    {
        auto* page = new CDIDOStatusDlg(*m_settings);
        QPointer<CDIDOStatusDlg> alive(page);
        QCOMPARE(page->objectName(), QString("6102"));
        QCOMPARE(page->windowTitle(), U("DIDO状态监控"));
        page->show();
        QVERIFY(Control<QLabel>(*page, 6675)->isHidden()); // DI7
        QVERIFY(Control<QCheckBox>(*page, 6279)->isHidden());
        QVERIFY(!Control<QLabel>(*page, 6692) && !Control<QLabel>(*page, 6693)); // no DO4, DO5
        QVERIFY(Control<QRadioButton>(*page, 6688)->isChecked());
        for (int id : {6273, 6278, 6280, 6281, 6270, 6272}) {
            QVERIFY(!Control<QCheckBox>(*page, id)->isEnabled());
            QCOMPARE(Control<QCheckBox>(*page, id)->text(), U("强制-L"));
        }
        QVERIFY(!Green(Lamp(*page, 6669)));
        // The functions of the model's defaults, through the choices of P0314 and P0320.
        // The names of a cycle reach the boxes with the next cycle's state words.
        QTRY_COMPARE_WITH_TIMEOUT(Control<QLineEdit>(*page, 1118)->text(), U("伺服准备好"), 5000); // DO1
        QCOMPARE(Control<QLineEdit>(*page, 6680)->text(), U("伺服使能"));
        QCOMPARE(Control<QLineEdit>(*page, 1117)->text(), U("原点开关")); // HDI1: 0x030E = 31
        QCOMPARE(Control<QLineEdit>(*page, 1121)->text(), QString());     // HDI2: the slave has no 0x0310
        // A state bit of 0 is green, 1 grey.
        m_dido->SetInputs(0x01FE);
        m_dido->SetOutputs(0x001D);
        QTRY_VERIFY_WITH_TIMEOUT(Green(Lamp(*page, 6669)), 5000);
        QVERIFY(!Green(Lamp(*page, 6670)));
        QTRY_VERIFY_WITH_TIMEOUT(Green(Lamp(*page, 6678)), 5000); // DO2
        QVERIFY(!Green(Lamp(*page, 6677)));
        QVERIFY(page->grab().save(testenv::ShotPath("tessvane-dido.png"), "PNG"));

        // Closing releases the force and joins the worker before the page goes.
        Slave().ClearRequests();
        QVERIFY(page->close());
        QCOMPARE(Writes(), (QList<QPair<int, int>>{{0x031E, 0}, {0x031F, 0x01BF}, {0x0320, 0}}));
        QTRY_VERIFY(!alive);
    }

    void forcingAnInputAndAnOutput()
    {
        CDIDOStatusDlg page(*m_settings);
        Control<QRadioButton>(page, 6687)->click();
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].startsWith(U("强制DI功能，伺服可能会产生连续旋转动作")));
        QCOMPARE(Writes(), (QList<QPair<int, int>>{{0x031E, 1}}));
        QVERIFY(Control<QCheckBox>(page, 6273)->isEnabled());
        QVERIFY(!Control<QCheckBox>(page, 6270)->isEnabled());

        // A checked input box clears its bit: the input is forced high, its lamp goes green.
        Slave().SetObject16(0x2003, 0x20, 0x01BF);
        Slave().ClearRequests();
        Control<QCheckBox>(page, 6274)->click(); // DI2, bit 1
        QCOMPARE(Writes(), (QList<QPair<int, int>>{{0x031F, 0x01BD}}));
        QCOMPARE(Control<QCheckBox>(page, 6274)->text(), U("强制-H"));
        QTRY_VERIFY_WITH_TIMEOUT(Green(Lamp(page, 6670)), 5000);
        Control<QCheckBox>(page, 6274)->click();
        QCOMPARE(Object(0x031F), uint16_t(0x01BF));
        QCOMPARE(Control<QCheckBox>(page, 6274)->text(), U("强制-L"));

        // Outputs: a checked box sets its bit.
        m_prompts.clear();
        Control<QRadioButton>(page, 6689)->click();
        QVERIFY(m_prompts[0].startsWith(U("强制DO仿真功能，可能导致：")));
        QVERIFY(!Control<QCheckBox>(page, 6273)->isEnabled());
        QVERIFY(Control<QCheckBox>(page, 6272)->isEnabled());
        Slave().ClearRequests();
        Control<QCheckBox>(page, 6272)->click(); // DO3, bit 2
        QCOMPARE(Writes(), (QList<QPair<int, int>>{{0x0320, 0x0004}}));
        QCOMPARE(Control<QCheckBox>(page, 6272)->text(), U("强制-H"));

        // Both, then off: the mode 0, then the release.
        Control<QRadioButton>(page, 6691)->click();
        QVERIFY(Control<QCheckBox>(page, 6273)->isEnabled() && Control<QCheckBox>(page, 6270)->isEnabled());
        Slave().ClearRequests();
        Control<QRadioButton>(page, 6688)->click();
        QCOMPARE(Writes(), (QList<QPair<int, int>>{{0x031E, 0}, {0x031E, 0}, {0x031F, 0x01BF}, {0x0320, 0}}));
        QVERIFY(!Control<QCheckBox>(page, 6272)->isEnabled());
        QVERIFY(!Control<QCheckBox>(page, 6272)->isChecked());
        QCOMPARE(Control<QCheckBox>(page, 6272)->text(), U("强制-L"));
    }

    void declinedQuestionReleasesAndShowsForcingOff()
    {
        CDIDOStatusDlg page(*m_settings);
        m_answers = {IDNO};
        Control<QRadioButton>(page, 6691)->click();
        QVERIFY(m_prompts[0].contains(U("\n\n强制DO仿真功能")));
        QCOMPARE(Writes(), (QList<QPair<int, int>>{{0x031E, 0}, {0x031F, 0x01BF}, {0x0320, 0}}));
        QVERIFY(Control<QRadioButton>(page, 6688)->isChecked());
        QVERIFY(!Control<QCheckBox>(page, 6273)->isEnabled());
    }

    void failuresOfTheModeAndLevelWrites()
    {
        CDIDOStatusDlg page(*m_settings);
        page.setAttribute(Qt::WA_DeleteOnClose, false);   // on the stack
        Slave().AbortObject(0x2003, 0x1F, kAbortRefused); // 0x031E
        Control<QRadioButton>(page, 6687)->click();
        QCOMPARE(m_prompts.last(), U("通信失败！"));
        QVERIFY(!Control<QCheckBox>(page, 6273)->isEnabled());
        Slave().AbortObject(0x2003, 0x1F, 0);

        Control<QRadioButton>(page, 6687)->click();
        QVERIFY(Control<QCheckBox>(page, 6273)->isEnabled());
        // A level word that cannot be read: nothing written, the box back as it was.
        Slave().AbortObject(0x2003, 0x20, kAbortRefused);
        Slave().ClearRequests();
        Control<QCheckBox>(page, 6273)->click();
        QVERIFY(Writes().isEmpty());
        QVERIFY(!Control<QCheckBox>(page, 6273)->isChecked());
        QCOMPARE(Control<QCheckBox>(page, 6273)->text(), U("强制-L"));

        // A release that fails on close is reported; No keeps the page, Yes lets it go.
        Slave().AbortObject(0x2003, 0x1F, kAbortRefused);
        m_prompts.clear();
        m_answers = {IDNO};
        QVERIFY(!page.close());
        QCOMPARE(m_prompts.size(), 2);
        QCOMPARE(m_prompts[0], U("通信失败！"));
        QVERIFY(page.IsMonitoring());
        m_answers = {IDYES};
        QVERIFY(page.close());
        QVERIFY(!page.IsMonitoring());
        Slave().AbortObject(0x2003, 0x20, 0);
        Slave().AbortObject(0x2003, 0x1F, 0);
    }

    void moduleWithoutTheNameDefinitionsKeepsMonitoring()
    {
        m_settings->m_pCurModule = nullptr;
        CDIDOStatusDlg page(*m_settings);
        m_dido->SetInputs(0x01FE);
        QTRY_VERIFY_WITH_TIMEOUT(Green(Lamp(page, 6669)), 5000);
        QCOMPARE(Control<QLineEdit>(page, 6680)->text(), QString());
    }

    void otherSeriesPage()
    {
        m_settings->m_nDriveSeries = 0;
        CDIDOStatusPDlg page(*m_settings);
        page.setAttribute(Qt::WA_DeleteOnClose, false); // on the stack
        QCOMPARE(page.objectName(), QString("6808"));
        // Names at once, before the worker's first cycle.
        QCOMPARE(Control<QLineEdit>(page, 6680)->text(), U("伺服使能"));
        for (int id : {6675, 6692, 6693})
            QVERIFY(Control<QLabel>(page, id) && !Control<QLabel>(page, id)->isHidden());
        QCOMPARE(Control<QLineEdit>(page, 1123)->text(), U("警告输出")); // DO5: 0x031C = 12
        page.show();
        QVERIFY(page.grab().save(testenv::ShotPath("tessvane-dido-p.png"), "PNG"));
        Slave().ClearRequests();
        QVERIFY(page.close());
        QCOMPARE(Writes(), (QList<QPair<int, int>>{{0x031E, 0}, {0x031F, 0x01FF}, {0x0320, 0}}));
    }

    void theFrameOpensThePageOfTheSeries()
    {
        CMainFrameRegistry windows;
        RegisterShellWindows(windows);
        QVERIFY(windows.FindToolDialog(ID_SERVO_ERRHELP)->modal);
        QVERIFY(!windows.FindToolDialog(ID_DIDO_STATUS)->modal);
        CMainFrame frame(*m_settings, std::move(windows));
        m_settings->m_bDeviceInfoValid = 1;
        frame.UpdateCommandStates();
        for (int series : {2, 7}) {
            m_settings->m_nDriveSeries = series;
            frame.RunCommand(ID_DIDO_STATUS);
            QDialog* page = frame.ToolWindow(ID_DIDO_STATUS);
            QVERIFY(page);
            QCOMPARE(page->objectName(), QString(series == 2 ? "6102" : "6808"));
            QVERIFY(page->close()); // gone: the next command makes the page anew
            QTRY_VERIFY(!frame.ToolWindow(ID_DIDO_STATUS));
        }
        m_settings->m_bDeviceInfoValid = 0;
        frame.Shutdown();
        if (!m_settings->m_pLink->IsLinkOpen())
            QVERIFY(m_settings->m_pLink->Reconnect());
    }
};

QTEST_MAIN(TvDIDOStatusTest)
#include "DIDOStatusTest.moc"
