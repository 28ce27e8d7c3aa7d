// The function-code display against the simulated drive seeded from a shipped model database.
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/Lcd7.h"
#include "shell/controls/kovalin/FuncodeLedCtrl.h"
#include "shell/controls/xStatic.h"
#include "sim/drive/DriveSim.h"
#include "support/TestEnv.h"

#include <QPushButton>
#include <QtTest>

using namespace kovalin;

namespace {

// Keeps each notification as "code=value", so one list comparison checks the number, order and
// content of the calls.
class Recorder : public INotifyValueChange
{
public:
    BOOL OnValueChange(const QString& code, int value) override
    {
        calls.append(QStringLiteral("%1=%2").arg(code).arg(value));
        return TRUE;
    }
    QStringList calls;
};

} // namespace

class FuncodeLedTest : public QObject
{
    Q_OBJECT
    sim::DriveSim m_sim;
    QStringList m_prompts;
    // Shared by all tests and not reset by init(), so a test that changes it has to put IDNO back.
    int m_answer = IDNO;

    // Single-register writes the drive got, as "reg=value".
    QStringList Writes() const
    {
        QStringList out;
        // In a Modbus RTU frame byte 1 is the function, 0x06 writes one register, and the register
        // and value follow with the high byte first. Bytes 15 05 0B B8 from byte 2 on give
        // "1505=3000": the register in hex, the value in decimal. The size check comes first so
        // that no index runs past a short frame.
        for (const auto& r : m_sim.Requests())
            if (r.frame.size() >= 6 && r.frame[1] == 0x06)
                out.append(QStringLiteral("%1=%2")
                               .arg((r.frame[2] << 8) | r.frame[3], 4, 16, QLatin1Char('0'))
                               .arg((r.frame[4] << 8) | r.frame[5]));
        return out;
    }
    // The buttons carry their decimal id as object name. 3584 + 2 * i raises digit i and 3585 + 2
    // * i lowers it, with digit 0 on the left, so 3584 + 8 adds one to the last of five digits.
    static void Click(CFuncodeLedCtrl& led, int id)
    {
        led.findChild<QPushButton*>(QString::number(id))->click();
    }

private slots:
    void initTestCase()
    {
        // Prompts are answered here instead of in a dialog, which would block the run, and their
        // texts are kept for the checks.
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            // Only yes/no questions take m_answer; other prompts keep their default answer.
            if (r.style & MB_YESNO)
                a.button = m_answer;
            return a;
        });
        CSysParam& sys = GetSysParam();
        sys.m_strDatabaseDir = testenv::BinDir() + "/RoruZiza/Devices/";
        sys.m_strDatabase = "KV620R.mdb";
        QVERIFY(sys.OpenParamDatabase());
        QVERIFY(sys.LoadParameters());
        sys.m_Access.m_strFactoryPassword = "4660";
        QVERIFY(m_sim.Start());
        // The simulator is seeded from the same database the parameters were loaded from, so codes
        // and registers agree. The lower bound catches a database that yields few or no registers.
        QVERIFY(m_sim.SeedFromModelDatabase((sys.m_strDatabaseDir + sys.m_strDatabase).toStdString()) > 250);
        m_sim.SeedStatusRegisters();
        QVERIFY(
            sys.m_pModbus->OpenPort(QString::fromStdString(m_sim.SlavePath()), 57600, NOPARITY, TWOSTOPBITS));
    }
    // The simulator and the link live through the whole run, so faults, recorded requests and
    // prompts left by one test are cleared before the next.
    void init()
    {
        m_prompts.clear();
        m_sim.ClearFaults();
        m_sim.ClearRequests();
        // With this register at 0 a step raises no question; pointAndTuneModeQuestion sets it to 1
        // to get one.
        m_sim.SetRegister(0x1A00, 0);
    }
    void cleanupTestCase()
    {
        CloseLink(&GetSysParam().m_ModbusOper);
        m_sim.Stop();
    }

    void digitsFollowTheMaximum()
    {
        m_sim.SetRegister(0x1505, 2999); // P1505: 0..3000, one decimal
        CFuncodeLedCtrl led;
        Recorder notify;
        led.m_pNotify = &notify;
        led.BindFuncodeLed("P1505", FALSE);
        QVERIFY(led.IsValueKnown());
        QCOMPARE(led.m_digits.size(), size_t(5));
        QList<int> maxima, values;
        for (const auto& d : led.m_digits) {
            maxima.append(d.nMax);
            values.append(d.pLcd->GetValue());
        }
        // The top digit of 3000 is limited to 3 and the lower ones go up to 9, so the digit limits
        // alone would admit 3999. The value as a whole has to be checked as well.
        QCOMPARE(maxima, (QList<int>{0, 3, 9, 9, 9}));
        QCOMPARE(values, (QList<int>{0, 2, 9, 9, 9}));
        QVERIFY(led.m_strCaption.endsWith("[%]"));
        QCOMPARE(led.m_strCode, QString("P1505"));

        // The step carries through the digits: 02999 becomes 03000. The drive and the listener
        // both get the raw number 3000, not the 300.0 that one decimal would show.
        Click(led, 3584 + 2 * 4); // 2999 + 1
        QCOMPARE(m_sim.GetRegister(0x1505), std::optional<uint16_t>(3000));
        QCOMPARE(notify.calls, QStringList{"P1505=3000"});
        Click(led, 3584 + 2 * 1); // the second digit from 3 would pass 3000
        QCOMPARE(led.m_digits[1].nValue, 3);
        QCOMPARE(led.DigitsValue(), 3000);
        Click(led, 3585 + 2 * 1); // 3000 - 1000
        QCOMPARE(m_sim.GetRegister(0x1505), std::optional<uint16_t>(2000));
        // The refused step left no trace here: two writes for three clicks.
        QCOMPARE(Writes(), (QStringList{"1505=3000", "1505=2000"}));
        QVERIFY(m_prompts.isEmpty());
    }

    void pointAndTuneModeQuestion()
    {
        m_sim.SetRegister(0x1A00, 1);
        m_sim.SetRegister(0x0705, 79); // P0705: two decimals
        m_answer = IDYES;
        CFuncodeLedCtrl led;
        led.BindFuncodeLed("P0705", FALSE);
        QVERIFY(led.m_stPoint);
        // Between the third and the fourth of five digits.
        QCOMPARE(led.m_stPoint->geometry().right(), led.m_digits[3].pLcd->geometry().left() - 4);
        // The yes to the first click's question sets 0x1A00 back to 0, and the step still goes
        // through. Two clicks take 79 to 81.
        Click(led, 3584 + 8);
        Click(led, 3584 + 8);
        QCOMPARE(m_prompts.size(), 1); // asked once per new display
        QCOMPARE(m_sim.GetRegister(0x1A00), std::optional<uint16_t>(0));
        QCOMPARE(m_sim.GetRegister(0x0705), std::optional<uint16_t>(81));
        m_answer = IDNO;
    }

    void unknownValueTakesNoSteps()
    {
        m_sim.SetSilent();
        CFuncodeLedCtrl led;
        led.BindFuncodeLed("P1505", FALSE);
        // The drive answers again before the clicks, so an empty write list shows that the control
        // held the steps back, not that the link failed.
        m_sim.ClearFaults();
        QVERIFY(!led.IsValueKnown());
        for (const auto& d : led.m_digits)
            QVERIFY(d.pLcd->IsDash());
        m_sim.ClearRequests();
        Click(led, 3584 + 8);
        Click(led, 3585 + 8);
        QVERIFY(Writes().isEmpty());
        // A later bind that reads brings the digits back.
        m_sim.SetRegister(0x1505, 100);
        led.BindFuncodeLed("P1505", FALSE);
        QVERIFY(led.IsValueKnown());
        QCOMPARE(led.DigitsValue(), 100);
        QVERIFY(!led.m_digits[0].pLcd->IsDash());
    }

    void factoryAccessAndFailedWrite()
    {
        m_sim.SetRegister(0x1505, 10);
        CFuncodeLedCtrl led;
        led.BindFuncodeLed("P1505", TRUE);
        // Binding with factory access writes the password to register 0500 once; each step then
        // writes it again just before the value.
        QCOMPARE(Writes(), QStringList{"0500=4660"});
        m_sim.ClearRequests();
        Click(led, 3584 + 8);
        QCOMPARE(Writes(), (QStringList{"0500=4660", "1505=11"}));
        // The drive now rejects requests, so the step ends in a prompt. The display has already
        // moved from 11 to 12 and is not rolled back.
        m_sim.SetException(4, 100);
        Click(led, 3584 + 8);
        m_sim.ClearFaults();
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("更新参数失败，请检查通信。")});
        QCOMPARE(led.DigitsValue(), 12); // the digits keep the new value
    }

    void withoutAccessCodeAFactoryStepIsRefused()
    {
        m_sim.SetRegister(0x1505, 10);
        CSysParam& sys = GetSysParam();
        sys.m_Access.m_strFactoryPassword.clear();
        CFuncodeLedCtrl led;
        led.BindFuncodeLed("P1505", TRUE);
        m_sim.ClearRequests();
        Click(led, 3584 + 8);
        // The parameter object is shared by all tests, so the password goes back before the
        // checks, which would leave the function on a failure.
        sys.m_Access.m_strFactoryPassword = "4660";
        QCOMPARE(Writes(), QStringList());
        QCOMPARE(m_prompts, QStringList{LoadResString(38299)});
        // A refused step leaves the digits alone, unlike a failed write, which keeps the new
        // value.
        QCOMPARE(led.DigitsValue(), 10);
    }

    void unknownCodeBindsNothing()
    {
        CFuncodeLedCtrl led;
        led.BindFuncodeLed("P7777", TRUE);
        QVERIFY(led.m_digits.empty());
        // The access flag is stored even though the code is not found, yet nothing is sent, not
        // even the password.
        QCOMPARE(led.m_bFactoryAccess, TRUE);
        QCOMPARE(m_sim.RequestCount(), size_t(0));
    }
};

QTEST_MAIN(FuncodeLedTest)
#include "FuncodeLedTest.moc"
