#pragma once
// The motor setup wizard of both editions without its windows: the page protocol (Back, Next,
// activation), the paging of the host with its result map, and the page models the two editions
// share: the motor data with the drive's resistance/inductance identification, and the overload
// protection. A page model holds what its controls show as texts; its window copies typed text
// in and shows the model again when it reports a change.
#include "motion/kovalin/MotionKit.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace setup {

// Parameter code -> engineering value, in ascending code order (the order the values are written).
using WizardValues = std::map<QString, double>;

class IWizardPage
{
public:
    virtual ~IWizardPage() = default;
    // Asked before leaving the page backwards; FALSE keeps the page.
    virtual BOOL OnWizardBack() = 0;
    // Validates the page; FALSE keeps it (the page has told the user why).
    virtual BOOL OnWizardNext() = 0;
    // The page became current: kByNext, kByBack, or kByInit from its own initialisation.
    virtual BOOL OnSetActive(int how) = 0;

    static constexpr int kByInit = 0;
    static constexpr int kByNext = 1;
    static constexpr int kByBack = 2;
};

// What the pages change on their host.
class IWizardHost
{
public:
    virtual ~IWizardHost() = default;
    virtual void EnableBack(bool enable) = 0;
    virtual void SetNextText(const QString& text) = 0;
    // The box of step `step` (0 motor data, 1 feedback, 2 overload) turns green while `current`,
    // light grey otherwise; the host is redrawn.
    virtual void ColourStep(int step, bool current) = 0;
};

struct StepRgb
{
    int r, g, b;
};
constexpr StepRgb kStepIdle{211, 211, 211};
constexpr StepRgb kStepCurrent{144, 238, 144};

// Back and Next over the pages in their order; Next on the last page that accepts collects every
// page into the result map.
class CWizardPaging
{
public:
    using Collect = std::function<void(WizardValues&)>;
    enum class Step
    {
        Stayed,
        Moved,
        Finished,
    };

    // Refuses a null page and one already added.
    bool Add(IWizardPage* page, Collect collect);
    void Clear();
    int Count() const { return static_cast<int>(m_pages.size()); }
    int Current() const { return m_current; }
    IWizardPage* Page(int index) const;

    Step Back();
    Step Next();
    const WizardValues& Values() const { return m_values; }

private:
    struct Entry
    {
        IWizardPage* page;
        Collect collect;
    };
    std::vector<Entry> m_pages;
    int m_current = 0;
    WizardValues m_values;
};

// Writes the configured factory access code to 0x0500 (10 attempts, result not checked); without
// a configured code nothing is sent and the skip is logged under `who`.
void WriteAccessCodeIfConfigured(const kovalin::MotionEnv& env, const QString& who);
// A page is online when the link is up as it is added; the access code is written first then.
bool PreparePageOnline(const kovalin::MotionEnv& env, const QString& who);
// A field's text as C's atof reads it ('.' decimals on every machine; no number gives 0).
double FieldNumber(const QString& text);
// A field that must hold a number (an integer when `integer`): FALSE without one.
bool ParseFieldNumber(const QString& text, bool integer, double* value);

// The texts the page models show; each edition gives its own.
struct WizardTexts
{
    QString next;         // Next's caption on the first two pages
    QString done;         // its caption on the last page
    QString notANumber;   // a field that must hold a number does not
    QString notAnInteger; // one that must hold an integer does not
    QString startFailed;  // a link failure while starting the identification; empty: silent
    QString notReady = QString::fromUtf8("伺服处于非Rdy状态，无法启动辨识！");
    QString identifyFailed = QString::fromUtf8("电阻电感辨识失败");
};

// The common part of every page: its host and step, online flag, the drive environment and the
// observer of its window.
class CWizardPageModel : public IWizardPage
{
public:
    CWizardPageModel(kovalin::MotionEnv env, WizardTexts texts);
    ~CWizardPageModel() override = default;

    // Set by the host when it adds the page.
    void Attach(IWizardHost* host, int step, bool online);
    IWizardHost* Host() const { return m_host; }
    int StepIndex() const { return m_step; }
    bool Online() const { return m_online; }
    kovalin::MotionEnv& Env() { return m_env; }
    const WizardTexts& Texts() const { return m_texts; }

    // The page's initialisation (reads the drive when online).
    virtual void Init() = 0;
    // Puts the page's codes and values into the map, replacing entries of the same code.
    virtual void Collect(WizardValues& values) = 0;
    // The page is going away: stop what it runs.
    virtual void Destroy() {}

    // Called after every change the window must show.
    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }

protected:
    void Colour(bool current);
    void Changed();
    void Tell(const QString& text) const;
    // The code's range check; its message shown on failure.
    bool InRange(const QString& code, double value) const;

    kovalin::MotionEnv m_env;
    WizardTexts m_texts;
    IWizardHost* m_host = nullptr;
    int m_step = 0;
    bool m_online = false;

private:
    std::function<void()> m_observer;
};

// ---- the overload protection page ----

