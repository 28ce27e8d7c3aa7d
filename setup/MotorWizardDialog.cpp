#include "setup/MotorWizardDialog.h"

#include "platform/WidgetKeys.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/FlowDiagramCtrl.h"
#include "shell/controls/Label.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace setup {

using namespace kovalin;

namespace {

QColor Rgb(StepRgb c)
{
    return QColor(c.r, c.g, c.b);
}

QGroupBox* Frame(const QString& caption, QWidget* parent)
{
    auto* frame = new QGroupBox(caption, parent);
    return frame;
}

} // namespace

void BuildMotorStepStrip(FlowDiagram& diagram, const QStringList& labels)
{
    diagram.Clear();
    const int left[3] = {20, 170, 320};
    for (int i = 0; i < 3; ++i) {
        FlowBox box = MakeFlowBox(left[i], 0, 120, 40, labels.value(i));
        box.fill = box.fillEnd = box.outline = Rgb(kStepIdle);
        box.shadow = QColor(26, 26, 26); // 0.1 of full scale
        box.shadowAlpha = 0.2;
        box.text = Qt::black;
        diagram.AddBox(box);
    }
    diagram.AddConnector(MakeFlowConnector(0, FlowPortRight, 1, FlowPortLeft));
    diagram.AddConnector(MakeFlowConnector(1, FlowPortRight, 2, FlowPortLeft));
}

void ShowText(QLineEdit* edit, const QString& text)
{
    if (edit && edit->text() != text)
        edit->setText(text);
}

// ---- page base ----

CBaseDialog::CBaseDialog(std::unique_ptr<CWizardPageModel> model) : TCard(nullptr), m_model(std::move(model))
{
}

CBaseDialog::~CBaseDialog()
{
    DestroyWindow();
}

BOOL CBaseDialog::SetNextButtonText(const QString& text)
{
    if (!m_pHost)
        return FALSE;
    m_pHost->SetNextText(text);
    return TRUE;
}

void CBaseDialog::CollectParams(WizardValues& values)
{
    m_model->Collect(values);
}

BOOL CBaseDialog::OnInitDialog()
{
    TCard::OnInitDialog();
    BuildControls();
    m_model->SetObserver([this] {
        if (!m_bShowing) {
            m_bShowing = true;
            ShowModel();
            m_bShowing = false;
        }
    });
    m_model->Init();
    ShowModel();
    return TRUE;
}

void CBaseDialog::OnDestroy()
{
    m_model->Destroy();
}

// ---- host ----

CMotorWizardDialog::CMotorWizardDialog(MotionEnv env, WizardHostTexts texts, QWidget* parent)
    : QDialog(parent), m_env(std::move(env)), m_labels(std::move(texts.steps))
{
    setObjectName(QString::number(IDD));
    setWindowTitle(texts.title);
    m_env.owner = this;
    auto* layout = new QVBoxLayout(this);
    m_steps = new CFlowDiagramCtrl(this);
    SetDlgCtrlID(m_steps, IDC_STEPS);
    m_frame = new QFrame(this);
    SetDlgCtrlID(m_frame, IDC_FRAME);
    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_back = new QPushButton(texts.back, this);
    SetDlgCtrlID(m_back, IDC_BACK);
    m_next = new QPushButton(texts.next, this);
    SetDlgCtrlID(m_next, IDC_NEXT);
    for (QPushButton* b : {m_back, m_next}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addStretch();
    layout->addWidget(m_steps);
    layout->addWidget(m_frame, 1);
    layout->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &CMotorWizardDialog::OnBack);
    connect(m_next, &QPushButton::clicked, this, &CMotorWizardDialog::OnNext);
}

CMotorWizardDialog::~CMotorWizardDialog()
{
    DestroyPages();
}

BOOL CMotorWizardDialog::OnInitDialog()
{
    if (m_bInitialised)
        return TRUE;
    m_bInitialised = true;
    FlowDiagram& diagram = m_steps->Diagram();
    const QPoint dpi = m_steps->ScreenDpi();
    diagram.SetDpi(dpi.x(), dpi.y());
    BuildMotorStepStrip(diagram, m_labels);
    const QPoint extent = diagram.Extent();
    m_steps->setFixedHeight(extent.y() + diagram.ScaleY(8));
    m_steps->setMinimumWidth(extent.x() + diagram.ScaleX(20));
    DestroyPages();
    CreatePages();
    ShowCurrentPage();
    return TRUE;
}

int CMotorWizardDialog::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

