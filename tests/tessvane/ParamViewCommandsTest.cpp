// The parameter view's drive commands over a slave of the in-process simulated
// segment, checked in the slave's request log: what is confirmed and written, the stop-state and
// factory guards, the EEPROM save and restart, the factory reset, the comparison modes, the
// read-and-save lists.
#include "shell/tessvane/ParamViewCommands.h"
#include "platform/LangText.h"
#include "platform/UserPrompt.h"
#include "shell/tessvane/ErrorManagerDlg.h"
#include "shell/tessvane/MotorSave.h"
#include "shell/tessvane/ParamTransferDlgs.h"
#include "sim/drive/FactoryRestoreResponder.h"
#include "sim/drive/SaveResponder.h"
#include "sim/ethercat/EcatDriveHook.h"
#include "tests/tessvane/TvSegment.h"

#include <QFile>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

using namespace tessvane;

class TvParamViewCommandsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<CSysParam> settings;
    std::unique_ptr<ecattest::InProcessLine> line;
    CGlobalModule* fixture = nullptr;
    std::shared_ptr<sim::SaveResponder> save;
    std::shared_ptr<sim::FactoryRestoreResponder> restore;
    QStringList messages;  // every message box text, in order
    QList<int> answers;    // the buttons of the questions (MB_YESNO), in order
    QStringList confirmed; // the confirmation list's lines
    bool acceptList = true, acceptLogin = false;
    bool busyShot = false;
    QTimer modalPoll;

    sim::EcatSlave& Slave() { return line->segment.Slave(1); }
    CProjectModule* Module() { return settings->m_pProjectModuleAgent->FindModule(QStringLiteral("1")); }
    CProjectVariable* Var(const char* code) { return Module()->FindVariable(QString::fromLatin1(code)); }
    void Set16(uint16_t reg, uint16_t value)
    {
        Slave().SetObject16(sim::EcatDriveModel::ObjectIndex(reg), sim::EcatDriveModel::ObjectSubindex(reg),
                            value);
    }
    // (register, value) of the writes the slave got, in order.
    QList<QPair<int, int>> Writes()
    {
        QList<QPair<int, int>> out;
        for (const auto& r : Slave().Requests())
            if (!r.upload && r.data.size() >= 2)
                out.append(
                    {sim::EcatDriveHook::RegisterOf(r.index, r.subindex), r.data[0] | (r.data[1] << 8)});
        return out;
    }
    int ReadsOf(int reg)
    {
        int n = 0;
        for (const auto& r : Slave().Requests())
            n += r.upload && sim::EcatDriveHook::RegisterOf(r.index, r.subindex) == reg;
        return n;
    }
    void Tick(std::initializer_list<const char*> codes, bool valid = true)
    {
        for (const char* c : codes) {
            Var(c)->m_bChecked = 1;
            Var(c)->m_bRawValid = valid;
        }
    }
    std::unique_ptr<CParamViewCommands> Commands(std::initializer_list<const char*> rows)
    {
        auto commands = std::make_unique<CParamViewCommands>(*settings, nullptr);
        for (const char* c : rows)
            commands->m_ShownParams.push_back(Var(c));
        commands->m_pModule = Module();
        return commands;
    }

