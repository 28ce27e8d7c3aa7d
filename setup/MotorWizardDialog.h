#pragma once
// The motor setup wizard's windows both editions share: the host dialog (6056) with its step strip,
// Back and Next, the page base CBaseDialog, and the motor data and overload pages over their
// models (MotorWizard.h). Each edition's host makes its own pages.
#include "setup/MotorWizard.h"
#include "shell/controls/TCard.h"

#include <QDialog>

#include <memory>

class CFlowDiagramCtrl;
class FlowDiagram;
class QAbstractButton;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace setup {

class CMotorWizardDialog;

// Three grey boxes with their labels, joined left to right.
void BuildMotorStepStrip(FlowDiagram& diagram, const QStringList& labels);

// A wizard page window over its model; the host reaches the page protocol through it.
class CBaseDialog : public TCard, public IWizardPage
{
    Q_OBJECT
public:
    explicit CBaseDialog(std::unique_ptr<CWizardPageModel> model);
    ~CBaseDialog() override;

    CMotorWizardDialog* m_pHost = nullptr; // null until the host adds the page
    int m_pStepShape = 0;                  // the page's box in the step strip
    BOOL m_bOnline = FALSE;

    // FALSE when the page has no host.
    BOOL SetNextButtonText(const QString& text);
    virtual void CollectParams(WizardValues& values);
    void CollectValues(WizardValues& values) { CollectParams(values); }

    BOOL OnWizardBack() override { return m_model->OnWizardBack(); }
    BOOL OnWizardNext() override { return m_model->OnWizardNext(); }
    BOOL OnSetActive(int how) override { return m_model->OnSetActive(how); }

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    CWizardPageModel& PageModel() const { return *m_model; }

protected:
    // Makes the page's controls (at initialisation, before the model loads).
    virtual void BuildControls() = 0;
    // Shows what the model holds.
    virtual void ShowModel() = 0;

private:
    std::unique_ptr<CWizardPageModel> m_model;
    bool m_bShowing = false;
};

struct WizardHostTexts
{
    QString title;
    QString back;
    QString next;
    QStringList steps; // the three boxes
};

// The host: strip 6516 at the top, the page frame 6501, Back 6502 and Next 6503.
class CMotorWizardDialog : public QDialog, public IWizardHost
{
    Q_OBJECT
public:
    static constexpr int IDD = 6056;
    static constexpr int IDC_STEPS = 6516;
    static constexpr int IDC_FRAME = 6501;
    static constexpr int IDC_BACK = 6502;
    static constexpr int IDC_NEXT = 6503;

    // `env`: the drive link, settings and access code the pages use.
    CMotorWizardDialog(kovalin::MotionEnv env, WizardHostTexts texts, QWidget* parent = nullptr);
    ~CMotorWizardDialog() override;

    // Builds the strip and the pages once (DoModal does it first).
    BOOL OnInitDialog();
    int DoModal();
    // After IDOK: parameter code -> value.
    const WizardValues& Values() const { return m_paging.Values(); }

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    CBaseDialog* Page(int index) const;
    int CurrentPage() const { return m_paging.Current(); }
    CFlowDiagramCtrl* Steps() const { return m_steps; }
    QPushButton* BackButton() const { return m_back; }
    QPushButton* NextButton() const { return m_next; }
    const kovalin::MotionEnv& Env() const { return m_env; }

    void OnBack();
    void OnNext();

    // IWizardHost
    void EnableBack(bool enable) override;
    void SetNextText(const QString& text) override;
    void ColourStep(int step, bool current) override;

protected:
    // Makes the pages in their order, each passed to AddPage.
    virtual void CreatePages() = 0;
    void AddPage(CBaseDialog* page, int templateId);
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void ShowCurrentPage();
    void DestroyPages();

    kovalin::MotionEnv m_env;
    QStringList m_labels;

    CFlowDiagramCtrl* m_steps = nullptr;
    QFrame* m_frame = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    std::vector<CBaseDialog*> m_pages; // children of the frame
    CBaseDialog* m_shown = nullptr;
    CWizardPaging m_paging;
    bool m_bInitialised = false;
};

// ---- the shared pages ----

// A motor data page made from its description; runs the identification.
class CMotorDataPage : public CBaseDialog, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr int IDC_WARNING = 6625;
    static constexpr int IDC_PHASE_UNKNOWN = 6270;
    static constexpr int IDC_IDENTIFY = 6554;
    static constexpr int IDC_LINE_RADIO = 6875;
    static constexpr int IDC_PHASE_RADIO = 6876;

    CMotorDataPage(kovalin::MotionEnv env, WizardTexts texts, const MotorDataDesc& desc);
    ~CMotorDataPage() override;
    CMotorDataPageModel& Model() const { return static_cast<CMotorDataPageModel&>(PageModel()); }
    QLineEdit* Field(int index) const { return m_edits.at(static_cast<size_t>(index)); }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void BuildControls() override;
    void ShowModel() override;

private:
    std::vector<QLineEdit*> m_edits;
    std::vector<QLabel*> m_ranges;
    QCheckBox* m_phaseUnknown = nullptr;
    QPushButton* m_identify = nullptr;
    QRadioButton* m_lineRadio = nullptr;
    QRadioButton* m_phaseRadio = nullptr;
};

struct OverloadPageDesc
{
    int templateId = 0;
    QString frame, gain, multiple, note;
    QString presets[4]; // 6615, 6613, 6614, 6616; an empty barrel caption: no barrel preset
};

class COverloadPage : public CBaseDialog
{
    Q_OBJECT
public:
    static constexpr int IDC_GAIN = 6617;
    static constexpr int IDC_MULTIPLE = 6619;
    static constexpr int kPresetIds[4] = {6615, 6613, 6614, 6616};

    COverloadPage(kovalin::MotionEnv env, WizardTexts texts, OverloadPageDesc desc);
    COverloadPageModel& Model() const { return static_cast<COverloadPageModel&>(PageModel()); }

protected:
    void BuildControls() override;
    void ShowModel() override;

private:
    OverloadPageDesc m_desc;
    QLineEdit* m_gain = nullptr;
    QLineEdit* m_multiple = nullptr;
    QRadioButton* m_presets[4] = {};
};

// Sets a line edit's text only when it differs, so typing keeps its cursor.
void ShowText(QLineEdit* edit, const QString& text);

} // namespace setup
