/*
 * Runs the motor parameter dialogs, which move parameter values between a list, a file and the
 * drive. The base dialog owns the list object and connects it to a table model, a list control and
 * the buttons; the list object does the actual transfers. Each derived constructor calls
 * OnInitDialog once the base is built. The direct drive dialog can also start the setup wizard and
 * apply its values, and the registration at the end chooses the dialog by motor kind.
 */
#include "setup/kovalin/MtDlg.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/MotorRowsTable.h"
#include "setup/kovalin/MotorOverloadPage.h"
#include "setup/kovalin/MotorSetupWizard.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/kovalin/MotorListCtrl.h"
#include "shell/kovalin/CommandIds.h"
#include "shell/kovalin/MainFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kovalin {

// ---- the dialogs ----

CMotorParamDialog::CMotorParamDialog(CMotorParamList::Kind kind, int templateId, MotionEnv env,
                                     QList<CDBPARAMETER> table, QWidget* parent)
    : QDialog(parent), m_list(kind, std::move(env), std::move(table))
{
    setObjectName(QString::number(templateId));
    setWindowTitle(Tr("电机参数设置", "Motor Parameter Setting"));
    // `env` was moved into the list, so the owner is set on the list's copy.
    m_list.Env().owner = this;
    m_ctrl = new CMotorListCtrl(this);
    SetDlgCtrlID(m_ctrl, IDC_LIST);
    // One blank header, then the six strings 6315 to 6320, which makes seven columns.
    QStringList headers{QString()};
    for (UINT id = 6315; id <= 6320; ++id)
        headers << LoadResString(id);
    m_model = new setup::CMotorRowsTable(m_list, headers, this);
    setup::ShowMotorRows(m_ctrl, m_model, m_list);
    m_ctrl->m_nEditColumn = CMotorParamList::kValue;
    m_ctrl->m_pNotify = &m_list;
    m_selectAll = new QCheckBox(Tr("全选", "Select All"), this);
    SetDlgCtrlID(m_selectAll, IDC_SELECT_ALL);
    connect(m_selectAll, &QCheckBox::clicked, this, &CMotorParamDialog::OnSelectAll);
    m_buttons = setup::LayOutMotorDialog(this, m_ctrl, m_selectAll);
    // Registered before OnInitDialog builds the rows, so changes the list reports refresh the
    // table.
    m_list.SetObserver([this] { m_model->Refresh(); });
}

// Both objects refer to m_list. Left to Qt's parent ownership they would be deleted in the base
// class destructor, after m_list is gone, so they go here, the control before the model it
// displays.
CMotorParamDialog::~CMotorParamDialog()
{
    delete m_ctrl;
    delete m_model;
}

