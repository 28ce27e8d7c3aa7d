/*
 * Builds the windows of the motor set-up on top of models that hold the data and do the drive
 * work. In the wizard, user edits go straight into a page model, and ShowModel carries the model's
 * state back to the widgets. The parameter dialogs show one CMotorParamRows object through a table
 * and a list, and its observer refreshes the table. The two paths meet in CMotorLineDlg, which
 * runs the wizard modally and hands the collected values to its rows. RegisterMotorWindows ties
 * the dialogs to the main frame's command.
 */
#include "setup/tessvane/MotorSetupWindows.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/tessvane/MotionKit.h"
#include "params/tessvane/ProjectModule.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "setup/MotorRowsTable.h"
#include "shell/controls/ControlTarget.h"
#include "shell/kovalin/ProgressCustomDlg.h"
#include "shell/tessvane/CommandIds.h"
#include "shell/tessvane/MainFrame.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace tessvane {

namespace {

// The template number and the texts are all that this slave adds to the shared overload page;
// CDDLOverloadSettingChildDlg passes them on and has no further logic here.
setup::OverloadPageDesc OverloadDesc()
{
    setup::OverloadPageDesc d;
    d.templateId = CDDLOverloadSettingChildDlg::IDD;
    d.frame = QStringLiteral("过载保护设定");
    d.gain = QStringLiteral("过载保护增益：");
    d.multiple = QStringLiteral("电机过载电流压缩倍数：");
    d.note = QStringLiteral(
        "注：若电机过载能力较弱，请根据实际情况降低上述两个系数。过载保护系数越小，则驱动器过载保护"
        "报警越灵敏");
    d.presets[0] = QStringLiteral("平板型");
    d.presets[1] = QStringLiteral("U型");
    d.presets[2] = QStringLiteral("桶型");
    d.presets[3] = QStringLiteral("自定义");
    return d;
}

// An id of 0 leaves the label without a control ID, which suits captions that nothing looks up
// later. The parent owns the label.
QLabel* Label(QWidget* parent, const QString& text, int id = 0)
{
    auto* label = new QLabel(text, parent);
    if (id)
        SetDlgCtrlID(label, id);
    return label;
}

} // namespace

// ---- the wizard ----

CDDLMotorParamSettingDlg::CDDLMotorParamSettingDlg(MotionEnv env)
    : CMotorDataPage(std::move(env), MotorWizardTexts(), LinearMotorDataDesc())
{
}

CDDLOverloadSettingChildDlg::CDDLOverloadSettingChildDlg(MotionEnv env)
    : COverloadPage(std::move(env), MotorWizardTexts(), OverloadDesc())
{
}

// Creates the inputs for both families of signal forms at once and leaves it to ShowForSignalForm
// to hide one. Text typed into the hidden field therefore survives a change of form.
CFeedbackChildDlg::CFeedbackChildDlg(QWidget* parent) : QWidget(parent)
{
    SetDlgCtrlID(this, IDD);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_resolution = new QLineEdit(this);
    SetDlgCtrlID(m_resolution, IDC_RESOLUTION);
    m_lines = new QLineEdit(this);
    SetDlgCtrlID(m_lines, IDC_LINES);
    QLabel* resolutionCaption = Label(this, QStringLiteral("编码器分辨率"), IDC_RESOLUTION_CAPTION);
    QLabel* unit = Label(this, QStringLiteral("um"), IDC_UNIT);
    QLabel* linesCaption = Label(this, QStringLiteral("编码器线数"), IDC_LINES_CAPTION);
    QLabel* note = Label(this, QStringLiteral(" 注：编码器线数=电机极距(单位:0.1mm)*2/A(波长)"), IDC_NOTE);
    grid->addWidget(resolutionCaption, 0, 0);
    grid->addWidget(m_resolution, 0, 1);
    grid->addWidget(unit, 0, 2);
    grid->addWidget(linesCaption, 1, 0);
    grid->addWidget(m_lines, 1, 1);
    grid->addWidget(note, 2, 0, 1, 3);
    // The caption and the unit or note are grouped with their edit field so that a whole row
    // disappears together. The pointers do not own anything: the widgets are children of this
    // panel.
    m_pulse = {resolutionCaption, m_resolution, unit};
    m_analog = {linesCaption, m_lines, note};
}

