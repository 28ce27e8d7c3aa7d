#include "setup/kovalin/MtDlg.h"

#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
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

// ---- the table ----

CMotorParamTableModel::CMotorParamTableModel(CMotorParamList& list, QObject* parent)
    : QAbstractTableModel(parent), m_list(list)
{
}

int CMotorParamTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_list.RowCount();
}

int CMotorParamTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : CMotorParamList::kColumns;
}

QVariant CMotorParamTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.RowCount())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_list.CellText(index.row(), column);
    case Qt::CheckStateRole:
        if (column == CMotorParamList::kCheck)
            return m_list.Row(index.row()).checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        return column == CMotorParamList::kValue && m_list.IsGrey(index.row()) ? QColor(168, 168, 168)
                                                                               : QColor(Qt::white);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return column == CMotorParamList::kName ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                : int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant CMotorParamTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section == CMotorParamList::kCheck)
        return {};
    return LoadResString(UINT(6315 + section - 1));
}

Qt::ItemFlags CMotorParamTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == CMotorParamList::kCheck)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void CMotorParamTableModel::Refresh()
{
    beginResetModel();
    endResetModel();
}

// ---- the dialogs ----

namespace {

// A click on a row's check box toggles it; a click elsewhere selects the row (or nothing).
class CMotorClicks : public QObject
{
public:
    CMotorClicks(CMotorListCtrl* ctrl, CMotorParamList& list) : QObject(ctrl), m_ctrl(ctrl), m_list(list) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_ctrl->indexAt(press->position().toPoint());
        if (!index.isValid()) {
            m_ctrl->clearSelection();
            m_ctrl->setCurrentIndex({});
            return true;
        }
        if (index.column() == CMotorParamList::kCheck) {
            m_ctrl->selectRow(index.row());
            m_list.Toggle(index.row());
            return true;
        }
        return false;
    }

private:
    CMotorListCtrl* m_ctrl;
    CMotorParamList& m_list;
};

} // namespace

CMotorParamDialog::CMotorParamDialog(CMotorParamList::Kind kind, int templateId, MotionEnv env,
                                     QList<CDBPARAMETER> table, QWidget* parent)
    : QDialog(parent), m_list(kind, std::move(env), std::move(table))
{
    setObjectName(QString::number(templateId));
    setWindowTitle(Tr("电机参数设置", "Motor Parameter Setting"));
    m_list.Env().owner = this;
    auto* layout = new QVBoxLayout(this);
    m_ctrl = new CMotorListCtrl(this);
    SetDlgCtrlID(m_ctrl, IDC_LIST);
    m_model = new CMotorParamTableModel(m_list, this);
    m_ctrl->setModel(m_model);
    m_ctrl->m_nEditColumn = CMotorParamList::kValue;
    m_ctrl->m_pNotify = &m_list;
    m_ctrl->setShowGrid(true);
    m_ctrl->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ctrl->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ctrl->verticalHeader()->hide();
    m_ctrl->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    const int widths[CMotorParamList::kColumns] = {30, 90, 200, 150, 135, 60, 200};
    for (int c = 0; c < CMotorParamList::kColumns; ++c)
        m_ctrl->setColumnWidth(c, widths[c]);
    m_ctrl->viewport()->installEventFilter(new CMotorClicks(m_ctrl, m_list));
    layout->addWidget(m_ctrl, 1);
    auto* row = new QHBoxLayout;
    m_selectAll = new QCheckBox(Tr("全选", "Select All"), this);
    SetDlgCtrlID(m_selectAll, IDC_SELECT_ALL);
    connect(m_selectAll, &QCheckBox::clicked, this, &CMotorParamDialog::OnSelectAll);
    row->addWidget(m_selectAll);
    row->addStretch();
    layout->addLayout(row);
    m_buttons = row;
    m_list.SetObserver([this] { m_model->Refresh(); });
    resize(900, 560);
}

QPushButton* CMotorParamDialog::Button(int id) const
{
    return findChild<QPushButton*>(QString::number(id));
}

void CMotorParamDialog::AddButton(int id, const QString& text, int iconId)
{
    auto* button = new QPushButton(text, this);
    SetDlgCtrlID(button, id);
    button->setAutoDefault(false);
    button->setProperty("iconId", iconId);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DialogSaveButton, QStyle::SP_DialogOpenButton,
                                            QStyle::SP_ArrowUp, QStyle::SP_ArrowDown,
                                            QStyle::SP_ComputerIcon};
    const int which = id == IDC_SAVE       ? 0
                      : id == IDC_OPEN     ? 1
                      : id == IDC_UPLOAD   ? 2
                      : id == IDC_DOWNLOAD ? 3
                                           : 4;
    button->setIcon(QApplication::style()->standardIcon(icons[which]));
    button->setIconSize(QSize(32, 32));
    m_buttons->addWidget(button);
}

void CMotorParamDialog::OnInitDialog()
{
    const bool line = m_list.GetKind() == CMotorParamList::Kind::Line;
    if (line) {
        AddButton(CMotorLineDlg::IDC_MOUNTING, Tr("电机安装", "Motor Mounting"), 6150);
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
    QDir().mkpath(MotorFileFolder());
    QString path =
        platform::GetSaveFileName(this, LoadResString(38301), MotorFileFilter(kind), MotorFileFolder());
    if (path.isEmpty())
        return;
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
    const bool write =
        platform::MessageBox(this, LoadResString(38708), QString(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    List().ApplyWizardValues(wizard.Values(), write);
}

void RegisterMotorWindows(CMainFrameRegistry& windows)
{
    windows.SetToolDialog(
        ID_MOTOR_PARAM,
        [](CMainFrame* frame) -> QDialog* {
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
