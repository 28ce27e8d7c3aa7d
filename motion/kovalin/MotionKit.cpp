#include "motion/kovalin/MotionKit.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "link/kovalin/Thread.h"
#include "motion/kovalin/ServoReady.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/Sync.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>

#include <chrono>
#include <thread>

namespace kovalin {

std::atomic<BOOL> g_bPositionJogActive{FALSE};

MotionEnv WindowEnv(const WindowEdition* edition, const std::optional<MotionEnv>& given, QWidget* owner,
                    platform::HWND receiver)
{
    MotionEnv env = given                            ? *given
                    : edition && edition->programEnv ? edition->programEnv(owner, receiver)
                                                     : MotionEnv::ForProgram(owner, receiver);
    if (!env.owner)
        env.owner = owner;
    return env;
}

QString EditionTr(const WindowEdition* edition, const char* zh, const char* en)
{
    return edition && edition->chineseOnly ? QString::fromUtf8(zh) : Tr(zh, en);
}

QString EditionText(const WindowEdition* edition, UINT id)
{
    return edition && edition->chineseOnly ? LoadResString(id, LANG_CHINESE_SIMPLIFIED) : LoadResString(id);
}

QString MotionText(const MotionEnv& env, UINT id)
{
    return env.texts && env.texts->text ? env.texts->text(id) : LoadResString(id);
}

QString MotionTr(const MotionEnv& env, const char* zh, const char* en)
{
    return env.texts ? QString::fromUtf8(zh) : Tr(zh, en);
}

QString AlarmText(const MotionEnv& env, int code)
{
    return env.texts && env.texts->alarm ? env.texts->alarm(code) : LoadResString(AlarmTextId(code));
}

QString CommandFailedText(const MotionEnv& env)
{
    return env.texts && env.texts->commandFailed ? env.texts->commandFailed() : LoadResString(6277);
}

std::atomic<BOOL>& JogServoOn(const MotionEnv& env)
{
    return env.jogServoOn ? *env.jogServoOn : g_bPositionJogActive;
}

QString NotReadyText(const MotionEnv& env, int state)
{
    return env.texts && env.texts->notReady ? env.texts->notReady(state)
                                            : LoadResString(ServoRefusalTextId(state));
}

BOOL CheckServoReady(const MotionEnv& env)
{
    const int state = ReadServoState(env.link, 10);
    if (state == 1)
        return TRUE;
    platform::MessageBox(env.owner, NotReadyText(env, state), QString(), MB_OK);
    return FALSE;
}

BOOL LookupParam(const MotionEnv& env, const QString& code, CDBPARAMETER& out)
{
    return env.codes && env.codes->ResolveCode(code, out);
}

bool HasParam(const MotionEnv& env, const QString& code)
{
    CDBPARAMETER record;
    return LookupParam(env, code, record) != FALSE;
}

void MotionEnv::RealSleep(int ms, const std::atomic<bool>& quit)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!quit.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(10), end - std::chrono::steady_clock::now()));
}

CCycleWorker::CCycleWorker(MotionSleeper sleep) : m_sleep(std::move(sleep)) {}

CCycleWorker::~CCycleWorker()
{
    Stop();
}

void CCycleWorker::Start(std::function<int()> cycle)
{
    Stop();
    m_quit.store(false);
    m_thread = std::make_unique<CThread>();
    m_thread->SetExitTimeOut(kMonitorExitTimeOutMs);
    m_thread->StartThread(
        [this, cycle = std::move(cycle)](void*) -> DWORD {
            platform::CCancelScope cancel([this] { return m_quit.load(); });
            while (!m_quit.load()) {
                const int next = cycle();
                if (next < 0)
                    break;
                Sleep(next);
            }
            return 0;
        },
        0, nullptr);
}

void CCycleWorker::Stop()
{
    m_quit.store(true);
    if (m_thread) {
        platform::CUiWaitScope waiting;
        m_thread.reset(); // joins
    }
}

bool CCycleWorker::IsRunning() const
{
    return m_thread && m_thread->IsRunning();
}

void CCycleWorker::Sleep(int ms) const
{
    if (m_sleep && ms > 0)
        m_sleep(ms, m_quit);
}

void CMotionMonitor::Start(std::function<bool()> cycle)
{
    m_worker.Start([cycle = std::move(cycle)] { return cycle() ? kMonitorCycleMs : -1; });
}

