/*
 * Shows the function tree beside a host for setting pages, with a help pane under the host and two
 * bars to resize them. The constructor plans the tree from the device model, creates the pages
 * inside the host and ties each page to its tree item. A click, or one of the Show methods, takes
 * the page from the item, activates it and lays the view out again. OnSize owns the whole layout,
 * by ratio at first and by pixel sizes once the user has moved a bar. RegisterFunctionView
 * connects the view and two of its pages to the main frame.
 */
#include "shell/kovalin/FunctionDiagramView.h"

#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/ActivationServer.h"
#include "platform/Log.h"
#include "platform/kovalin/LangText.h"
#include "shell/controls/CardContainerDlg.h"
#include "shell/controls/SplitterControl.h"
#include "shell/controls/TCard.h"
#include "shell/controls/WebWnd.h"
#include "shell/kovalin/MainFrame.h"
#include "shell/kovalin/MonitorChildDialog.h"
#include "shell/kovalin/TelegramMonitorChildDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProcess>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace kovalin {
namespace {

// Holds the item's TCard pointer as void*, next to the text id in Qt::UserRole. The item does not
// own the page.
constexpr int kPageRole = Qt::UserRole + 1;

// A local static, so the name exists on first use whichever code asks for it, and
// SetEtherCATEditionName can replace it through the reference.
QString& EditionName()
{
    static QString name = QStringLiteral("Tessvane");
    return name;
}

// The tree's 29 images. The icon resources of the Windows program are not part of this one: each
// image is a small coloured tile, distinct per index.
QIcon TreeImage(int index)
{
    static const QColor colours[] = {QColor(0x2f, 0x6f, 0xb5), QColor(0x3a, 0x9a, 0x5b),
                                     QColor(0xc2, 0x7c, 0x1a), QColor(0x8e, 0x44, 0xad),
                                     QColor(0xc0, 0x39, 0x2b), QColor(0x16, 0xa0, 0x85),
                                     QColor(0x7f, 0x8c, 0x8d)};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Seven colours repeat over the indexes: 8 gets the same colour as 1, and the number drawn on
    // top tells them apart. The index must not be negative.
    painter.setBrush(colours[index % 7]);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setPixelSize(9);
    painter.setFont(f);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(index));
    return QIcon(pixmap);
}

} // namespace

// ---- registry ----

void CFunctionDiagramView::SetEtherCATEditionName(const QString& name)
{
    EditionName() = name;
}

QString CFunctionDiagramView::EtherCATEditionPath()
{
    return QDir::cleanPath(GetExeDirectory() + QStringLiteral("tessvane/Tessvane"));
}

// Looks for the main frame above the widget first and takes the view from its function window, so
// a widget outside the view finds it too. If that gives nothing, the second walk accepts a view
// that contains the widget itself.
CFunctionDiagramView* CFunctionDiagramView::ActiveView(const QWidget* from)
{
    for (const QWidget* w = from; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<const CMainFrame*>(w)) {
            QMdiSubWindow* child = frame->ChildFrame(ChildKind::Function);
            if (auto* holder = child ? qobject_cast<CFunctionDiagramFrame*>(child->widget()) : nullptr)
                return holder->View();
        }
    }
    for (const QWidget* w = from; w; w = w->parentWidget())
        if (auto* view = qobject_cast<const CFunctionDiagramView*>(w))
            return const_cast<CFunctionDiagramView*>(view);
    return nullptr;
}

// ---- view ----

CFunctionDiagramView::CFunctionDiagramView(CSysParam& settings, shell::CSettingPages pages, QWidget* parent)
    : QWidget(parent), platform::MessageReceiver(this), m_settings(settings), m_pages(std::move(pages))
{
    setObjectName(QString::number(IDD));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QString::number(kTreeId));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tree->setIconSize(QSize(16, 16));
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OnTreeClick(item); });

    // The host must exist before the tree is built, because CreateSettingPage makes the pages as
    // its children and gives up without it.
    m_host = new CCardContainerDlg(this);
    InitTree();
    BuildFunctionTree();
    OnSize();
}

