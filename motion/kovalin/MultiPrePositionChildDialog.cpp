#include "motion/kovalin/MultiPrePositionChildDialog.h"

#include "motion/kovalin/MultiTaskWidgets.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kovalin {

CMultiPrePositionChildDialog::CMultiPrePositionChildDialog(QWidget* parent, std::optional<MotionEnv> env)
    : TCard(parent), m_env(std::move(env))
{
}

CMultiPrePositionChildDialog::~CMultiPrePositionChildDialog() = default;

BOOL CMultiPrePositionChildDialog::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    MotionEnv env = m_env ? *m_env : MotionEnv::ForProgram(this, 0);
    if (!env.owner)
        env.owner = this;
    const bool linear = env.linearMotor;
    m_table = std::make_unique<CMultiTaskTable>(std::move(env));
    m_widgets = new CMultiTaskWidgets(this, m_table.get(), linear);
    QPushButton* download = m_widgets->AddButton(IDC_DOWNLOAD, GetUILanguage() == LANG_CHINESE_SIMPLIFIED
                                                                   ? QString::fromUtf8("下载至驱动器")
                                                                   : QStringLiteral("Download to drive"));
    connect(download, &QPushButton::clicked, this, [this] {
        if (m_widgets->UpdateData())
            OnBnClickedDownload();
    });
    auto* top = new QVBoxLayout(this);
    top->addLayout(m_widgets->m_buttons);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_widgets->m_list, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_widgets->m_editor);
    right->addWidget(m_widgets->m_run);
    right->addStretch(1);
    middle->addLayout(right);
    top->addLayout(middle, 1);
    // the page keeps 1000 as its speed limit whatever 0x0011 holds
    m_table->m_nSpeedLimit = 1000;
    m_table->InitTable();
    m_widgets->Refresh();
    return TRUE;
}

void CMultiPrePositionChildDialog::OnBnClickedDownload()
{
    if (!m_table->CheckDownload())
        return;
    platform::MessageBox(this, LoadResString(m_table->DownloadTasks() ? 40009 : 43007));
}

} // namespace kovalin
