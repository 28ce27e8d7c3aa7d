// Tessvane's function-code display against the in-process simulated segment: digits by the
// maximum, steps written to the current slave, the self-tuning question and the failures.
#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "shell/controls/Lcd7.h"
#include "shell/controls/tessvane/FuncodeLedCtrl.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace tessvane;

namespace {
const QString kDesc = QStringLiteral("sim0 (simulated)");
// The object address follows from the register number: the high byte is added to 0x2000 and the
// low byte plus one is the subindex. Register 0x0702 gives 0x2000 + 0x07 = 0x2007 and 0x02 + 1 =
// 0x03.
constexpr uint16_t kIndex = 0x2007; // register 0x0702
constexpr uint8_t kSub = 0x03;
} // namespace

// The line, master and parameter module are built once and shared by the tests, while init() puts
// the slave objects, the request logs and the prompt state back before each one. The tests make
// their own displays, because the self-tuning question is remembered per display.
class TvFuncodeLedTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ecattest::InProcessLine> m_line;
    std::unique_ptr<CECATMaster> m_master;
    // m_module is created with a pointer to this object. Members are destroyed in reverse order,
    // so it has to stay declared before m_module.
    CGlobalModule m_global;
    std::unique_ptr<CProjectModule> m_module;
    QStringList m_prompts;
    int m_answer = IDNO;

    sim::EcatSlave& Slave(int pos) { return m_line->segment.Slave(pos); }
    // The values written to an object of a slave, in order.
    std::vector<uint32_t> Writes(int pos, uint16_t index, uint8_t sub)
    {
        // Uploads and transfers that are not two bytes long are left out. The low byte comes
        // first, so the bytes DF 00 count as 223.
        std::vector<uint32_t> out;
        for (const auto& r : Slave(pos).Requests())
            if (!r.upload && r.index == index && r.subindex == sub && r.data.size() == 2)
                out.push_back(uint32_t(r.data[0] | (r.data[1] << 8)));
        return out;
    }
    void Bind(CFuncodeLedCtrl& led)
    {
        // Binding already reads the drive, so the module and the link have to be set before it; a
        // failed read leaves the value unknown right after this call.
        led.SetModule(m_module.get());
        led.SetLink(m_master.get(), 2);
        led.BindParameter("P0702");
    }
    // The buttons carry their control id as object name. The up button of digit i is 3584 + 2 * i
    // and the down button 3585 + 2 * i, with i counted from the left starting at 0.
    void Click(CFuncodeLedCtrl& led, int id) { led.findChild<QPushButton*>(QString::number(id))->click(); }