CFunctionDiagramView::~CFunctionDiagramView()
{
    DetachReceiver();
    // The pages (and their workers) go before the view's other parts.
    if (m_host)
        m_host->DestroyPages();
}

void CFunctionDiagramView::InitTree()
{
    m_tree->clear();
    // Clearing the tree deletes its items, so the stored handles would dangle if they were kept.
    m_handles.fill(nullptr);
    m_root = InsertItem(nullptr, 36000, 0, nullptr);
}

QTreeWidgetItem* CFunctionDiagramView::InsertItem(QTreeWidgetItem* parent, UINT textId, int image,
                                                  TCard* page)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, LoadResString(textId));
    item->setIcon(0, TreeImage(image));
    item->setData(0, Qt::UserRole, textId);
    item->setData(0, kPageRole, QVariant::fromValue(static_cast<void*>(page)));
    return item;
}

// Gives null for a null item and for an item without a page; callers take that as nothing to show.
TCard* CFunctionDiagramView::ItemPage(QTreeWidgetItem* item) const
{
    return item ? static_cast<TCard*>(item->data(0, kPageRole).value<void*>()) : nullptr;
}

TCard* CFunctionDiagramView::CreateSettingPage(UINT id)
{
    // Pages register separately, so an id without a factory is an ordinary case and gives null.
    if (!m_host || !m_pages.IsRegistered(id))
        return nullptr;
    TCard* page = m_pages.Create(id, m_host);
    if (!page)
        return nullptr;
    return m_host->AddPage(id, page); // deletes a page whose window cannot be made
}

void CFunctionDiagramView::BuildFunctionTree()
{
    // An entry's parent is an index into this same plan, or negative for the root. Parents must
    // stand before their children, since items[] is filled as the loop goes.
    const std::vector<FunctionTreeItem> plan =
        PlanFunctionTree(m_settings.m_pDeviceModel, m_settings.HasParamP2268());
    std::vector<QTreeWidgetItem*> items(plan.size(), nullptr);
    for (size_t i = 0; i < plan.size(); ++i) {
        const FunctionTreeItem& entry = plan[i];
        QTreeWidgetItem* parent = entry.parent < 0 ? m_root : items[static_cast<size_t>(entry.parent)];
        if (!parent)
            continue; // a group that could not be inserted takes its children with it
        QTreeWidgetItem* item = nullptr;
        switch (entry.rule) {
        case PageRule::Group:
        case PageRule::NoPage:
            item = InsertItem(parent, entry.textId, entry.image, nullptr);
            break;
        // The item stays in the tree even when its page cannot be made; a click on it then shows
        // nothing.
        case PageRule::ItemFirst:
            item = InsertItem(parent, entry.textId, entry.image, nullptr);
            if (TCard* page = CreateSettingPage(entry.pageId))
                item->setData(0, kPageRole, QVariant::fromValue(static_cast<void*>(page)));
            break;
        // Here the page decides: without one no item is inserted, items[i] stays null and entries
        // below it are skipped.
        case PageRule::PageFirst:
            if (TCard* page = CreateSettingPage(entry.pageId))
                item = InsertItem(parent, entry.textId, entry.image, page);
            break;
        }
        items[i] = item;
        if (item && entry.handle != HandleNone)
            m_handles[static_cast<size_t>(entry.handle)] = item;
        // A group is expanded once its children are in: Wizard and Settings as they close.
        const bool lastChild = i + 1 == plan.size() || plan[i + 1].parent != entry.parent;
        if (lastChild && entry.parent >= 0 && items[static_cast<size_t>(entry.parent)]) {
            const UINT group = plan[static_cast<size_t>(entry.parent)].textId;
            if (group == 36001 || group == 36008)
                items[static_cast<size_t>(entry.parent)]->setExpanded(true);
        }
    }
    for (size_t i = 0; i < plan.size(); ++i)
        if (plan[i].parent < 0 && items[i] && (plan[i].textId == 36022 || plan[i].textId == 36019))
            items[i]->setExpanded(true);
    m_root->setExpanded(true);
}