CBaseDialog* CMotorWizardDialog::Page(int index) const
{
    return index >= 0 && index < PageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void CMotorWizardDialog::AddPage(CBaseDialog* page, int templateId)
{
    if (!page)
        return;
    page->m_pHost = this;
    const int step = PageCount();
    page->m_pStepShape = step;
    const bool online = PreparePageOnline(m_env, QStringLiteral("motor setup wizard"));
    page->m_bOnline = online ? TRUE : FALSE;
    page->PageModel().Attach(this, step, online);
    page->Create(static_cast<UINT>(templateId), m_frame);
    m_frame->layout()->addWidget(page);
    page->hide();
    if (m_paging.Add(page, [page](WizardValues& v) { page->CollectParams(v); }))
        m_pages.push_back(page);
}

void CMotorWizardDialog::ShowCurrentPage()
{
    CBaseDialog* page = Page(m_paging.Current());
    if (!page)
        return;
    if (m_shown && m_shown != page)
        m_shown->hide();
    page->show();
    m_shown = page;
}

void CMotorWizardDialog::OnBack()
{
    if (m_paging.Back() == CWizardPaging::Step::Moved)
        ShowCurrentPage();
}

void CMotorWizardDialog::OnNext()
{
    switch (m_paging.Next()) {
    case CWizardPaging::Step::Moved:
        ShowCurrentPage();
        break;
    case CWizardPaging::Step::Finished:
        accept();
        break;
    default:
        break;
    }
}

void CMotorWizardDialog::EnableBack(bool enable)
{
    m_back->setEnabled(enable);
}

void CMotorWizardDialog::SetNextText(const QString& text)
{
    m_next->setText(text);
}

void CMotorWizardDialog::ColourStep(int step, bool current)
{
    FlowDiagram& diagram = m_steps->Diagram();
    if (step < 0 || step >= diagram.BoxCount())
        return;
    FlowBox& box = diagram.Box(step);
    box.fill = box.fillEnd = Rgb(current ? kStepCurrent : kStepIdle);
    m_steps->update();
    update();
}

void CMotorWizardDialog::keyPressEvent(QKeyEvent* event)
{
    if (!platform::SwallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

void CMotorWizardDialog::done(int result)
{
    for (CBaseDialog* page : m_pages)
        page->DestroyWindow(); // stops what the pages run before the run ends
    QDialog::done(result);
}

void CMotorWizardDialog::DestroyPages()
{
    for (CBaseDialog* page : m_pages) {
        page->DestroyWindow();
        delete page;
    }
    m_pages.clear();
    m_shown = nullptr;
    m_paging.Clear();
}

// ---- motor data page ----

CMotorDataPage::CMotorDataPage(MotionEnv env, WizardTexts texts, const MotorDataDesc& desc)
    : CBaseDialog(std::make_unique<CMotorDataPageModel>(std::move(env), std::move(texts), desc)),
      platform::MessageReceiver(this)
{
    MotionEnv& e = Model().Env();
    e.owner = this;
    e.post = [this](UINT msg, WPARAM w, LPARAM l) { platform::PostMessage(GetSafeHwnd(), msg, w, l); };
    Model().SetScheduler([this](int ms, std::function<void()> step) { QTimer::singleShot(ms, this, step); });
}

CMotorDataPage::~CMotorDataPage()
{
    Model().StopIdentify(); // joined before the receiver goes
    DetachReceiver();
}

LRESULT CMotorDataPage::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_RL_IDENTIFY_RESULT)
        Model().OnIdentifyResult(wParam);
    return 0;
}

void CMotorDataPage::BuildControls()
{
    const MotorDataDesc& d = Model().Desc();
    auto* layout = new QVBoxLayout(this);
    auto* warning = new CLabel(this);
    SetDlgCtrlID(warning, IDC_WARNING);
    warning->setText(d.warning);
    warning->setWordWrap(true);
    warning->m_crText = QColor(255, 0, 0);
    layout->addWidget(warning);
    QGroupBox* frame = Frame(d.frame, this);
    auto* grid = new QGridLayout(frame);
    for (size_t i = 0; i < d.fields.size(); ++i) {
        const MotorField& f = d.fields[i];
        const int row = static_cast<int>(i);
        auto* edit = new QLineEdit(frame);
        SetDlgCtrlID(edit, f.edit);
        m_edits.push_back(edit);
        connect(edit, &QLineEdit::textEdited, this,
                [this, row](const QString& text) { Model().SetText(row, text); });
        QLabel* range = nullptr;
        if (row == d.backEmfLine || row == d.backEmfPhase) {
            auto* radio = new QRadioButton(row == d.backEmfLine ? d.lineRadio : d.phaseRadio, frame);
            SetDlgCtrlID(radio, row == d.backEmfLine ? IDC_LINE_RADIO : IDC_PHASE_RADIO);
            (row == d.backEmfLine ? m_lineRadio : m_phaseRadio) = radio;
            grid->addWidget(radio, row, 0);
            if (row == d.backEmfPhase)
                range = new QLabel(f.caption, frame);
        } else {
            grid->addWidget(new QLabel(f.caption, frame), row, 0);
        }
        if (!range)
            range = new QLabel(frame);
        if (f.range)
            SetDlgCtrlID(range, f.range);
        m_ranges.push_back(range);
        grid->addWidget(edit, row, 1);
        grid->addWidget(range, row, 2);
    }
    if (m_lineRadio) {
        auto* group = new QButtonGroup(this);
        group->addButton(m_lineRadio);
        group->addButton(m_phaseRadio);
        connect(m_lineRadio, &QRadioButton::toggled, this,
                [this](bool on) { Model().SetBackEmfLineMode(on); });
    }
    layout->addWidget(frame);
    layout->addWidget(new QLabel(d.note, this));
    auto* row = new QHBoxLayout;
    m_phaseUnknown = new QCheckBox(d.phaseUnknown, this);
    SetDlgCtrlID(m_phaseUnknown, IDC_PHASE_UNKNOWN);
    connect(m_phaseUnknown, &QCheckBox::toggled, this, [this](bool on) { Model().m_bPhaseUnknown = on; });
    m_identify = new QPushButton(d.identifyCaption, this);
    SetDlgCtrlID(m_identify, IDC_IDENTIFY);
    m_identify->setAutoDefault(false);
    connect(m_identify, &QPushButton::clicked, this, [this] { Model().StartIdentify(); });
    row->addWidget(m_phaseUnknown);
    row->addStretch();
    row->addWidget(m_identify);
    layout->addLayout(row);
    layout->addStretch();
}

void CMotorDataPage::ShowModel()
{
    CMotorDataPageModel& m = Model();
    for (size_t i = 0; i < m_edits.size(); ++i) {
        ShowText(m_edits[i], m.Text(static_cast<int>(i)));
        if (m.Desc().fields[i].range)
            m_ranges[i]->setText(m.RangeText(static_cast<int>(i)));
    }
    if (m_lineRadio) {
        const MotorDataDesc& d = m.Desc();
        m_lineRadio->setChecked(m.BackEmfLineMode());
        m_phaseRadio->setChecked(!m.BackEmfLineMode());
        m_edits[static_cast<size_t>(d.backEmfLine)]->setEnabled(m.BackEmfLineMode());
        m_edits[static_cast<size_t>(d.backEmfPhase)]->setEnabled(!m.BackEmfLineMode());
    }
    m_phaseUnknown->setChecked(m.m_bPhaseUnknown);
    m_phaseUnknown->setEnabled(m.m_bPhaseUnknownEnabled);
    m_identify->setEnabled(m.m_bIdentifyEnabled);
}

// ---- overload page ----

COverloadPage::COverloadPage(MotionEnv env, WizardTexts texts, OverloadPageDesc desc)
    : CBaseDialog(
          std::make_unique<COverloadPageModel>(std::move(env), std::move(texts), !desc.presets[2].isEmpty())),
      m_desc(std::move(desc))
{
    Model().Env().owner = this;
}

void COverloadPage::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    QGroupBox* frame = Frame(m_desc.frame, this);
    auto* grid = new QGridLayout(frame);
    auto* presets = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        if (m_desc.presets[i].isEmpty())
            continue;
        m_presets[i] = new QRadioButton(m_desc.presets[i], frame);
        SetDlgCtrlID(m_presets[i], kPresetIds[i]);
        group->addButton(m_presets[i], i);
        presets->addWidget(m_presets[i]);
        connect(m_presets[i], &QRadioButton::clicked, this, [this, i] { Model().ChoosePreset(i); });
    }
    grid->addLayout(presets, 0, 0, 1, 3);
    const auto addValue = [&](int row, const QString& caption, int id, QLineEdit*& edit,
                              QString COverloadPageModel::*text) {
        grid->addWidget(new QLabel(caption, frame), row, 0);
        edit = new QLineEdit(frame);
        SetDlgCtrlID(edit, id);
        grid->addWidget(edit, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("%"), frame), row, 2);
        connect(edit, &QLineEdit::textEdited, this, [this, text](const QString& t) { Model().*text = t; });
    };
    addValue(1, m_desc.gain, IDC_GAIN, m_gain, &COverloadPageModel::m_strGain);
    addValue(2, m_desc.multiple, IDC_MULTIPLE, m_multiple, &COverloadPageModel::m_strMultiple);
    layout->addWidget(frame);
    auto* note = new QLabel(m_desc.note, this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
}

void COverloadPage::ShowModel()
{
    COverloadPageModel& m = Model();
    for (int i = 0; i < 4; ++i)
        if (m_presets[i])
            m_presets[i]->setChecked(m.m_nPreset == i);
    ShowText(m_gain, m.m_strGain);
    ShowText(m_multiple, m.m_strMultiple);
    m_gain->setEnabled(m.m_bEditsEnabled);
    m_multiple->setEnabled(m.m_bEditsEnabled);
}

} // namespace setup
