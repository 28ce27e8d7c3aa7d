#include "setup/MotorWizard.h"

#include "identify/kovalin/IdentifyKit.h"
#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/DBParameter.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/Log.h"
#include "platform/UserPrompt.h"
#include "setup/kovalin/ParamValue.h"

#include <atomic>
#include <cmath>
#include <numbers>

namespace setup {

using namespace kovalin;

// ---- paging ----

bool CWizardPaging::Add(IWizardPage* page, Collect collect)
{
    if (!page)
        return false;
    for (const Entry& e : m_pages)
        if (e.page == page)
            return false;
    m_pages.push_back(Entry{page, std::move(collect)});
    return true;
}

void CWizardPaging::Clear()
{
    m_pages.clear();
    m_current = 0;
    m_values.clear();
}

IWizardPage* CWizardPaging::Page(int index) const
{
    return index >= 0 && index < Count() ? m_pages[static_cast<size_t>(index)].page : nullptr;
}

CWizardPaging::Step CWizardPaging::Back()
{
    if (m_current < 1 || m_current >= Count() || !Page(m_current)->OnWizardBack())
        return Step::Stayed;
    --m_current;
    Page(m_current)->OnSetActive(IWizardPage::kByBack);
    return Step::Moved;
}

CWizardPaging::Step CWizardPaging::Next()
{
    IWizardPage* page = Page(m_current);
    if (!page || !page->OnWizardNext())
        return Step::Stayed;
    if (m_current < Count() - 1) {
        ++m_current;
        Page(m_current)->OnSetActive(IWizardPage::kByNext);
        return Step::Moved;
    }
    m_values.clear();
    for (const Entry& e : m_pages)
        if (e.collect)
            e.collect(m_values);
    return Step::Finished;
}

// ---- helpers ----

void WriteAccessCodeIfConfigured(const MotionEnv& env, const QString& who)
{
    if (!HasFactoryAccessCode(env))
        platform::LogWarning(who + QStringLiteral(": no factory access code configured; 0x0500 not written"));
    else
        WriteAccessCode(env);
}

bool PreparePageOnline(const MotionEnv& env, const QString& who)
{
    if (!env.connected || !env.connected())
        return false;
    WriteAccessCodeIfConfigured(env, who);
    return true;
}

double FieldNumber(const QString& text)
{
    return ParseParamValueText(text, CDBPARAMETER());
}

bool ParseFieldNumber(const QString& text, bool integer, double* value)
{
    bool ok = false;
    const QString t = text.trimmed();
    const double v = integer ? static_cast<double>(t.toLongLong(&ok)) : t.toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}

// ---- the page base ----

CWizardPageModel::CWizardPageModel(MotionEnv env, WizardTexts texts)
    : m_env(std::move(env)), m_texts(std::move(texts))
{
}

void CWizardPageModel::Attach(IWizardHost* host, int step, bool online)
{
    m_host = host;
    m_step = step;
    m_online = online;
}

void CWizardPageModel::Colour(bool current)
{
    if (m_host)
        m_host->ColourStep(m_step, current);
}

void CWizardPageModel::Changed()
{
    if (m_observer)
        m_observer();
}

void CWizardPageModel::Tell(const QString& text) const
{
    if (!text.isEmpty())
        platform::MessageBox(m_env.owner, text);
}

bool CWizardPageModel::InRange(const QString& code, double value) const
{
    QString message;
    if (CheckParamRangeByCode(m_env.codes, code, value, message))
        return true;
    Tell(message);
    return false;
}

// ---- overload protection ----

int COverloadPageModel::PresetValue(int preset)
{
    switch (preset) {
    case kFlat:
        return 100;
    case kU:
        return 90;
    case kBarrel:
        return 85;
    default:
        return -1;
    }
}

COverloadPageModel::COverloadPageModel(MotionEnv env, WizardTexts texts, bool barrel)
    : CWizardPageModel(std::move(env), std::move(texts)), m_barrel(barrel)
{
}

void COverloadPageModel::Init()
{
    ChoosePreset(kCustom);
    if (m_online) {
        double v = 0;
        if (ReadParamByCode(m_env.codes, QStringLiteral("P0814"), m_env.link, &v, 10))
            m_strGain = QString::number(static_cast<long long>(std::trunc(v)));
        if (ReadParamByCode(m_env.codes, QStringLiteral("P0823"), m_env.link, &v, 10))
            m_strMultiple = QString::number(static_cast<long long>(std::trunc(v)));
    }
    Changed();
}

void COverloadPageModel::ChoosePreset(int preset)
{
    if (preset == kBarrel && !m_barrel)
        return;
    m_nPreset = preset;
    m_bEditsEnabled = preset == kCustom;
    if (const int v = PresetValue(preset); v > 0) {
        m_strGain = QString::number(v);
        m_strMultiple = QString::number(v);
    }
    Changed();
}

void COverloadPageModel::Collect(WizardValues& values)
{
    double gain = 0, multiple = 0;
    if (ParseFieldNumber(m_strGain, true, &gain))
        values[QStringLiteral("P0814")] = gain;
    if (ParseFieldNumber(m_strMultiple, true, &multiple))
        values[QStringLiteral("P0823")] = multiple;
}

BOOL COverloadPageModel::OnWizardBack()
{
    Colour(false);
    return TRUE;
}

BOOL COverloadPageModel::OnWizardNext()
{
    Colour(false);
    double gain = 0, multiple = 0;
    if (!ParseFieldNumber(m_strGain, true, &gain) || !ParseFieldNumber(m_strMultiple, true, &multiple)) {
        Tell(m_texts.notAnInteger);
        return FALSE;
    }
    return InRange(QStringLiteral("P0814"), gain) && InRange(QStringLiteral("P0823"), multiple) ? TRUE
                                                                                                : FALSE;
}

BOOL COverloadPageModel::OnSetActive(int)
{
    Colour(true);
    if (m_host)
        m_host->SetNextText(m_texts.done);
    return TRUE;
}

// ---- motor data ----

double BackEmfFactor()
{
    return std::sqrt(3.0) * 2.0 * std::numbers::pi * 1000.0 / 60.0;
}

CMotorDataPageModel::CMotorDataPageModel(MotionEnv env, WizardTexts texts, MotorDataDesc desc)
    : CWizardPageModel(std::move(env), std::move(texts)), m_desc(std::move(desc)),
      m_fieldTexts(m_desc.fields.size()), m_worker(std::make_unique<CIdentifyWorker>(m_env.sleep))
{
}

CMotorDataPageModel::~CMotorDataPageModel()
{
    StopIdentify();
}

void CMotorDataPageModel::Init()
{
    if (m_online) {
        for (int field : m_desc.textReads) {
            QString text;
            if (ReadParamTextByCode(m_env.codes, m_desc.fields[static_cast<size_t>(field)].code, m_env.link,
                                    &text, 10))
                SetText(field, text);
        }
        ReadLineFields();
    }
    OnSetActive(kByInit);
    m_bPhaseUnknownEnabled = m_env.connected && m_env.connected();
    Changed();
}

void CMotorDataPageModel::ReadLineFields()
{
    for (size_t i = 0; i < m_desc.fields.size(); ++i) {
        const MotorField& f = m_desc.fields[i];
        double phase = 0;
        if (f.lineDecimals >= 0 && ReadParamByCode(m_env.codes, f.code, m_env.link, &phase, 10))
            m_fieldTexts[i] = QString::number(2 * phase, 'f', f.lineDecimals);
    }
}

void CMotorDataPageModel::SetText(int field, const QString& text)
{
    if (field < 0 || field >= static_cast<int>(m_fieldTexts.size()))
        return;
    m_fieldTexts[static_cast<size_t>(field)] = text;
    const bool fromLine = field == m_desc.backEmfLine && m_bBackEmfLine;
    const bool fromPhase = field == m_desc.backEmfPhase && !m_bBackEmfLine;
    if ((fromLine || fromPhase) && !text.isEmpty()) {
        const double v = FieldNumber(text);
        const int other = fromLine ? m_desc.backEmfPhase : m_desc.backEmfLine;
        m_fieldTexts[static_cast<size_t>(other)] =
            QString::number(fromLine ? v / BackEmfFactor() : v * BackEmfFactor(), 'f', 2);
        Changed();
    }
}

QString CMotorDataPageModel::RangeText(int field) const
{
    const MotorField& f = m_desc.fields.at(static_cast<size_t>(field));
    return f.range && !f.code.isEmpty() ? ParamRangeTextByCode(m_env.codes, f.code) : QString();
}

void CMotorDataPageModel::SetBackEmfLineMode(bool line)
{
    m_bBackEmfLine = line;
    Changed();
}

double CMotorDataPageModel::Number(int field, bool halve) const
{
    const double v = FieldNumber(Text(field));
    return halve ? v / 2 : v;
}

bool CMotorDataPageModel::Check(const std::vector<FieldCode>& checks)
{
    for (const FieldCode& c : checks) {
        if (c.unlessPhaseUnknown && m_bPhaseUnknown)
            continue;
        if (!InRange(c.code, Number(c.field, c.halve)))
            return false;
    }
    return true;
}

void CMotorDataPageModel::Collect(WizardValues& values)
{
    for (const FieldCode& c : m_desc.collect)
        values[c.code] = Number(c.field, c.halve);
}

BOOL CMotorDataPageModel::OnWizardBack()
{
    return FALSE;
}

BOOL CMotorDataPageModel::OnWizardNext()
{
    StopIdentify();
    m_bIdentifyEnabled = true;
    Changed();
    if (!Check(m_desc.checks))
        return FALSE;
    Colour(false);
    return TRUE;
}

BOOL CMotorDataPageModel::OnSetActive(int)
{
    Colour(true);
    if (!m_host)
        return FALSE;
    m_host->EnableBack(false);
    return TRUE;
}

void CMotorDataPageModel::EndStart()
{
    m_bStarting = false;
    m_bIdentifyEnabled = true;
    Changed();
}

void CMotorDataPageModel::StartIdentify()
{
    StopIdentify();
    m_bIdentifyEnabled = false;
    Changed();
    CInterfaceModbusRtu* link = m_env.link;
    UINT state = 0;
    if (!link->ReadReg16(0x2028, &state, 10) || ((state >> 12) & 3) != 1) {
        Tell(m_texts.notReady);
        EndStart();
        return;
    }
    const auto failed = [this] {
        Tell(m_texts.startFailed);
        EndStart();
    };
    if (!HasFactoryAccessCode(m_env)) {
        WriteFactoryAccess(m_env); // tells that no code is configured
        EndStart();
        return;
    }
    if (!WriteFactoryAccess(m_env))
        return failed();
    if (!Check(m_desc.identifyChecks)) {
        if (m_desc.watchAfterRefusedCheck)
            StartWatch();
        else
            EndStart();
        return;
    }
    for (const FieldCode& w : m_desc.identifyWrites)
        if (!WriteParamByCode(m_env.codes, w.code, link, Number(w.field, w.halve)))
            return failed();
    if (!link->WriteReg16(0x2004, 1, 10))
        return failed();
    // the drive restarts; the measurement is started once it is back
    m_bStarting = true;
    const int run = m_run;
    if (m_schedule) {
        m_schedule(kRLStartWaitMs, [this, run] { ContinueIdentify(run); });
        return;
    }
    if (m_env.sleep) {
        std::atomic<bool> never{false};
        m_env.sleep(kRLStartWaitMs, never);
    }
    ContinueIdentify(run);
}

void CMotorDataPageModel::ContinueIdentify(int run)
{
    if (run != m_run || !m_bStarting)
        return; // stopped meanwhile
    m_bStarting = false;
    if (!m_env.link->WriteReg16(0x2011, 2, 10)) {
        Tell(m_texts.startFailed);
        EndStart();
        return;
    }
    StartWatch();
}

void CMotorDataPageModel::StartWatch()
{
    m_bWatching = true;
    m_worker->Start([this] { return WatchCycle(); });
    Changed();
}

int CMotorDataPageModel::WatchCycle()
{
    CInterfaceModbusRtu* link = m_env.link;
    UINT running = 1;
    if (!link->ReadReg16(0x2011, &running, 10))
        return PostIdentifyEnd(*m_worker, m_env, 0, WM_RL_IDENTIFY_RESULT);
    UINT state = 0;
    if (link->ReadReg16(0x2028, &state, 10) && ((state >> 12) & 3) == 3)
        return PostIdentifyEnd(*m_worker, m_env, 0, WM_RL_IDENTIFY_RESULT);
    if (running == 0)
        return PostIdentifyEnd(*m_worker, m_env, 1, WM_RL_IDENTIFY_RESULT);
    return kRLPollMs;
}

void CMotorDataPageModel::OnIdentifyResult(WPARAM result)
{
    if (!m_bWatching)
        return; // a run stopped before its result was handled
    m_worker->Stop();
    m_bWatching = false;
    if (result == 0) {
        Tell(m_texts.identifyFailed);
    } else if (!HasFactoryAccessCode(m_env)) {
        WriteAccessCodeIfConfigured(m_env, QStringLiteral("resistance/inductance identification"));
        ReadLineFields();
    } else if (WriteAccessCode(m_env)) {
        ReadLineFields();
    }
    m_bIdentifyEnabled = true;
    Changed();
}

void CMotorDataPageModel::StopIdentify()
{
    ++m_run;
    m_bStarting = false;
    if (m_worker)
        m_worker->Stop();
    m_bWatching = false;
}

} // namespace setup