// With a view of 1200 by 800 and a ratio of 3, the edges are left 1, top 2, right 1199 and bottom
// 800. The tree width becomes 1195 / 4 = 298 and the host height 795 * 3 / 4 = 596. The vertical
// bar takes x 298 to 300, the host starts at 301, and the help pane starts at y 599.
void CFunctionDiagramView::OnSize()
{
    QRect r = rect();
    r.adjust(1, 2, -1, 0);
    // QRect's right() and bottom() name the last pixel inside, so 1 is added to get the edge just
    // past it.
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    const int treeWidth =
        m_nTreeWidth ? m_nTreeWidth : static_cast<int>((right - left - 3) / (m_fRatio + 1.0f));
    const int hostHeight =
        m_nHostHeight ? m_nHostHeight : static_cast<int>((bottom - top - 3) * m_fRatio / (m_fRatio + 1.0f));
    if (m_host) {
        m_host->setGeometry(treeWidth + 3, 0, qMax(0, right - (treeWidth + 3)), qMax(0, hostHeight));
        m_host->show();
        // Called directly because Qt sends no resize event when the geometry is unchanged, as
        // after a mere change of page.
        m_host->OnSize(0, m_host->width(), m_host->height());
    }
    const QRect helpRect(QPoint(treeWidth + 3, hostHeight + 3), QPoint(right - 1, bottom - 1));
    // The help pane and both bars are created by the first layout and only moved by later ones.
    if (!m_help) {
        m_help = new CWebWnd(this);
        m_help->show();
    }
    m_help->setGeometry(helpRect);

    const QRect vRect(QPoint(treeWidth, 0), QPoint(treeWidth + 2, bottom - 1));
    if (!m_vSplitter) {
        m_vSplitter = new CSplitterControl(this);
        m_vSplitter->Create(vRect, this, kVSplitterId);
    } else {
        m_vSplitter->setGeometry(vRect);
    }
    m_vSplitter->SetRange(treeWidth - left, -3);

    const QRect hRect(QPoint(treeWidth + 3, hostHeight), QPoint(right - 1, hostHeight + 2));
    if (!m_hSplitter) {
        m_hSplitter = new CSplitterControl(this);
        m_hSplitter->Create(hRect, this, kHSplitterId);
    } else {
        m_hSplitter->setGeometry(hRect);
    }
    m_hSplitter->SetRange(0, bottom - (hostHeight + 3) - 3);
    // Taken as they are, these ranges would only let the tree narrow and the page host grow:
    // either bar may go anywhere in the view but the 3 pixels at its edges.
    m_vSplitter->m_nMin = left + 3;
    m_vSplitter->m_nMax = right - 3;
    m_hSplitter->m_nMin = top + 3;
    m_hSplitter->m_nMax = bottom - 3;
    m_tree->setGeometry(QRect(QPoint(left, top), QPoint(treeWidth - 1, bottom - 1)));
}

void CFunctionDiagramView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    OnSize();
}

LRESULT CFunctionDiagramView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != platform::WM_NOTIFY || !lParam)
        return 0;
    // lParam carries the address of the notification; delta is used only once the code and the
    // control id show that it came from one of the two bars.
    const auto* notify = reinterpret_cast<const SplitterNotify*>(lParam);
    if (notify->hdr.code == SPLITTER_MOVED && (wParam == kVSplitterId || wParam == kHSplitterId))
        OnSplitterMoved(static_cast<UINT>(wParam), notify->delta);
    return 0;
}

