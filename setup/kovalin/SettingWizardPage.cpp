/*
 * Builds a wizard page from a description: a flow picture on top, three buttons below it and a tab
 * window with one step page per usable tab entry. A press on the picture is matched to a box,
 * whose action either switches tabs or goes through the IWizardShell interface to the program
 * around the page. The buttons work on whichever step page is in front, reached through a cast to
 * its setting interface. The page itself destroys and deletes the step pages, in OnDestroy.
 */
#include "setup/kovalin/SettingWizardPage.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"
#include "setup/kovalin/GearRateSettingChildDlg.h"
#include "setup/kovalin/SetupPages.h"
#include "setup/kovalin/SourceSettingPages.h"
#include "shell/FrameRegistry.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/FlowDiagramCtrl.h"
#include "shell/kovalin/FunctionDiagramView.h"
#include "shell/kovalin/MainFrame.h"

#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace kovalin {

namespace {

// Looks up the frame or view afresh on every call instead of storing it, so it can be made in the
// page's constructor, before the page has its place in the window tree. When the lookup finds
// nothing, the request is dropped silently.
class CProgramWizardShell : public IWizardShell
{
public:
    explicit CProgramWizardShell(QWidget* page) : m_page(page) {}

    void ShowMotorParameters() override
    {
        // Posted rather than called, so the press handler can return before the frame deals with
        // the message.
        if (CMainFrame* frame = Frame())
            platform::PostMessage(frame->GetSafeHwnd(), WM_SHOW_MOTOR_PARAM_DLG, 0, 0);
    }
    void RunCommand(int id) override
    {
        // Any command target around the page will do here, whereas the dialog requests need a
        // CMainFrame.
        if (shell::ICommandTarget* target = m_page ? shell::FindCommandTarget(m_page) : nullptr)
            target->RunCommand(id);
    }
    void ShowTuneDialog(int page) override
    {
        if (CMainFrame* frame = Frame())
            frame->ShowTuneDialog(page);
    }
    void ShowIOConfigPage() override
    {
        if (CFunctionDiagramView* view = m_page ? CFunctionDiagramView::ActiveView(m_page) : nullptr)
            view->ShowIOConfigPage();
    }

private:
    CMainFrame* Frame() const
    {
        // The cast gives null when the nearest command target is not a CMainFrame, and the callers
        // test for that.
        return m_page ? dynamic_cast<CMainFrame*>(shell::FindCommandTarget(m_page)) : nullptr;
    }

    // A QPointer turns null when the widget is destroyed, which is what the m_page tests in the
    // methods rely on.
    QPointer<QWidget> m_page;
};

// The step pages the wizards show in their tabs.
TCard* MakeWizardTab(UINT id, CInterfaceModbusRtu* link, const CCodeResolver* codes, QWidget* parent)
{
    // Matches the template number of a tab description to the class carrying it as IDD. An unknown
    // number gives null and OnInitDialog leaves that tab out, so a new step page needs a case
    // here.
    switch (id) {
    case CBrakeSettingChildDlg::IDD:
        return new CBrakeSettingChildDlg(link, codes, parent);
    case CRunDirectionSettingChildDlg::IDD:
        return new CRunDirectionSettingChildDlg(link, codes, parent);
    case CStopSettingChildDlg::IDD:
        return new CStopSettingChildDlg(link, codes, parent);
    case CPulseSourceSettingChildDlg::IDD:
        return new CPulseSourceSettingChildDlg(link, codes, parent);
    case CGearRateSettingChildDlg::IDD:
        return new CGearRateSettingChildDlg(link, codes, parent);
    case CFilterParamSettingChildDlg::IDD:
        return new CFilterParamSettingChildDlg(link, codes, parent);
    case CFrequencyOutputSettingChildDlg::IDD:
        return new CFrequencyOutputSettingChildDlg(link, codes, parent);
    case CSpeedSourceSettingChildDlg::IDD:
        return new CSpeedSourceSettingChildDlg(link, codes, parent);
    case CSpeedSlopSettingChildDlg::IDD:
        return new CSpeedSlopSettingChildDlg(link, codes, parent);
    case CSpeedLimitSettingChildDlg::IDD:
        return new CSpeedLimitSettingChildDlg(link, codes, parent);
    case CTorqueSourceSettingChildDlg::IDD:
        return new CTorqueSourceSettingChildDlg(link, codes, parent);
    case CTorqueFilterSettingChildDlg::IDD:
        return new CTorqueFilterSettingChildDlg(link, codes, parent);
    case CTorqueLimitSettingChildDlg::IDD:
        return new CTorqueLimitSettingChildDlg(link, codes, parent);
    default:
        return nullptr;
    }
}

} // namespace

std::unique_ptr<IWizardShell> MakeProgramWizardShell(QWidget* page)
{
    return std::make_unique<CProgramWizardShell>(page);
}

// The description is held by reference and has to outlive the page. The shell made here only keeps
// the pointer to the page, which is still under construction.
CSettingWizardPage::CSettingWizardPage(const WizardDesc& desc, CInterfaceModbusRtu* link,
                                       const CCodeResolver* codes, QWidget* parent)
    : TCard(parent), m_desc(desc), m_link(link), m_codes(codes), m_shell(MakeProgramWizardShell(this))
{
}

// Called here because virtual calls made from a base destructor no longer reach this class's
// OnDestroy, which frees the step pages.
CSettingWizardPage::~CSettingWizardPage()
{
    DestroyWindow();
}