// `selection` is the index in the combo box, not the P0121 data stored with the entry. Index 1
// carries data 2 and is analog, while index 2 carries data 3 and is a pulse form, so passing the
// data here would pick the wrong row. With -1 (no form) the resolution row is shown.
void CFeedbackChildDlg::ShowForSignalForm(int selection)
{
    const bool analog = selection == 0 || selection == 1;
    for (QWidget* w : m_pulse)
        w->setVisible(!analog);
    for (QWidget* w : m_analog)
        w->setVisible(analog);
    update();
}

CDDLFeedBackSettingDlg::CDDLFeedBackSettingDlg(MotionEnv env)
    : CBaseDialog(std::make_unique<CFeedbackPageModel>(std::move(env), MotorWizardTexts()))
{
    // The owner can only be set here, once the page exists, because the model is built before it
    // in the base initializer.
    Model().Env().owner = this;
}

void CDDLFeedBackSettingDlg::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("反馈参数配置"), this);
    auto* grid = new QGridLayout(frame);
    m_form = new QComboBox(frame);
    SetDlgCtrlID(m_form, IDC_SIGNAL_FORM);
    // The entries keep the order of SignalForms(), so the combo index can be used directly as
    // m_nSignalForm. Sorting or filtering the list here would break that match.
    for (const SignalForm& f : SignalForms())
        m_form->addItem(f.text, f.data);
    grid->addWidget(Label(frame, QStringLiteral("编码器反馈信号形态")), 0, 0);
    grid->addWidget(m_form, 0, 1, 1, 2);
    m_hall = new QCheckBox(QStringLiteral("装有霍尔"), frame);
    SetDlgCtrlID(m_hall, IDC_HALL);
    m_ptc = new QCheckBox(QStringLiteral("装有PTC"), frame);
    SetDlgCtrlID(m_ptc, IDC_PTC);
    grid->addWidget(m_hall, 1, 0);
    grid->addWidget(m_ptc, 1, 1);
    m_optical = new QRadioButton(QStringLiteral("光栅"), frame);
    SetDlgCtrlID(m_optical, IDC_OPTICAL);
    m_magnetic = new QRadioButton(QStringLiteral("磁栅"), frame);
    SetDlgCtrlID(m_magnetic, IDC_MAGNETIC);
    auto* scale = new QButtonGroup(this);
    scale->addButton(m_optical);
    scale->addButton(m_magnetic);
    grid->addWidget(m_optical, 2, 0);
    grid->addWidget(m_magnetic, 2, 1);
    m_pitch = new QLineEdit(frame);
    SetDlgCtrlID(m_pitch, IDC_PITCH);
    m_pitchRange = Label(frame, QString(), IDC_PITCH_RANGE);
    grid->addWidget(Label(frame, QStringLiteral("磁栅栅距")), 3, 0);
    grid->addWidget(m_pitch, 3, 1);
    grid->addWidget(m_pitchRange, 3, 2);
    // The frame is only a holder for the child panel. Zero margins here and in the panel keep its
    // fields from being indented twice.
    auto* placeholder = new QFrame(frame);
    SetDlgCtrlID(placeholder, IDC_PLACEHOLDER);
    auto* holder = new QVBoxLayout(placeholder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_child = new CFeedbackChildDlg(placeholder);
    holder->addWidget(m_child);
    grid->addWidget(placeholder, 4, 0, 1, 3);
    layout->addWidget(frame);
    layout->addStretch();

    // activated, clicked and textEdited fire for user actions only, not for setCurrentIndex,
    // setChecked or setText. ShowModel can therefore fill the widgets without writing back into
    // the model. The form and the scale type go through model methods, while the flags and the
    // texts are stored as entered, with no number check at this point.
    connect(m_form, &QComboBox::activated, this, [this](int i) { Model().ChooseSignalForm(i); });
    connect(m_hall, &QCheckBox::clicked, this, [this](bool on) { Model().m_bHall = on; });
    connect(m_ptc, &QCheckBox::clicked, this, [this](bool on) { Model().m_bPTC = on; });
    connect(m_optical, &QRadioButton::clicked, this, [this] { Model().ChooseMagnetic(false); });
    connect(m_magnetic, &QRadioButton::clicked, this, [this] { Model().ChooseMagnetic(true); });
    connect(m_pitch, &QLineEdit::textEdited, this, [this](const QString& t) { Model().m_strPitch = t; });
    connect(m_child->m_resolution, &QLineEdit::textEdited, this,
            [this](const QString& t) { Model().m_strResolution = t; });
    connect(m_child->m_lines, &QLineEdit::textEdited, this,
            [this](const QString& t) { Model().m_strLineCount = t; });
}

