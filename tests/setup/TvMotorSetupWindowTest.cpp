// Tessvane's motor set-up windows against the simulated EtherCAT segment, through the program's link
// and its selected slave (the drive's motor data measurement, its confirmation 0x303D and restart
// behind the slave's objects): the wizard from the line dialog with the list-only and the drive
// completion, the rotary dialog's transfers, editor and file, the frame command's choice;
// screenshots.
#include "setup/tessvane/MotorSetupWindows.h"

#include "motion/TvSegmentFixture.h"
#include "motion/tessvane/MotionKit.h"
#include "platform/tessvane/LangText.h"
#include "shell/controls/MyEdit.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/MainFrame.h"
#include "sim/ethercat/EcatResponders.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace tessvane;

// Works the dialogs with clicks and checks three places: the rows' raw values, the writes the
// slave received and the prompts shown. Qt Test runs the private slots in declaration order on one
// object, with init before each test, and the segment stays open throughout. That order matters:
// the wizard test leaves P0011 at 300 in the slave, and the rotary test uploads it from there.
class TvMotorSetupWindowTest : public QObject
{
    Q_OBJECT
    tvtest::TvSegment m_seg;
    std::shared_ptr<sim::IdentifyResponder> m_identify;
    std::shared_ptr<sim::SaveResponder> m_save;
    QStringList m_prompts;
    QList<int> m_answers; // for the Yes/No questions, in order (then Yes)

