// The motor parameter dialogs as windows over the simulated drive on a pseudo-terminal: CMtDlg
// reading, editing (the grey cell), downloading, saving and restarting; CMotorLineDlg's rows, its
// motor mounting with the wizard and the drive's acknowledgement; the main frame's command
// choosing the dialog of the motor.
#include "setup/kovalin/MtDlg.h"

#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/kovalin/MotorSetupWizard.h"
#include "shell/controls/MyEdit.h"
#include "shell/controls/kovalin/MotorListCtrl.h"
#include "shell/kovalin/CommandIds.h"
#include "shell/kovalin/MainFrame.h"
#include "sim/drive/IdentifyResponder.h"
#include "sim/drive/RequestLog.h"
#include "support/ConnectedProgram.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace kovalin;

// Clicks through the real dialogs while a simulated drive answers, then compares the requests the
// drive received with the prompts that were shown. Each test starts its own drive model through
// Connect, and cleanup stops it and resets the global motor flags. Yes/No questions take their
// answers from m_answers in order, so a test fills that list before the click. Modal dialogs block
// the click that opens them, so the code that operates them is queued on a timer beforehand.
class MotorParamsWindowTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    QStringList m_prompts;
    QList<int> m_answers; // Yes/No answers in turn; then No

    // Success is judged by the error text alone: the connection counts as made when it stayed
    // empty.
    bool Connect(const char* model)
    {
        testsupport::ConnectedProgram::Options options;
        options.model = QString::fromLatin1(model);
        QString error;
        if (!m_program.Start(QStringLiteral("motor-dialogs-") + model, options, &error))
            qWarning("%s", qPrintable(error));
        return error.isEmpty();
    }
    // A failed QVERIFY marks the test as failed but returns only from this helper.
    static void Save(QWidget* w, const char* name)
    {
        QVERIFY(w->grab().save(testenv::ShotPath(name), "PNG"));
    }
    // Reads are left out, so polling and refreshing do not disturb the comparison of the write
    // order.
    std::vector<std::string> Writes() const
    {
        std::vector<std::string> out;
        for (const auto& r : sim::DecodeRequests(m_program.drive))
            if (r.IsWrite())
                out.push_back(r.Text());
        return out;
    }
    // Rows are looked up by code, since their positions depend on the model's parameters; -1 means
    // there is no such row.
    int Row(CMotorParamList& list, const char* code)
    {
        for (int i = 0; i < list.RowCount(); ++i)
            if (list.Row(i).code == QLatin1String(code))
                return i;
        return -1;
    }
    // Edits a value cell as a user would: opens the editor, types, and confirms with Return.
    void TypeInto(CMotorParamDialog& dialog, int row, const QString& text)
    {
        CMotorListCtrl* ctrl = dialog.ListCtrl();
        ctrl->EditCell(ctrl->model()->index(row, CMotorParamList::kValue));
        QVERIFY(ctrl->m_edit && ctrl->m_edit->isVisible());
        ctrl->m_edit->setText(text);
        QTest::keyClick(ctrl->m_edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Moves the focus off the editor and lets pending events run, so the edit is finished
        // before the caller checks the row.
        ctrl->setFocus();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { SetUILanguage(LANG_CHINESE_SIMPLIFIED); }
    void cleanupTestCase() { platform::SetPromptHandler({}); }
    void init()
    {
        m_prompts.clear();
        m_answers.clear();
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            // Answers are used up one by one, so an unexpected extra question gets No and shows in
            // m_prompts.
            if ((r.style & MB_YESNO) == MB_YESNO)
                a.button = m_answers.isEmpty() ? IDNO : m_answers.takeFirst();
            return a;
        });
    }
    void cleanup()
    {
        // These flags are global and decide which dialog a motor gets, so a value left behind
        // would reach the next test.
        GetSysParam().m_bLinearMotor = FALSE;
        GetSysParam().m_bDDRMotor = FALSE;
        m_program.Stop();
    }

    void rotaryDialogEditsDownloadsAndRestarts()
    {
        QVERIFY(Connect("KV620R"));
        // Outcome 0 lets the save succeed after 300 ms; the later outcome 3 makes it fail.
        m_program.drive.SetSaveOutcome(0, std::chrono::milliseconds(300));
        m_program.drive.SetRegister(0x0103, 520); // P0103 rated current: 5.20 A
        // The dialog reads the drive as it opens, so the register for P0103 had to be set before
        // this.
        CMtDlg dialog(MotionEnv::ForProgram(nullptr, 0), GetSysParam().m_arrParams.Snapshot());
        dialog.show();
        CMotorParamList& list = dialog.List();
        QVERIFY(list.RowCount() > 10);
        const int current = Row(list, "P0103");
        QVERIFY(current >= 0);
        QCOMPARE(list.CellText(current, CMotorParamList::kValue), QString("5.20"));
        QVERIFY(list.IsGrey(current)); // the default is 4.70
        const int voltage = Row(list, "P0101");
        QVERIFY(!list.IsGrey(voltage));
        TypeInto(dialog, voltage, "230");
        QCOMPARE(list.Row(voltage).value, 230);
        QVERIFY(list.Row(voltage).checked);
        QVERIFY(list.IsGrey(voltage));
        // Checks the colour the view really receives from the model, not just the list's own grey
        // flag.
        QCOMPARE(dialog.ListCtrl()
                     ->model()
                     ->index(voltage, CMotorParamList::kValue)
                     .data(Qt::BackgroundRole)
                     .value<QColor>(),
                 QColor(168, 168, 168));
        dialog.ListCtrl()->scrollTo(dialog.ListCtrl()->model()->index(voltage, CMotorParamList::kValue));
        Save(&dialog, "kovalin-motor-parameters.png");

        m_program.drive.ClearRequests();
        m_answers = {IDYES};
        // The click returns only after the writes, the save and the restart question are done.
        dialog.Button(CMotorParamDialog::IDC_DOWNLOAD)->click();
        // Only the edited P0101 is sent. P0103 also differs from its default, but it was read and
        // never ticked. The 1 to 0x2006 finishes the download, and the 1 to 0x2004 is the restart
        // after Yes.
        const std::vector<std::string> expected = {"W 0x0500=9052", "W 0x0101=230", "W 0x2006=1",
                                                   "W 0x2004=1"};
        QCOMPARE(Writes(), expected);
        QCOMPARE(m_prompts, QStringList{LoadResString(35321)});

        // the drive reports the save failed
        m_prompts.clear();
        m_program.drive.SetSaveOutcome(3, std::chrono::milliseconds(200));
        dialog.Button(CMotorParamDialog::IDC_DOWNLOAD)->click();
        // After a failed save the restart question does not come; the failure is the only prompt.
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("操作失败")});

        // save and load a .motor file through the file dialogs
        const QString path = testenv::ScratchDir("motor-dialog-files") + "/rows.motor";
        platform::SetPromptHandler([&](const platform::PromptRequest& r) {
            platform::PromptAnswer a;
            // Cutting six characters removes ".motor", so the dialog has to add the extension
            // itself.
            a.path = r.kind == platform::PromptRequest::MessageBox ? QString() : path.chopped(6);
            m_prompts.append(r.text + "|" + r.filter + "|" + r.initial);
            return a;
        });
        dialog.OnSaveFile();
        QVERIFY(QFile::exists(path)); // the default extension added
        // Clears the ticks, so those found after loading must come from the file.
        list.SelectAll(false);
        platform::SetPromptHandler([&](const platform::PromptRequest& r) {
            platform::PromptAnswer a;
            a.path = path;
            m_prompts.append(r.text);
            return a;
        });
        dialog.OnOpenFile();
        // P0103 is ticked too, although the user never edited it: the file holds the rows that
        // were read, not just the ticked ones.
        QVERIFY(list.Row(voltage).checked && list.Row(current).checked);
        QCOMPARE(list.Row(voltage).value, 230);
        // Looks for one entry, because the list still holds earlier messages. It joins the title,
        // the filter and the starting folder, as the handler above recorded them.
        QVERIFY(
            m_prompts.contains(QString::fromUtf8("电机配方保存|Motor Parameters(*.motor);;All Files(*.*)|") +
                               GetExeDirectory() + "MotorParameter"));
    }

    void lineDialogMotorMounting()
    {
        QVERIFY(Connect("KV810L"));
        // Acknowledges the motor parameters for the simulated drive and counts its restarts.
        auto responder = sim::IdentifyResponder::Attach(m_program.drive);
        // Set before the environment and the dialog are made, so both see a linear motor.
        GetSysParam().m_bLinearMotor = TRUE;
        MotionEnv env = MotionEnv::ForProgram(nullptr, 0);
        CMotorLineDlg dialog(env);
        dialog.show();
        CMotorParamList& list = dialog.List();
        QCOMPARE(list.RowCount(), 19);
        QCOMPARE(list.Row(0).code, QString("P0011"));
        QCOMPARE(list.Row(18).code, QString("P0100"));
        QVERIFY(dialog.Button(CMotorLineDlg::IDC_MOUNTING));

        // the wizard runs modally: finish it as it comes up
        const auto finishWizard = [] {
            // Queued before the click and run inside the wizard's own event loop, when the wizard
            // is already the active modal widget. Queued after the click, it would never get to
            // run, as the click does not return while the wizard is open.
            QTimer::singleShot(0, [] {
                auto* wizard = qobject_cast<CMotorSetupWizardDialog*>(QApplication::activeModalWidget());
                QVERIFY(wizard);
                auto* overload = wizard->Page(2);
                // Two steps lead from the first page to the overload page; the third Next, after
                // the choice, finishes the wizard.
                wizard->NextButton()->click();
                wizard->NextButton()->click();
                overload->findChild<QRadioButton*>("6614")->click(); // barrel: 85
                wizard->NextButton()->click();
            });
        };
        m_program.drive.ClearRequests();
        finishWizard();
        m_answers = {IDNO}; // the list only
        dialog.Button(CMotorLineDlg::IDC_MOUNTING)->click();
        QCOMPARE(m_prompts, QStringList{LoadResString(38708)});
        // The 85 comes from the barrel choice, so the wizard's result did reach the list.
        QCOMPARE(list.Row(Row(list, "P0814")).value, 85);
        // With No, no parameter may be written; the access code is the one write allowed.
        for (const std::string& w : Writes())
            QCOMPARE(w, std::string("W 0x0500=9052")); // the wizard's pages only
        Save(&dialog, "kovalin-motor-line-parameters.png");

        m_prompts.clear();
        m_program.drive.ClearRequests();
        finishWizard();
        // The first Yes sends the wizard's values to the drive, the second agrees to the restart.
        m_answers = {IDYES, IDYES};
        dialog.Button(CMotorLineDlg::IDC_MOUNTING)->click();
        QCOMPARE(m_prompts, (QStringList{LoadResString(38708), LoadResString(35321)}));
        std::vector<std::string> writes = Writes();
        // The access code may come several times and at different points, so it is taken out
        // before the first and last writes are checked.
        writes.erase(std::remove(writes.begin(), writes.end(), "W 0x0500=9052"), writes.end());
        QCOMPARE(writes.front(), std::string("W 0x0005=0")); // P0005 first: ascending codes
        QCOMPARE(writes.back(), std::string("W 0x2004=1"));
        // 0x080E is the register of P0814, the 14 being 0x0E.
        QCOMPARE(m_program.drive.GetRegister(0x080E), std::optional<uint16_t>(85));
        QVERIFY(responder->Restarts() == 1);
    }

    void frameCommandChoosesTheDialog()
    {
        QVERIFY(Connect("KV620R"));
        CMainFrameRegistry windows;
        RegisterMotorWindows(windows);
        const auto* tool = windows.FindToolDialog(ID_MOTOR_PARAM);
        QVERIFY(tool && tool->modal);
        const struct
        {
            BOOL linear, ddr;
            // Either flag on its own leads to the line dialog; with neither set it is the rotary
            // one.
            bool line;
        } cases[] = {{FALSE, FALSE, false}, {TRUE, FALSE, true}, {FALSE, TRUE, true}};
        for (const auto& c : cases) {
            GetSysParam().m_bLinearMotor = c.linear;
            GetSysParam().m_bDDRMotor = c.ddr;
            // The factory's dialog has no parent here, so the unique_ptr has to delete it.
            std::unique_ptr<QDialog> dialog(tool->create(nullptr));
            // A dialog carries its resource number as its object name, which tells the two kinds
            // apart.
            QCOMPARE(dialog->objectName(), QString::number(c.line ? CMotorLineDlg::IDD : CMtDlg::IDD));
        }
        // the wizards' message opens it modally from the frame
        GetSysParam().m_bLinearMotor = FALSE;
        GetSysParam().m_bDDRMotor = TRUE;
        CMainFrame frame(GetSysParam(), nullptr, windows);
        frame.UpdateCommandStates();
        QString opened;
        // Queued ahead of OnMessage, which blocks while the dialog is open; the reject is what
        // lets it return.
        QTimer::singleShot(0, [&opened] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal);
            opened = modal->objectName();
            static_cast<QDialog*>(modal)->reject();
        });
        frame.OnMessage(WM_SHOW_MOTOR_PARAM_DLG, 0, 0);
        // The name would still be empty if no modal dialog had come up.
        QCOMPARE(opened, QString::number(CMotorLineDlg::IDD));
        frame.Shutdown();
    }
};

QTEST_MAIN(MotorParamsWindowTest)
#include "MotorParamsWindowTest.moc"
