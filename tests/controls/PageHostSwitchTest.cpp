// A page worker and the database switch of the main frame: the frame closes the views before it
// reloads the records, and the page's worker must be gone by then.
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/CardContainerDlg.h"
#include "shell/controls/TCard.h"
#include "shell/kovalin/MainFrame.h"
#include "sim/drive/DriveSim.h"
#include "support/ConnectedProgram.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace kovalin;

namespace {

std::atomic<int> g_alive{0};

class PollingPage : public TCard
{
public:
    using TCard::TCard;
    ~PollingPage() override { OnDestroy(); }
    BOOL OnInitDialog() override
    {
        TCard::OnInitDialog();
        ++g_alive;
        m_worker = std::thread([this] {
            while (!m_quit) {
                UINT value = 0;
                GetSysParam().m_ModbusOper.ReadReg16(0x2028, &value, 1);
                ++m_reads;
            }
        });
        return TRUE;
    }
    void OnDestroy() override
    {
        m_quit = true;
        if (m_worker.joinable()) {
            m_worker.join();
            --g_alive;
        }
    }
    std::atomic<bool> m_quit{false};
    std::atomic<int> m_reads{0};
    std::thread m_worker;
};

} // namespace

class PageHostSwitchTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    sim::DriveSim& m_sim = m_program.drive;

private slots:
    void databaseSwitchReloadsWithNoWorkerAlive()
    {
        QString error;
        QVERIFY2(m_program.Install("pagehost_switch", &error), qPrintable(error));
        CSysParam& settings = GetSysParam();
        settings.m_Settings.m_strLanguage = "EN";
        SetUILanguage(LANG_ENGLISH_US);
        SetLanguageTextFile(LanguageTextFileFor(m_program.install, LANG_ENGLISH_US));
        testsupport::ConnectedProgram::Options options;
        options.groups = true;
        options.connected = false;
        QVERIFY2(m_program.Connect(options, &error), qPrintable(error));
        settings.m_pDeviceModel = settings.m_Catalogue.FindModelByName("KV620R");
        QVERIFY(settings.m_pDeviceModel);

        const QString chosen = settings.m_strDatabaseDir + "/KV620A.mdb";
        platform::SetPromptHandler([chosen](const platform::PromptRequest& r) {
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::OpenFile)
                a.path = chosen;
            return a;
        });

        QList<PollingPage*> pages;
        QList<int> aliveAtOpen;
        CMainFrameRegistry windows;
        windows.SetChildFactory(ChildKind::Function, [&](CMainFrame*) {
            aliveAtOpen.append(g_alive.load());
            auto* view = new QWidget;
            auto* host = new CCardContainerDlg(view);
            host->setGeometry(0, 0, 400, 300);
            auto* page = new PollingPage;
            pages.append(page);
            host->AddPage(6829, page);
            return view;
        });
        {
            CMainFrame frame(settings, nullptr, windows);
            frame.show();
            frame.UpdateCommandStates();
            QVERIFY(frame.Action(ID_FUNCTION_VIEW)->isEnabled());
            frame.RunCommand(ID_FUNCTION_VIEW);
            QVERIFY(frame.ChildFrame(ChildKind::Function));
            QTRY_VERIFY(pages.back()->m_reads > 3);
            frame.RunCommand(ID_PARA_DISCONN_VIEW);
            QCOMPARE(settings.m_strDatabase, QString("KV620A.mdb"));
            QCOMPARE(aliveAtOpen, (QList<int>{0, 0})); // the reopened view found no worker left
            QCOMPARE(g_alive.load(), 1);
        }
        QCOMPARE(g_alive.load(), 0);
        m_program.Stop();
    }
};

QTEST_MAIN(PageHostSwitchTest)
#include "PageHostSwitchTest.moc"