int CheckMotionAlarm(const MotionEnv& env)
{
    if (env.connected && !env.connected())
        return 3;
    if (ReadServoState(env.link, 10) == 3)
        return 1;
    UINT estop = 0;
    if (env.link->ReadReg16(0x2002, &estop, 10) && estop != 0)
        return 2;
    return 0;
}

UINT AlarmTextId(int code)
{
    switch (code) {
    case 1:
        return 6283;
    case 2:
        return 32788;
    default:
        return 6277;
    }
}

void ShowMotionAlarm(const MotionEnv& env, int code)
{
    platform::MessageBox(env.owner, AlarmText(env, code));
}

BOOL RunMotionPrechecks(const MotionEnv& env)
{
    return RunMotionPrechecks(env, [&env] { return CheckServoReady(env); });
}

BOOL RunMotionPrechecks(const MotionEnv& env, const std::function<BOOL()>& ready)
{
    if (!ready())
        return FALSE;
    if (env.link->CheckPoleIdentify() != 0)
        return FALSE;
    UINT estop = 0;
    if (env.link->ReadReg16(0x2002, &estop, 5) && estop != 0) {
        if (platform::MessageBox(env.owner, MotionText(env, 6276), QString(), MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
            return FALSE;
        env.link->WriteReg16(0x2002, 0, 10);
    }
    return TRUE;
}

bool HasFactoryAccessCode(const MotionEnv& env)
{
    bool ok = false;
    const uint code = env.accessCode.trimmed().toUInt(&ok);
    return ok && code <= 0xFFFF;
}

BOOL WriteAccessCode(const MotionEnv& env)
{
    if (!HasFactoryAccessCode(env))
        return FALSE; // no code configured: the privileged step is refused
    return env.link->WriteReg16(0x0500, env.accessCode.trimmed().toUInt(), 10);
}

BOOL WriteFactoryAccess(const MotionEnv& env)
{
    if (!HasFactoryAccessCode(env)) {
        platform::MessageBox(env.owner, MotionText(env, 38299));
        return FALSE;
    }
    return WriteAccessCode(env);
}

BOOL CheckLimitPair(const MotionEnv& env, const QString& posText, const QString& negText, std::int64_t pos,
                    std::int64_t neg, bool allowEqual)
{
    if (posText.trimmed().isEmpty() || negText.trimmed().isEmpty()) {
        platform::MessageBox(env.owner, MotionText(env, 6306));
        return FALSE;
    }
    if (allowEqual ? pos < neg : pos <= neg) {
        platform::MessageBox(env.owner, MotionText(env, 6307));
        return FALSE;
    }
    return TRUE;
}

void SetEnableButtonLook(QAbstractButton* button, bool enabled, const MotionTexts* texts)
{
    if (!button)
        return;
    button->setProperty("iconId", enabled ? 6112 : 6110);
    button->setIcon(
        QApplication::style()->standardIcon(enabled ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    const UINT id = enabled ? 6278 : 6284;
    button->setText(texts && texts->text ? texts->text(id) : LoadResString(id));
}

bool TakeIntegerText(QWidget* owner, const QString& text, int& value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok) {
        platform::MessageBox(owner, Tr("请输入一个整数。", "Please enter an integer."));
        return false;
    }
    value = number;
    return true;
}

bool TakeNumberText(QWidget* owner, const QString& text, double& value)
{
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) {
        platform::MessageBox(owner, Tr("请输入一个数字。", "Please enter a number."));
        return false;
    }
    value = number;
    return true;
}

bool ExchangeJogSpeedAndAcc(QWidget* owner, QLineEdit* speedEdit, QLineEdit* accEdit, int& speed, int& acc,
                            bool fromControls)
{
    if (!fromControls) {
        speedEdit->setText(QString::number(speed));
        accEdit->setText(QString::number(acc));
        return true;
    }
    bool ok1 = false, ok2 = false;
    const int newSpeed = speedEdit->text().trimmed().toInt(&ok1);
    const int newAcc = accEdit->text().trimmed().toInt(&ok2);
    if (!ok1 || !ok2) {
        platform::MessageBox(owner, Tr("请输入一个整数。", "Please enter an integer."));
        return false;
    }
    speed = newSpeed;
    acc = newAcc;
    return true;
}

} // namespace kovalin
