#pragma once
// What every dialog that moves the motor from the PC shares: its environment (link, owner window,
// sleeper, message sink), the monitor worker with its 100 ms cycle and alarms, the checks before
// any motion and the look of the enable button.
#include "platform/WinTypes.h"
#include "platform/WindowMessage.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace kovalin {

class CCodeResolver;
class CDBPARAMETER;
class CInterfaceModbusRtu;
class CThread;

constexpr UINT WM_JOG_POSITION = 1282; // wParam: position register value
constexpr UINT WM_JOG_ALARM = 1285;    // wParam: 1 servo fault, 2 emergency stop, 3 link down
constexpr UINT WM_JOG_RUN_DONE = 1286; // wParam: end-of-run flag

constexpr int kMonitorCycleMs = 100;

// Kovalin's flag: set while the position jog or the limits page holds the servo enabled.
extern std::atomic<BOOL> g_bPositionJogActive;
constexpr DWORD kMonitorExitTimeOutMs = 2000;

// The texts the kit and the shared controllers show. Without a table Kovalin's string table in the
// UI language serves; an edition whose dialogs say things differently gives its own.
struct MotionTexts
{
    // The text of a Kovalin string-table id, as this edition words it.
    QString (*text)(UINT id) = nullptr;
    // A monitor alarm: 1 servo fault, 2 emergency stop, 3 link down.
    QString (*alarm)(int code) = nullptr;
    // The readiness refusal of a servo state: 2 enabled, 3 fault, 4 not ready, 0 no answer.
    QString (*notReady)(int state) = nullptr;
    // A single drive command that did not go through (a limit taken, a run started).
    QString (*commandFailed)() = nullptr;
};

// Sleeps `ms`, returning early once `quit` is set.
using MotionSleeper = std::function<void(int ms, const std::atomic<bool>& quit)>;
// Posts a numbered message to the dialog (from any thread).
using MotionPost = std::function<void(UINT msg, WPARAM wParam, LPARAM lParam)>;

// Everything a headless controller reaches of the program: the window or registration layer
// fills it, so the same controller runs over either edition's link and settings.
struct MotionEnv
{
    CInterfaceModbusRtu* link = nullptr;
    QWidget* owner = nullptr; // parent of the message boxes
    MotionSleeper sleep;
    MotionPost post;
    std::function<bool()> connected; // the program's link flag
    BOOL lowWordFirst = TRUE;
    BOOL linearMotor = FALSE;
    BOOL ddrMotor = FALSE;
    QString accessCode; // the configured factory access code for register 0x0500; empty: none
    // The connected drive's parameter definitions (lookups and by-code access); null: none.
    const CCodeResolver* codes = nullptr;
    std::function<int()> servoState;    // the status poll's last servo state; unset: 0
    std::function<QString()> faultText; // the status poll's current fault text; unset: none
    // Set while a current-loop tuning runs; the identifications refuse to start meanwhile.
    std::atomic<BOOL>* currentLoopTuning = nullptr;
    // Saves the motor parameters and restarts the drive (after a pole identification).
    std::function<int()> saveMotorParams;
    // The texts of the edition; null: Kovalin's.
    const MotionTexts* texts = nullptr;
    // Set while a jog window or the limits page holds the servo enabled; null: Kovalin's flag.
    std::atomic<BOOL>* jogServoOn = nullptr;
    // What the pointers above point into, kept alive with every copy of the environment.
    std::shared_ptr<void> keep;

    // The program's drive link and settings; messages posted to `receiver`.
    static MotionEnv ForProgram(QWidget* owner, platform::HWND receiver);
    static void RealSleep(int ms, const std::atomic<bool>& quit);
};

// The definition of `code` through env.codes; FALSE (record untouched) without one.
BOOL LookupParam(const MotionEnv& env, const QString& code, CDBPARAMETER& out);
bool HasParam(const MotionEnv& env, const QString& code);

// What another edition's windows of these areas share: their language and where their
// environment comes from when none is given (null: Kovalin's).
struct WindowEdition
{
    bool chineseOnly = false; // the Chinese texts whatever the UI language
    std::function<MotionEnv(QWidget* owner, platform::HWND receiver)> programEnv;
};
// The environment of a window: the given one, else the edition's (or Kovalin's) program
// environment; the window owns the message boxes unless the environment names an owner.
MotionEnv WindowEnv(const WindowEdition* edition, const std::optional<MotionEnv>& given, QWidget* owner,
                    platform::HWND receiver);
// Of a text given in both languages, the edition's.
QString EditionTr(const WindowEdition* edition, const char* zh, const char* en);
// A string-table text in the edition's language.
QString EditionText(const WindowEdition* edition, UINT id);