void CDDLFeedBackSettingDlg::ShowModel()
{
    const CFeedbackPageModel& m = Model();
    {
        // Also mutes currentIndexChanged while the index is set; the inner scope ends the block
        // before the other widgets are filled. An index of -1 leaves the combo box without a
        // selection.
        const QSignalBlocker block(m_form);
        m_form->setCurrentIndex(m.m_nSignalForm);
    }
    m_hall->setChecked(m.m_bHall);
    m_ptc->setChecked(m.m_bPTC);
    // The two radio buttons share an exclusive group, in which Qt ignores unchecking the checked
    // button. On a switch from optical to magnetic this line has no effect, and checking the
    // magnetic button on the next one clears the optical button.
    m_optical->setChecked(!m.m_bMagnetic);
    m_magnetic->setChecked(m.m_bMagnetic);
    setup::ShowText(m_pitch, m.m_strPitch);
    // The pitch can be edited for a magnetic scale only; its text stays visible for an optical
    // one.
    m_pitch->setEnabled(m.m_bMagnetic);
    m_pitchRange->setText(m.m_strPitchRange);
    setup::ShowText(m_child->m_resolution, m.m_strResolution);
    setup::ShowText(m_child->m_lines, m.m_strLineCount);
    m_child->ShowForSignalForm(m.m_nSignalForm);
}

CPanelMainDialog::CPanelMainDialog(MotionEnv env, QWidget* parent)
    : CMotorWizardDialog(std::move(env),
                         setup::WizardHostTexts{QStringLiteral("电机安装"),
                                                QStringLiteral("上一步"),
                                                QStringLiteral("下一步"),
                                                {QStringLiteral("电机参数"), QStringLiteral("反馈设置"),
                                                 QStringLiteral("过载保护")}},
                         parent)
{
}

// The order of the AddPage calls has to match the three step captions given in the constructor:
// motor data, feedback, overload. A new page needs a caption at the same position.
void CPanelMainDialog::CreatePages()
{
    AddPage(new CDDLMotorParamSettingDlg(Env()), CDDLMotorParamSettingDlg::IDD);
    AddPage(new CDDLFeedBackSettingDlg(Env()), CDDLFeedBackSettingDlg::IDD);
    AddPage(new CDDLOverloadSettingChildDlg(Env()), CDDLOverloadSettingChildDlg::IDD);
}

// ---- the motor parameter dialogs ----