private slots:
    void initTestCase()
    {
        platform::SetPromptHandler([this](const platform::PromptRequest& r) {
            m_prompts.append(r.text);
            platform::PromptAnswer a = platform::DefaultAnswer(r);
            if (r.style & MB_YESNO)
                a.button = m_answer;
            return a;
        });
        m_line = std::make_unique<ecattest::InProcessLine>(2);
        // The adapter is registered under the same description the master is constructed with, and
        // before Open() is called.
        ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, kDesc.toStdString()}});
        m_master = std::make_unique<CECATMaster>(kDesc);
        QVERIFY(m_master->Open());
        auto* v = new CGlobalVariable;
        v->m_strCode = "P0702";
        v->m_strName = QString::fromUtf8("速度环增益");
        v->m_strUnit = "0.1Hz";
        v->m_nAddress = 0x0702;
        v->m_nWidth = 16;
        // Limits and values are raw: with one decimal place 300 stands for 30.0, and the seeded
        // 123 for 12.3.
        v->m_nMax = 300;
        v->m_nMin = 0;
        v->m_nDecimalPlaces = 1;
        m_global.m_Variables.Add(v->m_strCode, v);
        m_module.reset(CreateProjectModule(&m_global, "2"));
    }
    void cleanupTestCase()
    {
        // The master goes first, while the segment it talks to still exists.
        m_master.reset();
        m_line.reset();
        ecat::SetSimulatedAdapters({});
    }
    void init()
    {
        m_prompts.clear();
        m_answer = IDNO;
        for (int pos : {1, 2}) {
            Slave(pos).ClearKnobs();
            Slave(pos).SetObject16(kIndex, kSub, 123);
            // With 0 here a step raises no self-tuning question, which the first test relies on
            // when it expects no prompts.
            Slave(pos).SetObject16(0x201A, 0x01, 0);
            Slave(pos).ClearRequests();
        }
    }

    void digitsFollowTheLimitAndStepsAreWritten()
    {
        CFuncodeLedCtrl led;
        Bind(led);
        QCOMPARE(led.m_strCaption, QString::fromUtf8("速度环增益[Hz]"));
        QCOMPARE(led.m_nAddress, 0x0702);
        QCOMPARE(led.m_digits.size(), size_t(5));
        // The maximum 300 caps the hundreds digit at 3 and leaves the two digits below it free up
        // to 9; the two leading places stay at 0. The value 123 fills the last three places.
        const int maxima[] = {0, 0, 3, 9, 9}, values[] = {0, 0, 1, 2, 3};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(led.m_digits[size_t(i)].nMax, maxima[i]);
            QCOMPARE(led.m_digits[size_t(i)].nValue, values[i]);
            QCOMPARE(led.m_digits[size_t(i)].pLcd->objectName(), QString::number(i + 1));
        }
        QVERIFY(led.findChild<QWidget*>("65523"));
        QVERIFY(led.findChild<QWidget*>("3")); // the point before the last digit

        Click(led, 3584 + 2 * 2); // hundreds up: 223
        QCOMPARE(led.DigitsValue(), 223);
        // The digit alone could go to 3, so it is the check of the whole value that turns this
        // step back.
        Click(led, 3584 + 2 * 2); // 323 is past 300: the digit returns, 223 is written again
        QCOMPARE(led.DigitsValue(), 223);
        QCOMPARE(led.m_digits[2].nValue, 2);
        Click(led, 3585 + 2 * 4); // ones down: 222
        QCOMPARE(Writes(2, kIndex, kSub), (std::vector<uint32_t>{223, 223, 222}));
        QCOMPARE(Slave(1).Requests().size(), size_t(0)); // only the bound slave
        QVERIFY(m_prompts.isEmpty());

        led.resize(150, 75);
        led.show();
        QVERIFY(QTest::qWaitForWindowExposed(&led));
        const QString shot = testenv::ShotPath("tessvane-funcode-led.png");
        QVERIFY(led.grab().save(shot));
    }

    void selfTuningIsAskedOncePerNewDisplay()
    {
        Slave(2).SetObject16(0x201A, 0x01, 1);
        CFuncodeLedCtrl first;
        Bind(first);
        // The ones digit is i = 4, hence 3584 + 8. Answering No does not hold back the step: 123
        // goes to 124, then 125.
        Click(first, 3584 + 8);
        Click(first, 3584 + 8);
        QCOMPARE(m_prompts.size(), 1);
        QVERIFY(m_prompts[0].startsWith(QString::fromUtf8("设备调整模式为自调整模式")));
        QVERIFY(Writes(2, 0x201A, 0x01).empty()); // No: self-tuning stays on
        QCOMPARE(Writes(2, kIndex, kSub), (std::vector<uint32_t>{124, 125}));

        m_answer = IDYES;
        // The first display still exists and was already answered, so a second question shows that
        // the memory belongs to the display and not to the slave.
        CFuncodeLedCtrl second;
        Bind(second);
        Click(second, 3584 + 8);
        QCOMPARE(m_prompts.size(), 2);
        QCOMPARE(Writes(2, 0x201A, 0x01), (std::vector<uint32_t>{0}));
    }

    void failedReadShowsDashesAndFailedWriteTells()
    {
        Slave(2).AbortObject(kIndex, kSub, 0x08000000);
        CFuncodeLedCtrl unread;
        Bind(unread);
        QVERIFY(!unread.IsValueKnown());
        QVERIFY(unread.m_digits[0].pLcd->IsDash());
        // With no value read there is nothing to step from, so the click must not send a number
        // made up from dashes.
        Click(unread, 3584 + 8);
        QVERIFY(Writes(2, kIndex, kSub).empty());

        // Code 0 lifts the abort, so this display reads 123 when it binds. Setting the abort again
        // afterwards makes just the write fail.
        Slave(2).AbortObject(kIndex, kSub, 0);
        CFuncodeLedCtrl led;
        Bind(led);
        Slave(2).AbortObject(kIndex, kSub, 0x08000000);
        m_prompts.clear();
        Click(led, 3584 + 8);
        QCOMPARE(m_prompts, QStringList{QString::fromUtf8("更新参数失败，请检查通信。")});
        QCOMPARE(led.DigitsValue(), 124); // the display keeps the step
    }
};

QTEST_MAIN(TvFuncodeLedTest)
#include "FuncodeLedTest.moc"
