/*
 * Lets the user choose the folder for continuous recordings and stores it in the scope's ini file.
 * The constructor builds the widgets, connects them and then calls OnInitDialog, which loads the
 * stored path into the edit and the tree. A tree selection overwrites the edit, while typed text
 * does not move the tree; OnOK saves what the edit holds.
 */
#include "scope/tessvane/NewScopeContiPathDlg.h"

#include "platform/Ini.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"
#include "scope/ScopeIniFile.h"
#include "shell/controls/DirTreeCtrl.h"
#include "shell/tessvane/DialogLangText.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessvane {

CNewScopeContiPathDlg::CNewScopeContiPathDlg(const QString& exeDir, QWidget* parent)
    : QDialog(parent), m_strExeDir(exeDir)
{
    setObjectName(QString::number(IDD_SCOPE_CONTI_PATH));
    setWindowTitle(QString::fromUtf8("连续采样文件路径设置"));
    auto* top = new QVBoxLayout(this);
    m_edtPath = new QLineEdit(this);
    m_edtPath->setObjectName(QString::number(IDC_CONTI_PATH_EDIT));
    top->addWidget(m_edtPath);
    m_treeDirs = new CDirTreeCtrl(this);
    m_treeDirs->setObjectName(QString::number(IDC_CONTI_PATH_TREE));
    m_treeDirs->setMinimumSize(360, 300);
    top->addWidget(m_treeDirs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* set = new QPushButton(QString::fromUtf8("设 定"), this);
    set->setObjectName(QStringLiteral("1"));
    auto* close = new QPushButton(QString::fromUtf8("关 闭"), this);
    close->setObjectName(QStringLiteral("2"));
    buttons->addWidget(set);
    buttons->addWidget(close);
    top->addLayout(buttons);
    connect(set, &QPushButton::clicked, this, &CNewScopeContiPathDlg::OnOK);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before OnInitDialog runs, so a selection made by SelectPath already updates
    // m_strPath and the edit.
    connect(m_treeDirs, &QTreeWidget::currentItemChanged, this, [this] { OnSelChanged(); });
    OnInitDialog();
}

void CNewScopeContiPathDlg::OnInitDialog()
{
    ApplyDialogLangText(this, IDD_SCOPE_CONTI_PATH);
    QString path;
    // Without a stored entry the path starts as c:\.
    platform::GetPrivateProfileString(QStringLiteral("NewScopeFilePath"), QStringLiteral("path"),
                                      QStringLiteral("c:\\"), path, 260, scope::ScopeIniPath(m_strExeDir));
    m_strPath = path;
    m_edtPath->setText(m_strPath);
    m_treeDirs->ShowDrives();
    m_treeDirs->SelectPath(m_strPath);
}

void CNewScopeContiPathDlg::OnSelChanged()
{
    // With no current item the last path stays in place.
    if (QTreeWidgetItem* item = m_treeDirs->currentItem()) {
        m_strPath = m_treeDirs->GetItemPath(item);
        m_edtPath->setText(m_strPath);
    }
}

void CNewScopeContiPathDlg::OnOK()
{
    // The edit is read again because typing does not update m_strPath.
    m_strPath = m_edtPath->text();
    // The write stands left of || so that it runs on every press; with m_bSaved first, a press
    // after a successful save would skip it. Once true, the flag survives a later failed write.
    m_bSaved = scope::WriteWaveFolder(scope::ScopeIniPath(m_strExeDir), m_strPath) || m_bSaved;
    platform::MessageBox(this, GetLangString(QStringLiteral("IDS_NewScopeContiPathDlg_1")),
                         GetLangString(QStringLiteral("IDS_NewScopeContiPathDlg_2")));
}

} // namespace tessvane