CMotorParamDialog::CMotorParamDialog(CMotorParamRows::Kind kind, int templateId, MotionEnv env,
                                     CProjectModule* module, QWidget* parent)
    : QDialog(parent), m_rows(kind, std::move(env), module)
{
    setObjectName(QString::number(templateId));
    setWindowTitle(QStringLiteral("电机参数设置"));
    m_rows.Env().owner = this;
    // the drive's confirmation is polled by the progress dialog's worker, never on this thread
    m_rows.SetDriveWait([this](UINT reg, UINT done, int timeMs) {
        // DoModal returns only when the progress dialog closes, so the rows can treat this as a
        // blocking call while the window keeps handling events. Any result other than IDOK is
        // reported as a failed wait.
        kovalin::CProgressCustomDlg progress(this, m_rows.Env().link);
        progress.m_strCaption = QStringLiteral("等待驱动器确认...");
        progress.m_nRegister = int(reg);
        progress.m_nDoneValue = int(done);
        progress.m_nTimeLimit = timeMs;
        return progress.DoModal() == IDOK;
    });
    m_ctrl = new CMotorListCtrl(this);
    SetDlgCtrlID(m_ctrl, IDC_LIST);
    m_ctrl->SetModule(module);
    m_model = new setup::CMotorRowsTable(
        m_rows,
        {QString(), QStringLiteral("通信地址"), GetLangString(QStringLiteral("IDS_ParaView_3")),
         QStringLiteral("设定值"), GetLangString(QStringLiteral("IDS_ParaView_5")),
         GetLangString(QStringLiteral("IDS_ParaView_6")), QStringLiteral("取值范围")},
        this);
    setup::ShowMotorRows(m_ctrl, m_model, m_rows);
    m_ctrl->m_nEditColumn = CMotorParamRows::kValue;
    m_selectAll = new QCheckBox(QStringLiteral("全选"), this);
    SetDlgCtrlID(m_selectAll, IDC_SELECT_ALL);
    connect(m_selectAll, &QCheckBox::clicked, this, &CMotorParamDialog::OnSelectAll);
    m_buttons = setup::LayOutMotorDialog(this, m_ctrl, m_selectAll);
    // Set after m_model is created, because the callback dereferences it, and before OnInitDialog
    // fills the rows.
    m_rows.SetObserver([this] { m_model->Refresh(); });
    // an edit stores into the record; the list shows it again
    connect(m_ctrl, &CMotorListCtrl::doubleClicked, this, [this] { m_model->Refresh(); });
}

CMotorParamDialog::~CMotorParamDialog()
{
    // Both are children of the dialog and would otherwise be deleted by the QWidget base
    // destructor, which runs after the member m_rows is gone. Deleting them here, view first and
    // then table, means neither outlives what it refers to. Qt removes them from the parent's
    // child list, so they are not deleted twice.
    delete m_ctrl;
    delete m_model;
}

