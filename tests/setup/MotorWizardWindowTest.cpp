// The motor setup wizard as a window over the simulated drive on a pseudo-terminal: the pages of a
// linear and of a rotary direct drive, the step strip's colours and the buttons, the keys that
// close nothing, the result map, and the resistance/inductance identification the drive runs.
#include "setup/kovalin/MotorSetupWizard.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/FlowDiagramCtrl.h"
#include "sim/drive/IdentifyResponder.h"
#include "sim/drive/RequestLog.h"
#include "support/ConnectedProgram.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace kovalin;

class MotorWizardWindowTest : public QObject
{
    Q_OBJECT
    testsupport::ConnectedProgram m_program;
    std::shared_ptr<sim::IdentifyResponder> m_responder;
    QStringList m_prompts;

    MotionEnv Env(bool ddr)
    {
        MotionEnv env = MotionEnv::ForProgram(nullptr, 0);
        env.accessCode = QStringLiteral("9052");
        env.ddrMotor = ddr ? TRUE : FALSE;
        env.linearMotor = ddr ? FALSE : TRUE;
        return env;
    }
    static QColor Fill(const CMotorSetupWizardDialog& w, int step)
    {
        return w.Steps()->Diagram().Box(step).fill;
    }
    static void Save(QWidget* w, const char* name)
    {
        QVERIFY(w->grab().save(testenv::ShotPath(name), "PNG"));
    }
    std::vector<std::string> Wire() const
    {
        std::vector<std::string> out;
        for (const auto& r : sim::DecodeRequests(m_program.drive))
            out.push_back(r.Text());
        return out;
    }

private slots:
    void initTestCase()
    {
        SetUILanguage(LANG_CHINESE_SIMPLIFIED);
        QString error;
        QVERIFY2(m_program.Install("motor-wizard", &error), qPrintable(error));
        testsupport::ConnectedProgram::Options options;
        options.model = QStringLiteral("KV810L");
        QVERIFY2(m_program.Connect(options, &error), qPrintable(error));
        m_responder = sim::IdentifyResponder::Attach(m_program.drive);
        m_responder->SetProcedureTime(std::chrono::milliseconds(1200));
        m_responder->SetResistanceResult(0x0016, 1234, 0x0017, 300);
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
        m_program.drive.SetRegister(0x0100, 31227);
        m_program.drive.ClearRequests();
    }

    void linearPagesStepByStep()
    {
        CMotorSetupWizardDialog wizard(Env(false));
        QVERIFY(wizard.OnInitDialog());
        wizard.resize(760, 620);
        wizard.show();
        QCOMPARE(wizard.PageCount(), 3);
        QCOMPARE(wizard.Page(0)->GetTemplateId(), 6052u);
        QCOMPARE(wizard.Page(1)->GetTemplateId(), 6053u);
        QCOMPARE(wizard.Page(2)->GetTemplateId(), 6812u);
        // the access code once per page, then the pages' reads
        int accessWrites = 0;
        for (const std::string& r : Wire())
            accessWrites += r == "W 0x0500=9052";
        QCOMPARE(accessWrites, 3);
        QVERIFY(!wizard.BackButton()->isEnabled());
        QCOMPARE(Fill(wizard, 0), QColor(144, 238, 144));
        QCOMPARE(Fill(wizard, 1), QColor(211, 211, 211));
        auto* motor = wizard.Page(0);
        QVERIFY(motor->isVisible());
        QCOMPARE(motor->findChild<QLineEdit*>("6485")->text(), QString("2.50")); // P0011 of the drive
        QCOMPARE(motor->findChild<QLineEdit*>("6495")->text(), QString("0.720"));
        QCOMPARE(motor->findChild<QLabel*>("6760")->text(), QString("A [0.00, 655.35]"));
        Save(&wizard, "kovalin-motor-wizard-motor.png");

        // Enter and Escape close nothing
        QTest::keyClick(motor->findChild<QLineEdit*>("6485"), Qt::Key_Escape);
        QTest::keyClick(motor->findChild<QLineEdit*>("6485"), Qt::Key_Return);
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QTest::keyClick(wizard.NextButton(), Qt::Key_Return);
        QVERIFY(wizard.isVisible());
        QCOMPARE(wizard.CurrentPage(), 0);

        wizard.NextButton()->click();
        QCOMPARE(wizard.CurrentPage(), 1);
        QVERIFY(!motor->isVisible());
        auto* feedback = wizard.Page(1);
        QVERIFY(feedback->isVisible());
        QVERIFY(wizard.BackButton()->isEnabled());
        QCOMPARE(Fill(wizard, 0), QColor(211, 211, 211));
        QCOMPARE(Fill(wizard, 1), QColor(144, 238, 144));
        QCOMPARE(feedback->findChild<QComboBox*>("6783")->currentIndex(), 1); // 31227: absolute
        QCOMPARE(feedback->findChild<QComboBox*>("6784")->currentText(), LoadResString(38707));
        QCOMPARE(feedback->findChild<QComboBox*>("6350")->currentText(), QString("26Bit"));
        QVERIFY(!feedback->findChild<QLineEdit*>("6609")->isEnabled()); // optical scale
        Save(&wizard, "kovalin-motor-wizard-feedback.png");

        wizard.NextButton()->click();
        QCOMPARE(wizard.CurrentPage(), 2);
        QCOMPARE(wizard.NextButton()->text(), QString::fromUtf8("完成"));
        auto* overload = wizard.Page(2);
        overload->findChild<QRadioButton*>("6613")->click(); // U-shaped: 90, locked
        QCOMPARE(overload->findChild<QLineEdit*>("6617")->text(), QString("90"));
        QVERIFY(!overload->findChild<QLineEdit*>("6619")->isEnabled());
        Save(&wizard, "kovalin-motor-wizard-overload.png");
        wizard.BackButton()->click();
        QCOMPARE(wizard.NextButton()->text(), QString::fromUtf8("下一步"));
        QCOMPARE(feedback->findChild<QComboBox*>("6350")->currentText(), QString("26Bit")); // kept
        wizard.NextButton()->click();
        wizard.NextButton()->click();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(wizard.Values().at("P0100"), 31227.0);
        QCOMPARE(wizard.Values().at("P0814"), 90.0);
        QCOMPARE(wizard.Values().at("P0022"), 0.36);
        QVERIFY(m_prompts.isEmpty());
    }