// Looks the button up by its number as object name; null if there is none.
QPushButton* CMotorParamDialog::Button(int id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

void CMotorParamDialog::AddButton(int id, const QString& text, int iconId)
{
    setup::AddMotorButton(this, m_buttons, id, text, iconId);
}

// Adds the buttons first, since the connections and the enabling below look them up, then builds
// the rows before the first read fills them.
void CMotorParamDialog::OnInitDialog()
{
    const bool line = m_list.GetKind() == CMotorParamList::Kind::Line;
    if (line) {
        AddButton(CMotorLineDlg::IDC_MOUNTING, Tr("电机安装", "Motor Mounting"), 6150);
        // The virtual call happens at click time, when the derived dialog is complete, so it
        // reaches CMotorLineDlg's override.
        connect(Button(CMotorLineDlg::IDC_MOUNTING), &QPushButton::clicked, this,
                [this] { OnMotorMounting(); });
    }
    AddButton(IDC_SAVE, Tr("保存文件", "Save File"), 6105);
    AddButton(IDC_OPEN, Tr("打开文件", "Open File"), 6104);
    AddButton(IDC_UPLOAD, Tr("上传勾选项", line ? "Upload" : "Upload checked"), 6096);
    AddButton(IDC_DOWNLOAD, Tr("下载勾选项", line ? "Download" : "Download Checked"), 6094);
    connect(Button(IDC_SAVE), &QPushButton::clicked, this, &CMotorParamDialog::OnSaveFile);
    connect(Button(IDC_OPEN), &QPushButton::clicked, this, &CMotorParamDialog::OnOpenFile);
    connect(Button(IDC_UPLOAD), &QPushButton::clicked, this, [this] { m_list.UploadChecked(); });
    connect(Button(IDC_DOWNLOAD), &QPushButton::clicked, this, [this] { m_list.DownloadChecked(); });
    m_list.BuildRows();
    // An environment without a `connected` callback counts as not connected. The state is taken
    // once here and decides whether upload and download are enabled.
    const bool connected = m_list.Env().connected && m_list.Env().connected();
    Button(IDC_UPLOAD)->setEnabled(connected);
    Button(IDC_DOWNLOAD)->setEnabled(connected);
    m_list.InitialRead();
}

void CMotorParamDialog::OnSelectAll()
{
    m_list.SelectAll(m_selectAll->isChecked());
}

void CMotorParamDialog::OnSaveFile()
{
    const CMotorParamList::Kind kind = m_list.GetKind();
    // The folder is created beforehand so that the file dialog can start in it.
    QDir().mkpath(MotorFileFolder());
    QString path =
        platform::GetSaveFileName(this, LoadResString(38301), MotorFileFilter(kind), MotorFileFolder());
    if (path.isEmpty())
        return;
    // The extension is added only when the name has none: "axis" gets it, "axis.txt" is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + MotorFileExtension(kind);
    m_list.WriteMotorParamFile(path);
}

void CMotorParamDialog::OnOpenFile()
{
    const CMotorParamList::Kind kind = m_list.GetKind();
    const QString path =
        platform::GetOpenFileName(this, LoadResString(38300), MotorFileFilter(kind), MotorFileFolder());
    if (path.isEmpty())
        return;
    // The two kinds of dialog have separate file readers, while saving goes through one writer for
    // both.
    if (kind == CMotorParamList::Kind::Motor)
        m_list.ReadMotorParamFile(path);
    else
        m_list.ReadLineMotorParamFile(path);
}

CMtDlg::CMtDlg(MotionEnv env, QList<CDBPARAMETER> table, QWidget* parent)
    : CMotorParamDialog(CMotorParamList::Kind::Motor, IDD, std::move(env), std::move(table), parent)
{
    OnInitDialog();
}

// Passes an empty table; only CMtDlg hands over parameter records.
CMotorLineDlg::CMotorLineDlg(MotionEnv env, QWidget* parent)
    : CMotorParamDialog(CMotorParamList::Kind::Line, IDD, std::move(env), {}, parent)
{
    OnInitDialog();
}

void CMotorLineDlg::OnMotorMounting()
{
    CMotorSetupWizardDialog wizard(List().Env(), this);
    if (wizard.DoModal() != IDOK)
        return;
    // Answering No does not discard the wizard's result: the values are applied either way, and
    // `write` only tells the list whether they also go to the drive.
    const bool write =
        platform::MessageBox(this, LoadResString(38708), QString(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    List().ApplyWizardValues(wizard.Values(), write);
}

void RegisterMotorWindows(CMainFrameRegistry& windows)
{
    windows.SetToolDialog(
        ID_MOTOR_PARAM,
        [](CMainFrame* frame) -> QDialog* {
            // The motor flags are read each time the command opens the dialog, so a changed motor
            // kind takes effect at the next opening.
            CSysParam& sys = GetSysParam();
            MotionEnv env = MotionEnv::ForProgram(nullptr, 0);
            if (sys.m_bLinearMotor.load() || sys.m_bDDRMotor.load())
                return new CMotorLineDlg(env, frame);
            return new CMtDlg(env, sys.m_arrParams.Snapshot(), frame);
        },
        true);
    windows.Pages().Register(CMotorOverloadSettingDialog::IDD, [](QWidget* host) -> TCard* {
        return new CMotorOverloadSettingDialog(MotionEnv::ForProgram(nullptr, 0), host);
    });
}

} // namespace kovalin