// Buttons are found by object name, the decimal text of their ID, for example "6661" for IDC_SAVE.
// The result is null for a button that was not added, such as IDC_MOUNTING in the Motor kind.
QPushButton* CMotorParamDialog::Button(int id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

void CMotorParamDialog::AddButton(int id, const QString& text, int iconId)
{
    setup::AddMotorButton(this, m_buttons, id, text, iconId);
}

// Called from the constructors of the derived classes, after the base constructor has set up the
// list, the table and the button row that it needs.
void CMotorParamDialog::OnInitDialog()
{
    // The cast in the click handler relies on Kind::Line being passed by CMotorLineDlg alone.
    // Another class using this kind would make the cast invalid.
    if (m_rows.GetKind() == CMotorParamRows::Kind::Line) {
        AddButton(IDC_MOUNTING, QStringLiteral("电机安装"), 6150);
        connect(Button(IDC_MOUNTING), &QPushButton::clicked, this,
                [this] { static_cast<CMotorLineDlg*>(this)->OnRunSetupWizard(); });
    }
    AddButton(IDC_SAVE, QStringLiteral("保存文件"), 6105);
    AddButton(IDC_OPEN, QStringLiteral("打开文件"), 6104);
    AddButton(IDC_UPLOAD, QStringLiteral("上传勾选项"), 6096);
    AddButton(IDC_DOWNLOAD, QStringLiteral("下载勾选项"), 6094);
    connect(Button(IDC_SAVE), &QPushButton::clicked, this, &CMotorParamDialog::OnSaveFile);
    connect(Button(IDC_OPEN), &QPushButton::clicked, this, &CMotorParamDialog::OnOpenFile);
    connect(Button(IDC_UPLOAD), &QPushButton::clicked, this, [this] { m_rows.UploadChecked(); });
    connect(Button(IDC_DOWNLOAD), &QPushButton::clicked, this, [this] { m_rows.DownloadChecked(); });
    m_rows.BuildRows();
    // An unset `connected` function counts as not connected. The state is read once, when the
    // dialog is built, and sets both transfer buttons.
    const bool connected = m_rows.Env().connected && m_rows.Env().connected();
    Button(IDC_UPLOAD)->setEnabled(connected);
    Button(IDC_DOWNLOAD)->setEnabled(connected);
}

void CMotorParamDialog::OnSelectAll()
{
    m_rows.SelectAll(m_selectAll->isChecked());
}

void CMotorParamDialog::OnSaveFile()
{
    // Creates the folder first so that the file dialog has an existing place to start in.
    QDir().mkpath(MotorFileFolder());
    QString path = platform::GetSaveFileName(this, QStringLiteral("电机配方保存"),
                                             MotorFileFilter(m_rows.GetKind()), MotorFileFolder());
    if (path.isEmpty())
        return;
    // Both kinds get the same extension, and only when the name has none: "axis" becomes
    // "axis.motor", while "axis.txt" stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".motor");
    m_rows.WriteMotorFile(path);
}

void CMotorParamDialog::OnOpenFile()
{
    const QString path = platform::GetOpenFileName(this, QStringLiteral("打开电机配方"),
                                                   MotorFileFilter(m_rows.GetKind()), MotorFileFolder());
    if (!path.isEmpty())
        m_rows.ReadMotorFile(path);
}

CMtDlg::CMtDlg(MotionEnv env, CProjectModule* module, QWidget* parent)
    : CMotorParamDialog(CMotorParamRows::Kind::Motor, IDD, std::move(env), module, parent)
{
    OnInitDialog();
}

CMotorLineDlg::CMotorLineDlg(MotionEnv env, CProjectModule* module, QWidget* parent)
    : CMotorParamDialog(CMotorParamRows::Kind::Line, IDD, std::move(env), module, parent)
{
    OnInitDialog();
}

void CMotorLineDlg::OnRunSetupWizard()
{
    // The wizard lives on the stack until the end of this method, so its values can still be read
    // after DoModal has returned. Leaving it without IDOK changes neither the list nor the drive.
    CPanelMainDialog wizard(Rows().Env(), this);
    if (wizard.DoModal() != IDOK)
        return;
    // Only an explicit yes writes to the drive; otherwise the values go to the parameter list
    // alone.
    const bool write =
        platform::MessageBox(this,
                             QStringLiteral("是否将参数直接写入驱动器！\n点击‘是’直接写入驱动器；\n点击‘否’"
                                            "设置参数只更新至参数列表。"),
                             QString(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    Rows().ApplyWizardValues(wizard.Values(), write);
}

void RegisterMotorWindows(CMainFrameRegistry& windows)
{
    // The function runs when the dialog is requested, not at registration. It therefore picks the
    // dialog type and the module from the settings in force at that moment, and a later change of
    // slave needs no new registration.
    windows.SetToolDialog(
        ID_MOTOR_PARAM,
        [](CMainFrame* frame) -> QDialog* {
            // the program's settings, as the environment's link and codes are
            CSysParam& settings = GetSysParam();
            MotionEnv env = ProgramMotionEnv(frame, 0);
            if (settings.m_bLinearMotor)
                return new CMotorLineDlg(std::move(env), settings.m_pCurModule, frame);
            return new CMtDlg(std::move(env), settings.m_pCurModule, frame);
        },
        true);
}

} // namespace tessvane
