#pragma once
// Tessvane's motor set-up without windows: the linear-motor wizard's texts and motor data page
// (Kovalin's page model over this slave's link), the feedback page with its signal forms and the
// feedback code P0121, and the motor parameter dialogs' rows, which are the slave's own value
// records: cells, ticks, upload and download of the ticked rows, the motor files and the wizard's
// completion.
#include "motion/kovalin/MotionKit.h"
#include "setup/MotorRowCells.h"
#include "setup/MotorWizard.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tessvane {

class CProjectModule;
class CProjectVariable;

using kovalin::MotionEnv;

// The wizard's fixed Chinese texts.
setup::WizardTexts MotorWizardTexts();
// The motor data page 6052: eight fields, the identification writes P0011 and P0015, a refused
// range check still starts the watch.
const setup::MotorDataDesc& LinearMotorDataDesc();

// ---- the feedback page (6053) and its child panel (6159) ----

struct SignalForm
{
    QString text;
    int data; // the low bits of P0121
};
// "AB模拟量带Z" 0, "AB模拟量不带Z" 2, "AB脉冲带Z" 3, "AB脉冲不带Z" 4.
const std::vector<SignalForm>& SignalForms();

class CFeedbackPageModel : public setup::CWizardPageModel
{
public:
    CFeedbackPageModel(MotionEnv env, setup::WizardTexts texts);

    void Init() override;
    void Collect(setup::WizardValues& values) override;
    BOOL OnWizardBack() override;
    BOOL OnWizardNext() override;
    BOOL OnSetActive(int how) override;

    // The selected form's data, + 8 with Hall sensors, + 16 with the count reversed.
    int FeedbackCode() const;
    bool AnalogForm() const { return m_nSignalForm == 0 || m_nSignalForm == 1; }
    bool PulseForm() const { return m_nSignalForm == 2 || m_nSignalForm == 3; }
    void ChooseSignalForm(int index);
    void ChooseMagnetic(bool magnetic);

    int m_nSignalForm = 0;                         // 6783; -1: none
    bool m_bHall = false;                          // 6270
    bool m_bPTC = false;                           // 6271
    bool m_bMagnetic = false;                      // 6571; else 6570 optical
    QString m_strPitch = QStringLiteral("0");      // 6609, P0124
    QString m_strPitchRange;                       // 6568
    QString m_strResolution = QStringLiteral("1"); // child 6503, P0030
    QString m_strLineCount = QStringLiteral("1");  // child 6505, P0123
    bool m_bCountReversed = false;                 // never shown, never changed

private:
    void LoadFromDrive();
    bool TakeNumber(const QString& text, double* value) const;
};

// ---- the motor parameter dialogs (6802, 6803) ----

// The codes of CMotorLineDlg in their order.
const QStringList& LinearMotorCodes();

class CMotorParamRows : public setup::IMotorRowCells
{
public:
    enum class Kind
    {
        Motor, // CMtDlg: every motor-flagged parameter; 0x2006 around the transfers; ".motor"
        Line,  // CMotorLineDlg: the fixed codes; the 0x303D wait; ".lmotor"
    };
    // Waits for `reg` to read `done` (off the caller's thread where a window runs it), at most
    // `timeMs`; FALSE on a time-out, a failed read or a cancel.
    using DriveWait = std::function<bool(UINT reg, UINT done, int timeMs)>;

    static constexpr int kTakenWaitMs = 10000;

    // `module`: the slave's value records (null: no rows). `env`: its link, access code, owner and
    // the motor save.
    CMotorParamRows(Kind kind, MotionEnv env, CProjectModule* module);

    Kind GetKind() const { return m_kind; }
    MotionEnv& Env() { return m_env; }
    CProjectModule* Module() const { return m_module; }
    void BuildRows();
    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    CProjectVariable* Row(int index) const { return m_rows.at(static_cast<size_t>(index)); }

    QString CellText(int row, int column) const override;
    bool IsGrey(int row) const override;
    bool IsTicked(int row) const override;
    void SelectAll(bool ticked);
    void Toggle(int row) override;

    void UploadChecked();
    void DownloadChecked();

    // The line text of every row; FALSE without a message when the file cannot be written.
    QByteArray FileBytes() const;
    BOOL WriteMotorFile(const QString& path);
    // FALSE without a message when the file cannot be opened. Values out of range or no number
    // for their parameter are left out (listed in one message, never ticked).
    BOOL ReadMotorFile(const QString& path);
    // The same on bytes: the codes left out (with their value text), for the message.
    QStringList ApplyFile(const QByteArray& bytes);

    // The wizard's result in code order: written first when `write` (the first failure stops
    // everything), then given to the rows of the code; when written, the drive's confirmation
    // (0x303D) and the restart question. FALSE when a write failed.
    BOOL ApplyWizardValues(const setup::WizardValues& values, bool write);

    // The 0x303D wait; unset: polled here through env.sleep.
    void SetDriveWait(DriveWait wait) { m_wait = std::move(wait); }
    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    bool Connected() const;
    bool AccessCode() const;
    void Tell(const char* key, const char* captionKey, UINT icon) const;
    void FinishLineWrite();
    bool WaitForDrive(UINT reg, UINT done, int timeMs);
    void Changed();

    Kind m_kind;
    MotionEnv m_env;
    CProjectModule* m_module;
    std::vector<CProjectVariable*> m_rows;
    DriveWait m_wait;
    std::function<void()> m_observer;
};

// The file dialogs' filter of a kind; both save with the extension "motor".
QString MotorFileFilter(CMotorParamRows::Kind kind);
// The program folder + "MotorParameter".
QString MotorFileFolder();

} // namespace tessvane
