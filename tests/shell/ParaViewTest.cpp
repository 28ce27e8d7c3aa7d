// The parameter view against the simulated drive seeded from a shipped model database.
#include "shell/kovalin/ParaView.h"
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/ParamMap.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/kovalin/MyListCtrl.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

using namespace kovalin;

class ParaViewTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;
    QString m_install;

    QSet<int> ReadAddresses() const
    {
        QSet<int> out;
        for (const auto& r : m_sim.Requests())
            if (r.frame.size() >= 6 && r.frame[1] == 0x03)
                out.insert((r.frame[2] << 8) | r.frame[3]);
        return out;
    }
    static int AddressOf(const QString& code)
    {
        CDBPARAMETER p;
        GetSysParam().GetParam(code, p);
        return p.m_nAddress;
    }

private slots:
    void initTestCase()
    {
        m_install = testenv::ScratchDir("paraview");
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/RoruZiza", m_install + "/RoruZiza"));
        QVERIFY(testenv::CopyTree(testenv::BinDir() + "/Help", m_install + "/Help"));
        SetExeDirectory(m_install);
        platform::SetPromptHandler(
            [](const platform::PromptRequest& r) { return platform::DefaultAnswer(r); });
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        SetLanguageTextFile(LanguageTextFileFor(m_install, LANG_CHINESE_SIMPLIFIED));
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = m_install + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620R.mdb";
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
        QVERIFY(sys.LoadGroups());
        QVERIFY(m_sim.Start());
        m_sim.SetLowWordFirst(true); // as the settings read 32-bit pairs
        sys.m_bLowWordFirst = TRUE;
        QVERIFY(m_sim.SeedFromModelDatabase((sys.m_strDatabaseDir + sys.m_strDatabase).toStdString()) > 250);
        m_sim.SeedStatusRegisters();
        QVERIFY(
            sys.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
        sys.m_bConnected = TRUE;
    }
    void cleanupTestCase()
    {
        GetSysParam().m_bConnected = FALSE;
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
        SetExeDirectory(QString());
    }

    void autoReadFollowsTheRowsOnShow()
    {
        CParaView view(GetSysParam());
        view.resize(1400, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SelectGroup(QString(), true);
        QVERIFY(view.m_model->rowCount() > 100);
        QVERIFY(view.IsRefreshRunning());
        const QString first = view.m_model->Rows().front();
        const QString last = view.m_model->Rows().back();
        m_sim.ClearRequests();
        QTRY_VERIFY_WITH_TIMEOUT(ReadAddresses().contains(AddressOf(first)), 3000);
        QVERIFY(!ReadAddresses().contains(AddressOf(last)));
        QTRY_VERIFY(view.m_model->index(0, ColDriveValue).data().toString() != "--");

        view.m_list->scrollToBottom();
        QCoreApplication::processEvents();
        m_sim.ClearRequests();
        QTRY_VERIFY_WITH_TIMEOUT(ReadAddresses().contains(AddressOf(last)), 3000);
        m_sim.ClearRequests();
        QTest::qWait(700);
        QVERIFY(!ReadAddresses().contains(AddressOf(first)));

        // Off: no traffic from the view and every drive cell "--".
        view.m_autoRead->setChecked(false);
        QVERIFY(!view.IsRefreshRunning());
        m_sim.ClearRequests();
        QTest::qWait(700);
        QCOMPARE(m_sim.RequestCount(), size_t(0));
        for (int row : {0, 100, view.m_model->rowCount() - 1})
            QCOMPARE(view.m_model->index(row, ColDriveValue).data().toString(), QString("--"));
        view.m_autoRead->setChecked(true);
        QVERIFY(view.IsRefreshRunning());
        view.close();
        QVERIFY(!view.IsRefreshRunning()); // the close stops the worker, not only the destructor
    }

    void levelTwoAsksForTheCode()
    {
        CParaView view(GetSysParam());
        int asked = 0;
        bool answer = false;
        view.m_askFactoryAccess = [&] {
            ++asked;
            return answer;
        };
        const int groups = view.m_tree->topLevelItem(0)->childCount();
        view.m_level->setCurrentIndex(2);
        view.OnLevelChanged(2);
        QCOMPARE(asked, 1);
        QCOMPARE(view.m_level->currentIndex(), 0);
        QCOMPARE(view.m_tree->topLevelItem(0)->childCount(), groups);
        answer = true;
        view.m_level->setCurrentIndex(2);
        view.OnLevelChanged(2);
        QCOMPARE(view.m_nLevel, 2);
        QVERIFY(view.m_tree->topLevelItem(0)->childCount() >= groups);
        view.SelectGroup(QString(), false);
        const int all = view.m_model->rowCount();
        view.m_level->setCurrentIndex(0);
        view.OnLevelChanged(0);
        view.SelectGroup(QString(), false);
        QVERIFY(view.m_model->rowCount() < all);
        QCOMPARE(asked, 2);
    }

    void linkControlsFollowTheStatus()
    {
        CParaView view(GetSysParam());
        QVERIFY(!view.m_autoRead->isEnabled());
        view.EnableLinkControls(TRUE);
        QVERIFY(view.m_autoRead->isEnabled());
        view.EnableLinkControls(FALSE);
        QVERIFY(!view.m_autoRead->isEnabled());
    }

    void databaseSwitchLeavesNoReaderAlive()
    {
        CSysParam& settings = GetSysParam();
        settings.m_pDeviceModel = settings.m_Catalogue.FindModelByName("KV620R");
        QVERIFY(settings.m_pDeviceModel);
        const QString chosen = settings.m_strDatabaseDir + "/KV620A.mdb";
        platform::SetPromptHandler([chosen](const platform::PromptRequest& r) {
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.kind == platform::PromptRequest::OpenFile)
                a.path = chosen;
            return a;
        });
        QList<int> aliveAtOpen;
        CMainFrame::SetChildFactory(ChildKind::Parameter, [&](CMainFrame* frame) -> QWidget* {
            aliveAtOpen.append(CParaView::LiveWorkers());
            return new CParaFrame(GetSysParam(), frame);
        });
        {
            CMainFrame frame(settings);
            frame.resize(1400, 900);
            frame.show();
            frame.UpdateCommandStates();
            frame.RunCommand(ID_PARA_VIEW);
            QVERIFY(frame.ChildFrame(ChildKind::Parameter));
            QCOMPARE(CParaView::LiveWorkers(), 1);
            QTest::qWait(600);
            const QString shot =
                QDir(testenv::BinDir() + "/..").absoluteFilePath("kovalin-parameter-view.png");
            QVERIFY(frame.grab().save(shot, "PNG"));
            frame.RunCommand(ID_PARA_DISCONN_VIEW);
            QCOMPARE(settings.m_strDatabase, QString("KV620A.mdb"));
            QCOMPARE(aliveAtOpen, (QList<int>{0, 0}));
        }
        QCOMPARE(CParaView::LiveWorkers(), 0);
        CMainFrame::SetChildFactory(ChildKind::Parameter, nullptr);
    }
};

QTEST_MAIN(ParaViewTest)
#include "ParaViewTest.moc"