class COverloadPageModel : public CWizardPageModel
{
public:
    enum Preset
    {
        kFlat = 0,   // linear "平板型", rotary "内转子": 100
        kU = 1,      // linear "U型", rotary "外转子": 90
        kBarrel = 2, // linear "桶型": 85
        kCustom = 3,
    };
    static int PresetValue(int preset); // 100, 90, 85; -1 for Custom

    // `barrel`: the page offers the barrel preset (the linear pages).
    COverloadPageModel(kovalin::MotionEnv env, WizardTexts texts, bool barrel);

    void Init() override;
    void Collect(WizardValues& values) override;
    BOOL OnWizardBack() override;
    BOOL OnWizardNext() override;
    BOOL OnSetActive(int how) override;

    void ChoosePreset(int preset);
    bool HasBarrel() const { return m_barrel; }

    QString m_strGain = QStringLiteral("100");     // P0814, %
    QString m_strMultiple = QStringLiteral("100"); // P0823, %
    int m_nPreset = kCustom;
    bool m_bEditsEnabled = true;

private:
    bool m_barrel;
};

// ---- the motor data page ----

constexpr UINT WM_RL_IDENTIFY_RESULT = platform::WM_USER + 2; // 1026; wParam 1 done, 0 failed
constexpr int kRLPollMs = 500;
constexpr int kRLStartWaitMs = 3000;

// One field of a motor data page.
struct MotorField
{
    int edit = 0;  // control id
    int range = 0; // the static that shows the code's range; 0: none
    QString code;  // the parameter it stands for (the phase value behind a line value); empty: none
    QString caption;
    int lineDecimals = -1; // >= 0: a line value, twice the phase value, shown with these decimals
};
// A range check or a collected or written value of a field: the field's number (halved for a
// phase value taken from a line field) against `code`.
struct FieldCode
{
    QString code;
    int field = 0;
    bool halve = false;
    bool unlessPhaseUnknown = false; // checks: skipped while "phase values unknown" is ticked
};
struct MotorDataDesc
{
    int templateId = 0;
    QString frame;
    QString warning;
    QString note;
    QString phaseUnknown; // check box 6270
    QString identifyCaption;
    QString lineRadio, phaseRadio; // the rotary pages' back-EMF radios 6875 and 6876
    std::vector<MotorField> fields;
    std::vector<int> textReads; // fields read as display text when the page opens, in this order
    std::vector<FieldCode> checks;
    std::vector<FieldCode> collect;
    std::vector<FieldCode> identifyChecks;
    std::vector<FieldCode> identifyWrites;
    // A refused range check before the identification still starts the watch (nothing written).
    bool watchAfterRefusedCheck = false;
    // The rotary pages: the back-EMF line field and its derived phase field (indexes), -1 none.
    int backEmfLine = -1;
    int backEmfPhase = -1;
};

// The line back-EMF constant over the phase one: √3 × 2π × 1000 / 60.
double BackEmfFactor();

class CMotorDataPageModel : public CWizardPageModel
{
public:
    // Schedules `step` after `ms` on the window's thread (the wait before the identification
    // starts); unset: the wait sleeps through env.sleep.
    using Scheduler = std::function<void(int ms, std::function<void()> step)>;

    CMotorDataPageModel(kovalin::MotionEnv env, WizardTexts texts, MotorDataDesc desc);
    ~CMotorDataPageModel() override;

    const MotorDataDesc& Desc() const { return m_desc; }
    void SetScheduler(Scheduler scheduler) { m_schedule = std::move(scheduler); }

    void Init() override;
    void Collect(WizardValues& values) override;
    void Destroy() override { StopIdentify(); }
    BOOL OnWizardBack() override;
    BOOL OnWizardNext() override;
    BOOL OnSetActive(int how) override;

    // What the fields show (by field index); typed text comes in through SetText.
    QString Text(int field) const { return m_fieldTexts.at(static_cast<size_t>(field)); }
    void SetText(int field, const QString& text);
    QString RangeText(int field) const;

    // Button 6554 and message 1026.
    void StartIdentify();
    void OnIdentifyResult(WPARAM result);
    void StopIdentify();
    bool IsIdentifying() const { return m_bWatching || m_bStarting; }

    // Rotary pages: which back-EMF field is typed in (the line one by default).
    void SetBackEmfLineMode(bool line);
    bool BackEmfLineMode() const { return m_bBackEmfLine; }

    bool m_bPhaseUnknown = false;        // check box 6270
    bool m_bPhaseUnknownEnabled = false; // 6270 is enabled only while the link is up
    bool m_bIdentifyEnabled = true;      // button 6554

private:
    double Number(int field, bool halve) const;
    bool Check(const std::vector<FieldCode>& checks);
    void ReadLineFields();
    void ContinueIdentify(int run);
    void StartWatch();
    int WatchCycle();
    void EndStart();

    MotorDataDesc m_desc;
    std::vector<QString> m_fieldTexts;
    Scheduler m_schedule;
    std::unique_ptr<kovalin::CCycleWorker> m_worker;
    int m_run = 0; // a stop makes pending steps and results of earlier runs void
    bool m_bStarting = false;
    bool m_bWatching = false;
    bool m_bBackEmfLine = true;
};

} // namespace setup