// The layout runs top down from the picture's size, so the diagram must be built first. An extent
// of 900 x 300 gives a picture of 920 x 316, buttons at y = 322, the placeholder at y = 358 and a
// minimum page size of 1017 x 927.
BOOL CSettingWizardPage::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    // the picture at the page's origin, scaled to the display the page is on
    m_picture = new CFlowDiagramCtrl(this);
    SetDlgCtrlID(m_picture, IDC_PICTURE);
    const QPoint dpi = m_picture->ScreenDpi();
    m_picture->Diagram() = BuildWizardDiagram(m_desc, dpi.x(), dpi.y());
    const QPoint extent = m_picture->Diagram().Extent();
    m_picture->setGeometry(0, 0, std::max(extent.x() + 20, 760), extent.y() + 16);
    connect(m_picture, &CFlowDiagramCtrl::pressed, this, [this](QPoint pos) { OnPress(pos); });

    const int buttonsTop = m_picture->height() + 6;
    // One row per button; a row's member pointer is connected directly as its click handler.
    const struct
    {
        int id;
        const char *zh, *en;
        void (CSettingWizardPage::*handler)();
    } buttons[] = {{IDC_WRITE, "写入本页参数", "Write Current Page", &CSettingWizardPage::OnWrite},
                   {IDC_READ, "读取本页参数", "Read Current Page", &CSettingWizardPage::OnRead},
                   {IDC_RESET, "重置本页参数", "Reset Current Page", &CSettingWizardPage::OnReset}};
    int x = 10;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(Tr(b.zh, b.en), this);
        SetDlgCtrlID(button, b.id);
        button->setAutoDefault(false);
        button->setGeometry(x, buttonsTop, 112, 28);
        // 112 for the button plus a gap of 6: the buttons start at x = 10, 128 and 246.
        x += 118;
        connect(button, &QPushButton::clicked, this, b.handler);
    }

    // the tab window on its placeholder, one tab per step page
    auto* placeholder = new QWidget(this);
    SetDlgCtrlID(placeholder, IDC_TAB_PLACEHOLDER);
    placeholder->setGeometry(8, buttonsTop + 36, std::max(m_picture->width(), 1000), 560);
    m_tabs = new QTabWidget(placeholder);
    SetDlgCtrlID(m_tabs, IDC_TABS);
    m_tabs->setGeometry(placeholder->rect());
    for (const WizardTabDesc& tab : m_desc.tabs) {
        TCard* page = MakeWizardTab(tab.templateId, m_link, m_codes, m_tabs);
        // A page that is unknown or fails to create is deleted and skipped. m_pages grows together
        // with the tabs, so TabPage(i) is the page on tab i.
        if (!page || !page->Create(tab.templateId, m_tabs)) {
            delete page;
            continue;
        }
        m_pages.push_back(page);
        m_tabs->addTab(page, LoadResString(tab.captionId));
    }
    m_tabs->setCurrentIndex(0);
    setMinimumSize(placeholder->geometry().right() + 10, placeholder->geometry().bottom() + 10);
    setGeometry(0, 0, minimumWidth(), minimumHeight());
    return TRUE;
}

// QTabWidget::clear takes the pages out without deleting them, so each is deleted exactly once, by
// the loop. With m_pages emptied at the end, a second call finds nothing left to free.
void CSettingWizardPage::OnDestroy()
{
    if (m_tabs)
        m_tabs->clear();
    for (TCard*& page : m_pages) {
        page->DestroyWindow();
        delete page;
        page = nullptr;
    }
    m_pages.clear();
}

TCard* CSettingWizardPage::TabPage(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)]
                                                                  : nullptr;
}

// WizardHit gives a box index, or a negative number when the press hits no box.
void CSettingWizardPage::OnPress(QPoint pos)
{
    const int box = WizardHit(m_desc, m_picture->Diagram(), pos);
    if (box < 0)
        return;
    // The meaning of arg depends on the action: a tab index, a command number or a tune page. The
    // motor parameter and IO actions ignore it.
    const WizardBoxDesc& b = m_desc.boxes[static_cast<size_t>(box)];
    switch (b.action) {
    case WizardAction::None:
        break;
    case WizardAction::Tab:
        // With three tabs, an arg of 3 or more leaves the current tab in front.
        if (b.arg < m_tabs->count())
            m_tabs->setCurrentIndex(b.arg);
        break;
    case WizardAction::MotorParameters:
        m_shell->ShowMotorParameters();
        break;
    case WizardAction::Command:
        m_shell->RunCommand(b.arg);
        break;
    case WizardAction::Tune:
        m_shell->ShowTuneDialog(b.arg);
        break;
    case WizardAction::IOConfig:
        m_shell->ShowIOConfigPage();
        break;
    }
}

// Null when the tab window does not exist yet, has no current page, or shows one without the
// setting interface; the button handlers then do nothing.
IntetrfaceDiagramSetting* CSettingWizardPage::ActiveSetting() const
{
    return m_tabs ? dynamic_cast<IntetrfaceDiagramSetting*>(m_tabs->currentWidget()) : nullptr;
}

void CSettingWizardPage::OnWrite()
{
    IntetrfaceDiagramSetting* page = ActiveSetting();
    if (!page)
        return;
    QString error;
    // The condition is evaluated before either text is chosen, so error already holds what
    // WriteToDrive put there.
    platform::MessageBox(this, page->WriteToDrive(error) ? LoadResString(40009) : error);
}

// A failed read is always reported, a successful one only for wizards whose description asks for
// it.
void CSettingWizardPage::OnRead()
{
    IntetrfaceDiagramSetting* page = ActiveSetting();
    if (!page)
        return;
    QString error;
    if (!page->ReadFromDrive(error))
        platform::MessageBox(this, error);
    else if (m_desc.readSuccessMessage)
        platform::MessageBox(this, LoadResString(11010));
}

void CSettingWizardPage::OnReset()
{
    if (IntetrfaceDiagramSetting* page = ActiveSetting())
        page->ShowDefaultValues();
}

} // namespace kovalin
