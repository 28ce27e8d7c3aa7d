#include "tuning/kovalin/TuneDlg.h"

#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "tuning/kovalin/ETuneDlg.h"
#include "tuning/kovalin/ManualTuneDlg.h"
#include "tuning/kovalin/STuneDlg.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kovalin {

namespace {
constexpr int kTabId = 17404;

QTabWidget* MakeTabs(QWidget* host)
{
    auto* layout = new QVBoxLayout(host);
    auto* placeholder = new QWidget(host);
    SetDlgCtrlID(placeholder, 6737);
    layout->addWidget(placeholder);
    auto* inner = new QVBoxLayout(placeholder);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(placeholder);
    SetDlgCtrlID(tabs, kTabId);
    tabs->setTabPosition(QTabWidget::North);
    inner->addWidget(tabs);
    return tabs;
}
} // namespace

CAutoTuneDlg::CAutoTuneDlg(QWidget* parent, std::optional<MotionEnv> env, const TuneEdition* edition)
    : TCard(parent), m_envGiven(env), m_edition(edition)
{
}

CAutoTuneDlg::~CAutoTuneDlg()
{
    DestroyWindow();
}

BOOL CAutoTuneDlg::OnInitDialog()
{
    TCard::OnInitDialog();
    CreateTabs();
    return TRUE;
}

void CAutoTuneDlg::CreateTabs()
{
    m_tabs = MakeTabs(this);
    m_first = new CSTuneDlg(nullptr, m_envGiven, m_edition);
    m_first->Create(CSTuneDlg::IDD, m_tabs);
    m_tabs->addTab(m_first, EditionText(m_edition, 38202));
    m_second = new CETuneDlg(nullptr, m_envGiven, m_edition);
    m_second->Create(CETuneDlg::IDD, m_tabs);
    m_tabs->addTab(m_second, EditionText(m_edition, 38203));
}

void CAutoTuneDlg::OnDestroy()
{
    if (m_first)
        m_first->DestroyWindow();
    if (m_second)
        m_second->DestroyWindow();
}

CTuneDlg::CTuneDlg(QWidget* parent, std::optional<MotionEnv> env, const TuneEdition* edition)
    : QDialog(parent), m_envGiven(env), m_edition(edition)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(EditionTr(m_edition, "增益调整", "Tuning"));
    CreateTabs();
}

CTuneDlg::~CTuneDlg()
{
    DestroyPages();
}

void CTuneDlg::CreateTabs()
{
    m_tabs = MakeTabs(this);
    m_first = new CAutoTuneDlg(nullptr, m_envGiven, m_edition);
    m_first->Create(CAutoTuneDlg::IDD, m_tabs);
    m_tabs->addTab(m_first, EditionText(m_edition, 38200));
    m_second = new CManualTuneDlg(nullptr, m_envGiven, m_edition);
    m_second->Create(CManualTuneDlg::IDD, m_tabs);
    m_tabs->addTab(m_second, EditionText(m_edition, 38201));
}

void CTuneDlg::SelectPage(int page)
{
    if (page == 0 || page == 1) {
        m_tabs->setCurrentIndex(0);
        if (m_first && m_first->Tabs())
            m_first->Tabs()->setCurrentIndex(page);
        return;
    }
    m_tabs->setCurrentIndex(1);
    if (m_second)
        m_second->SelectLoopPage(page);
}

void CTuneDlg::DestroyPages()
{
    // workers joined and the drive's modes put back before any page is gone
    if (m_first)
        m_first->DestroyWindow();
    if (m_second)
        m_second->DestroyWindow();
}

void CTuneDlg::closeEvent(QCloseEvent* event)
{
    DestroyPages();
    QDialog::closeEvent(event);
}

} // namespace kovalin