private slots:
    void init()
    {
        platform::SetLanguageTextFile(testenv::BinDir() + "/tessvane/RoruZiza/english_US.ini");
        settings = std::make_unique<CSysParam>();
        line = std::make_unique<ecattest::InProcessLine>(1);
        const QString path = tvtest::MakeFixtureDatabase(testenv::ScratchDir(QStringLiteral("tv_cmds")),
                                                         QStringLiteral("Test_2.1.mdb"));
        fixture = LoadGlobalModule(QStringLiteral("Test_2.1.mdb"), path, QString());
        QVERIFY(fixture);
        tvtest::AddModules(*settings, fixture, {1});
        settings->m_strDatabase = QStringLiteral("Test_2.1.mdb");
        tvtest::SeedObjects(Slave(), *fixture, [](const CGlobalVariable& v) { return v.m_nDefault; });
        for (uint16_t reg : {0x2006, 0x2004, 0x0501, 0x0500})
            Set16(reg, 0);
        Set16(0x2028, 0x1000);
        Set16(0x0200, 21);
        Slave().SetObject32(sim::EcatDriveModel::ObjectIndex(0x0202),
                            sim::EcatDriveModel::ObjectSubindex(0x0202), 70000);
        auto hook = sim::EcatDriveHook::Attach(Slave());
        save = std::make_shared<sim::SaveResponder>();
        save->SetSaveTime(std::chrono::milliseconds(200));
        hook->AddBehaviour(save);
        std::map<uint16_t, uint16_t> defaults;
        for (const CGlobalVariable* v : fixture->m_Variables) {
            defaults[uint16_t(v->m_nAddress)] = uint16_t(v->m_nDefault);
            if (v->m_nWidth == 32)
                defaults[uint16_t(v->m_nAddress + 1)] = uint16_t(v->m_nDefault >> 16);
        }
        restore = std::make_shared<sim::FactoryRestoreResponder>(defaults);
        hook->AddBehaviour(restore);
        SetLinkSettings(settings.get());
        QVERIFY(tvtest::LinkOnSegment(*settings, 1));
        Slave().ClearRequests();
        messages.clear();
        answers.clear();
        confirmed.clear();
        acceptList = true;
        acceptLogin = false;
        busyShot = false;
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            platform::PromptAnswer a;
            if (r.kind == platform::PromptRequest::MessageBox) {
                messages << r.text;
                if ((r.style & 0xF) == MB_YESNO)
                    a.button = answers.isEmpty() ? IDNO : answers.takeFirst();
            }
            return a;
        });
        // The modal dialogs the commands run: the login and the list answered, the busy wait shot.
        modalPoll.setInterval(10);
        connect(&modalPoll, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* login = dynamic_cast<CFactoryPasswordLoginDlg*>(w))
                acceptLogin ? login->accept() : login->reject();
            else if (auto* list = dynamic_cast<CDlgParamUploadList*>(w)) {
                for (int i = 0; i < list->m_list->count(); ++i)
                    confirmed << list->m_list->item(i)->text();
                confirmed << QStringLiteral("caption:") + list->windowTitle();
                acceptList ? list->accept() : list->reject();
            } else if (auto* busy = dynamic_cast<kovalin::CProgressCustomDlg*>(w); busy && !busyShot)
                busyShot = busy->grab().save(testenv::ShotPath("tessvane-busy-wait.png"), "PNG");
        });
        modalPoll.start();
    }
    void cleanup()
    {
        modalPoll.stop();
        modalPoll.disconnect();
        platform::SetPromptHandler({});
        SetLinkSettings(nullptr);
        tvtest::CloseSegment(settings, line);
        platform::SetLanguageTextFile(QString());
    }

    void writeTickedLeavesOutReadOnlyAndUnreadRows()
    {
        Var("P0001")->m_nRawValue = -2;
        Tick({"P0001", "P0917"}); // P0917 is read-only
        Tick({"P0B10"}, false);   // "--": never read
        auto commands = Commands({"P0001", "P0917", "P0B10", "P0934"});
        commands->OnWriteTicked();
        QCOMPARE(confirmed.mid(0, 1), QStringList{QString::fromUtf8("【001】【First】")});
        QCOMPARE(confirmed.size(), 2);
        QCOMPARE(Writes(), (QList<QPair<int, int>>{{0x0001, 0xFFFE}}));
        QVERIFY(messages.isEmpty()); // no motor row: no EEPROM question
    }

    void noneTickedConfirmsAnEmptyListAndWritesNothing()
    {
        auto commands = Commands({"P0001", "P0B10"});
        commands->OnWriteTicked();
        QCOMPARE(confirmed.size(), 1);
        QVERIFY(confirmed[0].endsWith(QStringLiteral("no parameter is ticked")));
        QVERIFY(Writes().isEmpty());
        Commands({})->OnWriteTicked();
        QCOMPARE(messages, QStringList{QStringLiteral("The list holds no parameters!")});
    }

    void aStopStateParameterIsRefusedOnlyWhileTheServoIsEnabled_data()
    {
        QTest::addColumn<int>("state"); // -1: the state register does not answer
        QTest::addColumn<bool>("written");
        QTest::newRow("enabled") << 0x2000 << false;
        QTest::newRow("ready") << 0x1000 << true;
        QTest::newRow("no answer") << -1 << true;
    }
    void aStopStateParameterIsRefusedOnlyWhileTheServoIsEnabled()
    {
        QFETCH(int, state);
        QFETCH(bool, written);
        if (state < 0)
            Slave().RemoveObject(sim::EcatDriveModel::ObjectIndex(0x2028),
                                 sim::EcatDriveModel::ObjectSubindex(0x2028));
        else
            Set16(0x2028, uint16_t(state));
        Var("P0314")->m_nRawValue = 1; // RW 1
        Tick({"P0314"});
        Commands({"P0314"})->OnWriteTicked();
        QCOMPARE(Writes().contains({782, 1}), written);
        QCOMPARE(messages.contains(QString::fromUtf8(
                     "下载参数中包含停机设定参数，当前设备处于使能状态，请先进行断使能操作！")),
                 !written);
    }

    void aCancelledLoginLeavesTheFactoryParameterOut()
    {
        Tick({"P0001", "P0B10", "P0607"}); // P0607 needs the factory password and is a motor parameter
        acceptList = false;
        Commands({"P0001", "P0B10", "P0607"})->OnWriteTicked();
        QCOMPARE(confirmed, (QStringList{QString::fromUtf8("【001】【First】"),
                                         QString::fromUtf8("【002】【Hex】"), confirmed.value(2)}));
        QVERIFY(Writes().isEmpty());
        QVERIFY(messages.isEmpty()); // the list cancelled: no EEPROM question
    }

    void aMotorRowSavesToEepromAndRestartsOnYes_data()
    {
        QTest::addColumn<int>("restart");
        QTest::newRow("yes") << int(IDYES);
        QTest::newRow("no") << int(IDNO);
    }
    void aMotorRowSavesToEepromAndRestartsOnYes()
    {
        QFETCH(int, restart);
        settings->m_bFactoryAccess = 1;
        Var("P0607")->m_nRawValue = 300;
        Tick({"P0607"});
        answers = {IDYES, restart};
        Commands({"P0607"})->OnWriteTicked();
        QList<QPair<int, int>> expected{{1543, 300}, {0x2006, 1}};
        if (restart == IDYES)
            expected.append({0x2004, 1});
        QCOMPARE(Writes(), expected);
        QCOMPARE(save->Saves(), 1);
        QVERIFY(ReadsOf(0x2006) >= 1);
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[1].startsWith(QString::fromUtf8("电机参数写入成功")));
        QVERIFY(busyShot || restart == IDNO);
    }

    void theBusyWaitRefusesANonPositiveLimit()
    {
        CProgressCustomDlg dialog(settings->m_pLink, 1);
        dialog.m_nRegister = 0x2006;
        dialog.m_nDoneValue = 0;
        dialog.m_nTimeLimit = 0;
        QCOMPARE(dialog.DoModal(), int(IDCANCEL));
        QCOMPARE(ReadsOf(0x2006), 0);
    }

    void factoryResetIsRefusedWhileEnabledAndWritesOnYes()
    {
        Set16(0x2028, 0x2000);
        Commands({})->OnFactoryReset();
        QCOMPARE(messages, QStringList{QString::fromUtf8("伺服使能状态，无法进行恢复出厂设置！")});
        Set16(0x2028, 0x1000);
        answers = {IDNO, IDYES};
        Commands({})->OnFactoryReset();
        QVERIFY(Writes().isEmpty());
        Set16(0x0001, 9); // P0001, default -5
        Commands({})->OnFactoryReset();
        QCOMPARE(Writes(), (QList<QPair<int, int>>{{0x0501, 1}}));
        QCOMPARE(restore->Restores(), 1);
        const auto p0001 = Slave().Object(sim::EcatDriveModel::ObjectIndex(0x0001),
                                          sim::EcatDriveModel::ObjectSubindex(0x0001));
        QVERIFY(p0001 && p0001->size() == 2);
        QCOMPARE(int16_t((*p0001)[0] | ((*p0001)[1] << 8)), int16_t(-5));
        Slave().AbortObject(sim::EcatDriveModel::ObjectIndex(0x0501),
                            sim::EcatDriveModel::ObjectSubindex(0x0501), 0x08000020);
        answers = {IDYES};
        const int before = int(messages.size());
        Commands({})->OnFactoryReset();
        QCOMPARE(messages.size(), before + 2); // the question and the failure
    }

    void compareModesAndTheOfflineRefusal()
    {
        auto commands = Commands({"P0001"});
        commands->OnCompare(ID_COMPARE_SET_CURRENT);
        QCOMPARE(messages, QStringList{QString::fromUtf8("设备离线，无法进行比较")});
        QCOMPARE(commands->m_nCompareMode, 1);
        commands->OnCompare(ID_COMPARE_SET_FACTORY); // offline too
        QCOMPARE(commands->m_nCompareMode, 2);
        QVERIFY(commands->CompareEntryChecked(ID_COMPARE_SET_FACTORY));
        QCOMPARE(commands->CompareButtonText(), QString::fromUtf8("取消比较"));
        QVERIFY(Slave().Requests().empty());
        settings->m_bDeviceInfoValid = 1;
        commands->OnCompare(ID_COMPARE_CURRENT_FACTORY);
        QCOMPARE(commands->m_nCompareMode, 4);
        QVERIFY(!commands->CompareEntryChecked(ID_COMPARE_SET_FACTORY));
        QCOMPARE(Var("P0001")->GetValueText(), QStringLiteral("-5")); // read as the current value
        commands->OnCompare(0);
        QCOMPARE(commands->m_nCompareMode, 1);
        QCOMPARE(commands->CompareButtonText(), QString::fromUtf8("比较"));
    }

    void readSaveAllAtLevelZeroReadsAndSavesOnlyThatLevel()
    {
        auto commands = Commands({});
        QStringList saved;
        commands->m_saveRecipe = [&saved](const std::vector<CProjectVariable*>& list) {
            for (const CProjectVariable* v : list)
                saved << v->m_strCode;
        };
        commands->OnReadSaveAll();
        QVERIFY(saved.contains(QStringLiteral("P0001")) && saved.contains(QStringLiteral("P0934")));
        QVERIFY(!saved.contains(QStringLiteral("P0607")) && !saved.contains(QStringLiteral("P0612")));
        QCOMPARE(Var("P0001")->m_nRawValue, -5); // read as the set value
        QCOMPARE(Var("P0001")->m_bRawValid, 1);
        QCOMPARE(ReadsOf(1543), 0); // P0607 (level 1) not read
        saved.clear();
        Tick({"P0B10"}, false);
        commands->OnReadSaveTicked();
        QCOMPARE(saved, QStringList{QStringLiteral("P0B10")});
    }
};

QTEST_MAIN(TvParamViewCommandsTest)
#include "ParamViewCommandsTest.moc"