// The environment's text of string-table id `id`, and of the kit's own texts.
QString MotionText(const MotionEnv& env, UINT id);
// Of a text given in both languages, the environment's: an edition with its own text table has
// fixed Chinese texts.
QString MotionTr(const MotionEnv& env, const char* zh, const char* en);
QString AlarmText(const MotionEnv& env, int code);
QString CommandFailedText(const MotionEnv& env);
// The readiness refusal of a servo state (2 enabled, 3 fault, 4 not ready, anything else no answer).
QString NotReadyText(const MotionEnv& env, int state);
// The flag the jog windows set while they hold the servo.
std::atomic<BOOL>& JogServoOn(const MotionEnv& env);

// A worker that runs `cycle` until it returns a negative number or the worker is stopped; between
// two cycles it sleeps the milliseconds the cycle returned. The cycle's drive requests stop between
// attempts once a stop is asked, so Stop() waits at most one exchange and never leaves the bus lock
// held.
class CCycleWorker
{
public:
    explicit CCycleWorker(MotionSleeper sleep);
    ~CCycleWorker();
    CCycleWorker(const CCycleWorker&) = delete;
    CCycleWorker& operator=(const CCycleWorker&) = delete;

    void Start(std::function<int()> cycle);
    // Sets the quit flag and joins. Safe when not running.
    void Stop();
    bool IsRunning() const;
    // For the cycle: TRUE once a stop was asked (a quit posts nothing).
    bool Quitting() const { return m_quit.load(); }
    // Sleeps like the worker does between cycles, returning early on a stop.
    void Sleep(int ms) const;

private:
    MotionSleeper m_sleep;
    std::unique_ptr<CThread> m_thread;
    std::atomic<bool> m_quit{false};
};

// The monitor worker: runs `cycle` every 100 ms until it returns false or the worker is stopped.
class CMotionMonitor
{
public:
    explicit CMotionMonitor(MotionSleeper sleep) : m_worker(std::move(sleep)) {}

    void Start(std::function<bool()> cycle);
    // Sets the quit flag and joins. Safe when not running.
    void Stop() { m_worker.Stop(); }
    bool IsRunning() const { return m_worker.IsRunning(); }

private:
    CCycleWorker m_worker;
};

// The first failed check of a monitor cycle: 3 link down, 1 servo fault, 2 emergency stop; 0 when
// all passed.
int CheckMotionAlarm(const MotionEnv& env);
// The message of an alarm code: 6283, 32788 or 6277.
UINT AlarmTextId(int code);
void ShowMotionAlarm(const MotionEnv& env, int code);

// CheckServoReady with the environment's texts.
BOOL CheckServoReady(const MotionEnv& env);

// After the dialog's own checks: CheckServoReady, the pole-identification rule and the emergency
// stop question (Yes writes 0x2002 = 0). FALSE at the first refusal.
BOOL RunMotionPrechecks(const MotionEnv& env);
// The same with another readiness check in place of CheckServoReady.
BOOL RunMotionPrechecks(const MotionEnv& env, const std::function<BOOL()>& ready);

// Writes the configured factory access code to 0x0500 (10 attempts). FALSE when no 16-bit code is
// configured (nothing is sent) or the write fails.
BOOL WriteAccessCode(const MotionEnv& env);
// The same, but a missing code is refused with message 38299.
BOOL WriteFactoryAccess(const MotionEnv& env);
bool HasFactoryAccessCode(const MotionEnv& env);

// Both limit positions taken (message 6306) and the positive one above the negative one (6307; with
// `allowEqual` equal limits pass).
BOOL CheckLimitPair(const MotionEnv& env, const QString& posText, const QString& negText, std::int64_t pos,
                    std::int64_t neg, bool allowEqual = false);

// Icon 6110 and text 6284 while disabled, icon 6112 and 6278 while enabled.
void SetEnableButtonLook(QAbstractButton* button, bool enabled, const MotionTexts* texts = nullptr);

// An integer typed in a window's edit: false, after the framework's message, for anything else.
bool TakeIntegerText(QWidget* owner, const QString& text, int& value);
// The same for a number with '.' decimals.
bool TakeNumberText(QWidget* owner, const QString& text, double& value);

// The jog speed and acc-dec edits of a jog window against their two values: shown when not
// `fromControls`; otherwise both taken only when both are integers, else a message and false.
bool ExchangeJogSpeedAndAcc(QWidget* owner, QLineEdit* speedEdit, QLineEdit* accEdit, int& speed, int& acc,
                            bool fromControls);

} // namespace kovalin
