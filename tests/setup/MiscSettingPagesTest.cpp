// The soft-landing, MAC address and language pages and the braking-resistor calculator as windows:
// soft landing run and stopped against the simulated drive (its requests in order, the done lamp,
// the button and the inputs), the MAC list written to the drive and read back, the language
// stored, and the calculator opened from the main frame and judging a drive of the data files.
#include "setup/kovalin/MiscSettingPages.h"
#include "setup/kovalin/ResistanceCalcDlg.h"
#include "setup/kovalin/SetupPages.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/kovalin/MainFrame.h"
#include "sim/drive/DriveSim.h"
#include "sim/drive/RequestLog.h"
#include "sim/drive/SetupResponder.h"
#include "support/ConnectedProgram.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace kovalin;

namespace {

void Save(QWidget* w, const char* name)
{
    QVERIFY(w->grab().save(testenv::ShotPath(name), "PNG"));
}

template <class T = QWidget> T* Child(QWidget* parent, int id)
{
    return parent->findChild<T*>(QString::number(id));
}

} // namespace

class MiscSettingPagesTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    sim::DriveSim& m_drive = m_program.drive;
    std::shared_ptr<sim::SetupResponder> m_setup;
    QStringList m_prompts;

    // The writes since the last ClearRequests, as "W 0x1F05=1".
    QStringList Writes() const
    {
        QStringList out;
        for (const auto& r : sim::DecodeRequests(m_drive))
            if (r.IsWrite())
                out.append(QString::fromStdString(r.Text()));
        return out;
    }

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        QVERIFY(m_program.Install("misc-setting-pages"));
        GetSysParam().m_Settings.m_strLanguage = "CHS";
        QVERIFY(m_program.Connect({QStringLiteral("KV620P")}));
        m_setup = sim::SetupResponder::Attach(m_drive);
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            return platform::DefaultAnswer(r);
        });
    }
    void cleanupTestCase()
    {
        platform::SetPromptHandler({});
        m_program.Stop();
    }
    void init()
    {
        m_prompts.clear();
        m_drive.ClearRequests();
    }

    void softLandingRunsAndStopsOnTheDrive()
    {
        QWidget host;
        host.resize(1000, 420);
        auto* page = new CSoftLaddingChildDlg(&host);
        QVERIFY(page->Create(CSoftLaddingChildDlg::IDD, &host));
        page->resize(host.size());
        page->show();
        host.show();
        auto* run = Child<QPushButton>(page, CSoftLaddingChildDlg::IDC_RUN);
        auto* lamp = Child<QLabel>(page, CSoftLaddingChildDlg::IDC_DONE_LAMP);
        auto* mode = Child<QComboBox>(page, CSoftLaddingChildDlg::IDC_RUN_MODE);
        QCOMPARE(page->Controls().size(), size_t(14));
        QCOMPARE(page->Control("P1F35")->pos(), QPoint(80, 55));
        QCOMPARE(page->Control("P1512")->pos(), QPoint(280, 275));
        QVERIFY(!lamp->isVisible());
        QCOMPARE(run->text(), QString::fromUtf8("运行"));

        m_setup->SetLandingPolls(3);
        mode->setCurrentIndex(1);
        m_drive.ClearRequests();
        run->click();
        QTRY_VERIFY(page->Landing().Running());
        const QStringList writes = Writes();
        QCOMPARE(writes.size(), 14 + 4);
        QCOMPARE(writes.mid(14), (QStringList{"W 0x1F1F=0", "W 0x1F07=1", "W 0x1F29=1", "W 0x1F05=1"}));
        QCOMPARE(run->text(), QString::fromUtf8("停止"));
        QVERIFY(!mode->isEnabled() && !page->Control("P1F35")->isEnabled());
        QTRY_VERIFY(lamp->isVisible()); // the drive reports done at its third poll
        Save(page, "kovalin-soft-landing-running.png");

        m_drive.ClearRequests();
        run->click();
        QCOMPARE(Writes(), (QStringList{"W 0x1F05=0", "W 0x1F29=0", "W 0x1F29=0"}));
        QCOMPARE(run->text(), QString::fromUtf8("运行"));
        QVERIFY(mode->isEnabled() && page->Control("P1F35")->isEnabled());
        QVERIFY(m_prompts.isEmpty());
        page->DestroyWindow();
    }

    void macPageWritesAListedAddress()
    {
        CSysParam& sys = GetSysParam();
        for (uint16_t r = 0xFFD0; r < 0xFFD4; ++r)
            m_drive.SetRegister(r, 0);
        QWidget host;
        host.resize(720, 440);
        auto* page = new CMACSettingChildDialog(&sys.m_ModbusOper, &host);
        QVERIFY(page->Create(CMACSettingChildDialog::IDD, &host));
        page->resize(host.size());
        page->show();
        host.show();
        Child<QLineEdit>(page, CMACSettingChildDialog::IDC_START)->setText("00:11:22:33:44:54");
        Child<QLineEdit>(page, CMACSettingChildDialog::IDC_COUNT)->setText("6");
        Child<QLineEdit>(page, CMACSettingChildDialog::IDC_STEP)->setText("3");
        Child<QPushButton>(page, CMACSettingChildDialog::IDC_GENERATE)->click();
        QTableWidget* list = page->List();
        QCOMPARE(list->rowCount(), 6);
        QCOMPARE(list->item(1, 1)->text(), QString("00:11:22:33:44:57"));
        QCOMPARE(list->item(1, 0)->text(), QString("002"));
        list->setCurrentCell(2, 1);
        QCOMPARE(page->Address()->text(), QString("00:11:22:33:44:55"));
        Child<QPushButton>(page, CMACSettingChildDialog::IDC_WRITE)->click();
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("写入MAC地址成功")}); // zero before: not asked
        QCOMPARE(m_drive.GetRegister(0xFFD0), std::optional<uint16_t>(0x0011));
        QCOMPARE(m_drive.GetRegister(0xFFD3), std::optional<uint16_t>(0x50F5));
        QCOMPARE(list->item(2, 2)->text(), QString::fromUtf8("已使用"));
        QCOMPARE(list->item(2, 1)->background().color(), QColor(255, 151, 128));
        QCOMPARE(list->item(0, 2)->text(), QString::fromUtf8("未使用"));
        page->Address()->clear();
        Child<QPushButton>(page, CMACSettingChildDialog::IDC_READ)->click();
        QCOMPARE(page->Address()->text(), QString("00:11:22:33:44:55"));
        Save(page, "kovalin-mac-page.png");
        page->DestroyWindow();
    }

    void languagePageStoresTheChoice()
    {
        const QString path = testenv::ScratchDir("language-page") + "/setting.ini";
        QFile::remove(path);
        QWidget host;
        auto* page = new CLanguageSettingChildDlg("XYZ", path, &host);
        QVERIFY(page->Create(CLanguageSettingChildDlg::IDD, &host));
        QCOMPARE(page->List()->currentIndex(), 1);
        page->List()->setCurrentIndex(0);
        emit page->List()->activated(0);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Language=CHS"));
    }

    void calculatorFromTheMainFrame()
    {
        CMainFrameRegistry windows;
        RegisterSetupWindows(windows);
        CMainFrame frame(GetSysParam(), nullptr, windows);
        frame.UpdateCommandStates();
        QStringList lines;
        QString speedUnit;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<CResistanceCalcDlg*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            auto* type = Child<QComboBox>(dlg, CResistanceCalcDlg::IDC_MOTOR_TYPE);
            QCOMPARE(type->count(), 3);
            auto* series = Child<QComboBox>(dlg, CResistanceCalcDlg::IDC_SERIES);
            auto* model = Child<QComboBox>(dlg, CResistanceCalcDlg::IDC_MODEL);
            QCOMPARE(series->currentText(), QString("KV600"));
            model->setCurrentIndex(1); // KV620-0R7: 40 W inside, 15 J, 40 Ω
            QCOMPARE(Child<QLineEdit>(dlg, CResistanceCalcDlg::IDC_INNER_POWER)->text(), QString("20"));
            QCOMPARE(Child<QLineEdit>(dlg, CResistanceCalcDlg::IDC_CAPACITOR)->text(), QString("15"));
            Child<QLineEdit>(dlg, CResistanceCalcDlg::IDC_CYCLE)->setText("1");
            Child<QLineEdit>(dlg, CResistanceCalcDlg::IDC_SPEED)->setText("3000");
            Child<QLineEdit>(dlg, CResistanceCalcDlg::IDC_RATIO)->setText("4");
            Child<QLineEdit>(dlg, CResistanceCalcDlg::IDC_MASS)->setText("10");
            QCOMPARE(Child<QLineEdit>(dlg, CResistanceCalcDlg::IDC_ENERGY)->text(), QString("247"));
            Child<QPushButton>(dlg, CResistanceCalcDlg::IDC_JUDGE)->click();
            for (int i = 0; i < 3; ++i)
                lines.append(dlg->Line(i));
            Save(dlg, "kovalin-resistor-calculator.png");
            // the linear type: its own units and series
            type->setCurrentIndex(2);
            speedUnit = dlg->findChild<QLabel*>("6759")->text();
            QCOMPARE(series->currentText(), QString("KV800"));
            QCOMPARE(Child<QLineEdit>(dlg, CResistanceCalcDlg::IDC_ENERGY)->text(),
                     QString("225")); // 3 m/s: 0.5 × 10 × 9 × 5
            // a figure that is no number: the judgement does not run
            Child<QLineEdit>(dlg, CResistanceCalcDlg::IDC_CAPACITOR)->setText("x");
            m_prompts.clear();
            Child<QPushButton>(dlg, CResistanceCalcDlg::IDC_JUDGE)->click();
            QCOMPARE(m_prompts.size(), 1);
            QCOMPARE(dlg->Line(0), lines[0]);
            dlg->reject();
        });
        frame.RunCommand(32924);
        QCOMPARE(lines, (QStringList{QString::fromUtf8("是否需要制动电阻：Y"),
                                     QString::fromUtf8("内置制动电阻满足需求：N"),
                                     QString::fromUtf8("是否需要外置制动电阻：Y,功率>[663]W, 阻值>[40]Ω")}));
        QCOMPARE(speedUnit, QString("mm/s"));
        frame.Shutdown();
    }
};

QTEST_MAIN(MiscSettingPagesTest)
#include "MiscSettingPagesTest.moc"