    static void Save(QWidget* w, const char* name)
    {
        QVERIFY(w->grab().save(testenv::ShotPath(name), "PNG"));
    }
    // Finds a row by its code because its position depends on which codes the module has. Gives -1
    // when no row carries the code.
    static int Row(CMotorParamRows& rows, const char* code)
    {
        for (int r = 0; r < rows.RowCount(); ++r)
            if (rows.Row(r)->GetCode() == QLatin1String(code))
                return r;
        return -1;
    }

private slots:
    void initTestCase()
    {
        std::string error;
        QVERIFY2(m_seg.Open(&error), error.c_str());
        m_identify = sim::AttachIdentifyResponder(m_seg.Slave(), *m_seg.hook);
        m_identify->SetProcedureTime(std::chrono::milliseconds(300));
        m_identify->SetRestartSilence(std::chrono::milliseconds(0));
        m_save = sim::AttachSaveResponder(m_seg.Slave(), *m_seg.hook);
        platform::SetLanguageTextFile(testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza/Default.ini"));
        // Prompts are answered here without a window, so the code that asks goes on at once.
        // Masking the style keeps icon bits out of the comparison. Queued answers go to Yes/No
        // questions only; other prompts take the default and leave the queue alone.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if ((r.style & MB_YESNO) == MB_YESNO)
                a.button = m_answers.isEmpty() ? IDYES : m_answers.takeFirst();
            return a;
        });
    }
    void cleanupTestCase()
    {
        QVERIFY(m_seg.Close()); // the other slave heard nothing
        tessvane::SetLinkSettings(nullptr);
    }
    // Clears the request log but not the slave's objects: prompts and writes are counted afresh,
    // while drive values carry over from test to test.
    void init()
    {
        m_prompts.clear();
        m_answers.clear();
        m_seg.Slave().ClearRequests();
    }

    void wizardFromTheLineDialog()
    {
        CSysParam& sys = GetSysParam();
        CMotorLineDlg dialog(ProgramMotionEnv(nullptr, 0), sys.m_pCurModule);
        dialog.show();
        CMotorParamRows& rows = dialog.Rows();
        int known = 0;
        for (const QString& code : LinearMotorCodes())
            known += sys.m_pCurModule->FindVariable(code) != nullptr;
        QCOMPARE(rows.RowCount(), known);
        QVERIFY(dialog.Button(CMotorParamDialog::IDC_UPLOAD)->isEnabled());

        // the wizard runs modally: step through it as it comes up
        const auto runWizard = [] {
            // The mounting click blocks in the wizard's own event loop, so the steps must be
            // queued beforehand. The zero timer fires once that loop runs and finds the wizard as
            // the active modal widget. It fires a single time, so each mounting click needs its
            // own runWizard call.
            QTimer::singleShot(0, [] {
                auto* wizard = qobject_cast<CPanelMainDialog*>(QApplication::activeModalWidget());
                QVERIFY(wizard);
                wizard->resize(760, 620);
                QCOMPARE(wizard->windowTitle(), QStringLiteral("电机安装"));
                QVERIFY(!wizard->BackButton()->isEnabled());
                Save(wizard, "tessvane-motor-wizard-motor.png");
                wizard->findChild<QLineEdit*>("6485")->setText("3");
                // setText does not emit textEdited, so the signal that typing would cause is sent
                // by hand. The 3 becomes raw 300 in P0011, which has two decimals.
                wizard->findChild<QLineEdit*>("6485")->textEdited("3");
                wizard->NextButton()->click();
                auto* feedback = static_cast<CDDLFeedBackSettingDlg*>(wizard->Page(1));
                QVERIFY(feedback->isVisible());
                QVERIFY(feedback->Child()->m_lines->isVisible()); // an analog form
                feedback->findChild<QComboBox*>("6783")->setCurrentIndex(2);
                // setCurrentIndex likewise does not emit activated. Form 2 is pulses with Z, which
                // needs the resolution field.
                feedback->findChild<QComboBox*>("6783")->activated(2);
                QVERIFY(feedback->Child()->m_resolution->isVisible());
                Save(wizard, "tessvane-motor-wizard-feedback.png");
                wizard->NextButton()->click();
                wizard->Page(2)->findChild<QRadioButton*>("6613")->click(); // U: 90
                QCOMPARE(wizard->NextButton()->text(), QStringLiteral("完成"));
                Save(wizard, "tessvane-motor-wizard-overload.png");
                // On the last page this ends the wizard, and the blocked mounting click goes on to
                // the completion question.
                wizard->NextButton()->click();
            });
        };
        runWizard();
        m_answers = {IDNO}; // the list only
        m_seg.Slave().ClearRequests();
        dialog.Button(CMotorParamDialog::IDC_MOUNTING)->click();
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].startsWith(QStringLiteral("是否将参数直接写入驱动器")));
        // Answering No still updates the rows: 90 from the U preset, 300 from the typed 3.
        QCOMPARE(rows.Row(Row(rows, "P0814"))->m_nRawValue, 90);
        QCOMPARE(rows.Row(Row(rows, "P0011"))->m_nRawValue, 300);
        for (const auto& [reg, value] : m_seg.Writes())
            QCOMPARE(reg, uint16_t(0x0500)); // the pages' access code only

        m_prompts.clear();
        runWizard();
        m_answers = {IDYES, IDYES};
        m_seg.Slave().ClearRequests();
        dialog.Button(CMotorParamDialog::IDC_MOUNTING)->click();
        QCOMPARE(m_prompts.size(), 2);
        QCOMPARE(m_prompts[1],
                 QStringLiteral("电机参数写入成功，重新上电后生效，点击“是”重新上电，否则点击“否”"));
        // The access code is dropped so that front and back are the first and last writes of the
        // completion itself.
        std::vector<std::pair<uint16_t, uint32_t>> writes;
        for (const auto& w : m_seg.Writes())
            if (w.first != 0x0500)
                writes.push_back(w);
        QCOMPARE(writes.front(), (std::pair<uint16_t, uint32_t>{0x0005, 0})); // P0005 first: code order
        QCOMPARE(writes.back(), (std::pair<uint16_t, uint32_t>{0x2004, 1}));
        // A code's last two digits are decimal and become the register's low byte: P0814 is
        // 0x080E, P0011 is 0x000B.
        QCOMPARE(m_seg.Object(0x080E), 90u);
        QCOMPARE(m_seg.Object(0x000B), 300u);
        QCOMPARE(m_identify->Restarts(), 1);
        Save(&dialog, "tessvane-motor-line-parameters.png");
    }

    void rotaryDialogTransfersEditsAndFiles()
    {
        CSysParam& sys = GetSysParam();
        CMtDlg dialog(ProgramMotionEnv(nullptr, 0), sys.m_pCurModule);
        dialog.resize(1000, 600);
        dialog.show();
        CMotorParamRows& rows = dialog.Rows();
        QVERIFY(rows.RowCount() > 18);

        // upload the ticked P0011: 0x2006 = 2 first
        const int current = Row(rows, "P0011");
        QTest::mouseClick(
            dialog.ListCtrl()->viewport(), Qt::LeftButton, {},
            dialog.ListCtrl()->visualRect(dialog.ListCtrl()->model()->index(current, 0)).center());
        QCOMPARE(rows.Row(current)->m_bChecked, 1);
        dialog.Button(CMotorParamDialog::IDC_UPLOAD)->click();
        QCOMPARE(m_prompts, QStringList{GetLangString("IDS_MtDlg_44")});
        QCOMPARE(m_seg.Writes(0x2006), std::vector<uint32_t>{2});
        QCOMPARE(rows.CellText(current, CMotorParamRows::kValue),
                 QStringLiteral("3.00")); // the wizard wrote it

        // the list's editor: "ffff" on the hexadecimal P0121 is 0xFFFF, then range-checked
        const int hex = Row(rows, "P0121");
        CMotorListCtrl* list = dialog.ListCtrl();
        list->EditCell(list->model()->index(hex, CMotorParamRows::kValue));
        QVERIFY(list->m_edit && list->m_edit->isVisible());
        list->m_edit->setText("ffff");
        // Called directly, as filling in the text by code does not finish the edit.
        list->OnEditDone();
        QCOMPARE(rows.Row(hex)->m_nRawValue, 0xFFFF);
        list->EditCell(list->model()->index(hex, CMotorParamRows::kValue));
        // 0x1FFFF is 131071, above the range: one prompt appears and the earlier 0xFFFF stays.
        list->m_edit->setText("1ffff");
        m_prompts.clear();
        list->OnEditDone();
        QCOMPARE(m_prompts.size(), 1);
        QCOMPARE(rows.Row(hex)->m_nRawValue, 0xFFFF);

        // a file: a value out of range is neither taken nor ticked
        const QString path = testenv::ScratchDir("tv-motor-window") + "/m.motor";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // P0015 has two decimals and holds at most 655.35, so 999.00 is refused while the line
        // before it is taken.
        file.write("P0011                3.25\r\nP0015              999.00\r\n");
        file.close();
        // Unticks the P0011 ticked above, so a tick found after loading can only come from the
        // file.
        rows.SelectAll(false);
        m_prompts.clear();
        QVERIFY(rows.ReadMotorFile(path));
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].contains("P0015"));
        QCOMPARE(rows.CellText(current, CMotorParamRows::kValue), QStringLiteral("3.25"));
        QCOMPARE(rows.Row(Row(rows, "P0015"))->m_bChecked, 0);
        Save(&dialog, "tessvane-motor-parameters.png");

        // download: the ticked row only, then the save and its restart question
        m_prompts.clear();
        // Drops the upload's 0x2006 = 2 from the log, or it would stand beside the 1 that the
        // download writes.
        m_seg.Slave().ClearRequests();
        m_answers = {IDNO};
        dialog.Button(CMotorParamDialog::IDC_DOWNLOAD)->click();
        // 3.25 at two decimals is 325. P0015 at 0x000F stays unwritten because its refused line
        // left it unticked.
        QCOMPARE(m_seg.Writes(0x000B), std::vector<uint32_t>{325});
        QCOMPARE(m_seg.Writes(0x000F), std::vector<uint32_t>{});
        QCOMPARE(m_seg.Writes(0x2006), std::vector<uint32_t>{1});
    }

    void frameCommandChoosesTheDialog()
    {
        CMainFrameRegistry windows;
        RegisterMotorWindows(windows);
        const auto* tool = windows.FindToolDialog(ID_MOTOR_PARAM);
        QVERIFY(tool && tool->modal);
        // The flag is read when the dialog is created, so one registration serves both motor
        // kinds.
        for (int linear : {0, 1}) {
            GetSysParam().m_bLinearMotor = linear;
            std::unique_ptr<QDialog> dialog(tool->create(nullptr));
            QCOMPARE(dialog->objectName(), QString::number(linear ? CMotorLineDlg::IDD : CMtDlg::IDD));
        }
        // The settings are shared by the whole program, so the flag is set back to rotary.
        GetSysParam().m_bLinearMotor = 0;
    }
};

QTEST_MAIN(TvMotorSetupWindowTest)
#include "TvMotorSetupWindowTest.moc"