// Reads the new sizes back from where the bars now stand. The tree starts at x 1 and the bar at x
// equal to the tree width, so a bar at 350 gives 350 - 1 + 1 = 350. Without the added 1 the tree
// would lose a pixel with every move.
void CFunctionDiagramView::OnSplitterMoved(UINT id, int delta)
{
    if (id == kVSplitterId)
        CSplitterControl::ChangeWidth(m_tree, delta, 1);
    update();
    // From now on the layout keeps the sizes the user chose, in pixels.
    m_nTreeWidth = m_vSplitter->geometry().left() - m_tree->geometry().left() + 1;
    // The host starts at y 0, so the bar's top is the host's height.
    m_nHostHeight = m_hSplitter->geometry().top() - m_host->geometry().top();
    OnSize();
}

void CFunctionDiagramView::OnTreeClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Compared before the page lookup, as this item starts another program instead of showing a
    // page.
    if (item == m_handles[HandleNetworking]) {
        LaunchEtherCATEdition();
        return;
    }
    if (TCard* page = ItemPage(item)) {
        m_host->SetActivePage(page);
        OnSize();
    }
}

// The handle is used as an index without a check, so it must be a real slot and not HandleNone. If
// the plan left the item or its page out, nothing happens.
void CFunctionDiagramView::ShowHandlePage(int handle)
{
    QTreeWidgetItem* item = m_handles[static_cast<size_t>(handle)];
    TCard* page = ItemPage(item);
    if (!page)
        return;
    m_host->SetActivePage(page);
    OnSize();
    // Only moves the highlight: itemClicked comes from the mouse, so OnTreeClick does not run a
    // second time.
    m_tree->setCurrentItem(item);
}

void CFunctionDiagramView::ShowPresetPositionPage()
{
    ShowHandlePage(HandlePresetPosition);
}

void CFunctionDiagramView::ShowPresetSpeedPage()
{
    ShowHandlePage(HandlePresetSpeed);
}

void CFunctionDiagramView::ShowAnalogInputPage()
{
    ShowHandlePage(HandleAnalogInput);
}

void CFunctionDiagramView::ShowIOConfigPage()
{
    ShowHandlePage(HandleIOConfig);
}

void CFunctionDiagramView::ShowHelp(const QString& page)
{
    const QString url = m_settings.GetHelpPageUrl(page);
    // The pane and its inner view can each be absent; the request is then dropped.
    if (m_help && m_help->m_view)
        m_help->m_view->Navigate(url);
}

void CFunctionDiagramView::LaunchEtherCATEdition()
{
    // A running copy only comes to the front.
    if (platform::ActivationServer::RequestActivation(EditionName(), 500))
        return;
    const QString program = EtherCATEditionPath();
    // Started detached, so the other program keeps running after this one ends. A missing file and
    // a failed start end in the same log line.
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {}))
        platform::LogWarning(QStringLiteral("the EtherCAT edition %1 could not be started").arg(program));
}

// ---- frame and registration ----

CFunctionDiagramFrame::CFunctionDiagramFrame(CSysParam& settings, shell::CSettingPages pages, QWidget* parent)
    : QWidget(parent), m_view(new CFunctionDiagramView(settings, std::move(pages), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(1200, 800);
}

void RegisterFunctionView(CMainFrameRegistry& windows)
{
    windows.Pages().Register(CMonitorChildDialog::IDD,
                             [](QWidget* host) { return new CMonitorChildDialog(host); });
    windows.Pages().Register(CTelegramMonitorChildDialog::IDD,
                             [](QWidget* host) { return new CTelegramMonitorChildDialog(host); });
    // The pages are taken from the frame's registry when the window is made, so pages registered
    // after this call but before that moment are included.
    windows.SetChildFactory(ChildKind::Function, [](CMainFrame* frame) {
        return new CFunctionDiagramFrame(GetSysParam(), frame->Registry().Pages());
    });
}

} // namespace kovalin