    void rotaryPages()
    {
        CMotorSetupWizardDialog wizard(Env(true));
        QVERIFY(wizard.OnInitDialog());
        QCOMPARE(wizard.Page(0)->GetTemplateId(), 6811u);
        QCOMPARE(wizard.Page(1)->GetTemplateId(), 6810u);
        QCOMPARE(wizard.Page(2)->GetTemplateId(), 6079u);
        QVERIFY(!wizard.Page(2)->findChild<QRadioButton*>("6614")); // no barrel on a rotary motor
        auto* phase = wizard.Page(0)->findChild<QLineEdit*>("6508");
        QVERIFY(!phase->isEnabled());
        wizard.Page(0)->findChild<QRadioButton*>("6876")->click();
        QVERIFY(phase->isEnabled());
        phase->selectAll();
        QTest::keyClicks(phase, "1");
        QCOMPARE(wizard.Page(0)->findChild<QLineEdit*>("6507")->text(), QString("181.38"));
    }

    void identificationOnTheDrive()
    {
        CMotorSetupWizardDialog wizard(Env(false));
        QVERIFY(wizard.OnInitDialog());
        wizard.show();
        auto* page = wizard.Page(0);
        auto* button = page->findChild<QPushButton*>("6554");
        m_program.drive.ClearRequests();
        button->click();
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(page->findChild<QLineEdit*>("6495")->text(), QString("2.468"), 15000);
        QCOMPARE(page->findChild<QLineEdit*>("6497")->text(), QString("6.00"));
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(m_prompts.isEmpty());
        // the order on the line: ready, access code, the two currents, restart, start, the watch
        std::vector<std::string> writes;
        for (const std::string& r : Wire())
            if (r[0] == 'W')
                writes.push_back(r);
        const std::vector<std::string> expected = {"W 0x0500=9052", "W 0x000B=250", "W 0x000F=1410",
                                                   "W 0x2004=1",    "W 0x2011=2",   "W 0x0500=9052"};
        QCOMPARE(writes, expected);
        const std::vector<std::string> wire = Wire();
        QCOMPARE(wire.front(), std::string("R 0x2028"));
        const auto start = std::find(wire.begin(), wire.end(), "W 0x2011=2");
        QVERIFY(start + 2 < wire.end());
        QCOMPARE(*(start + 1), std::string("R 0x2011"));
        QCOMPARE(*(start + 2), std::string("R 0x2028"));
        QCOMPARE(m_responder->Restarts() > 0, true);
    }
};

QTEST_MAIN(MotorWizardWindowTest)
#include "MotorWizardWindowTest.moc"
