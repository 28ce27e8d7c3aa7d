#pragma once
// The function view: on the left the tree of setting items that fits the drive model, on the
// right the chosen item's page in the page host above the help pane. Every page the model offers
// is made when the tree is built, so switching items only shows another page.
//
// Areas register their pages by dialog id with the main frame (its registry's Pages()); the view
// takes them when it is made. An id without a registration gives no page, and its tree item
// follows the rule for a page that cannot be made.
#include "platform/WindowMessage.h"
#include "shell/FrameRegistry.h"
#include "shell/kovalin/FunctionTreePlan.h"

#include <QWidget>

#include <array>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class TCard;
class CCardContainerDlg;
class CSplitterControl;
class CWebWnd;

namespace kovalin {

class CMainFrame;
class CSysParam;

struct CMainFrameRegistry;

class CFunctionDiagramView : public QWidget, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6813;
    static constexpr int kTreeId = 6839;
    static constexpr int kVSplitterId = 2999;
    static constexpr int kHSplitterId = 2998;

    CFunctionDiagramView(CSysParam& settings, shell::CSettingPages pages, QWidget* parent = nullptr);
    ~CFunctionDiagramView() override;

    // The running EtherCAT edition answers under this name ("Tessvane").
    static void SetEtherCATEditionName(const QString& name);
    // The EtherCAT edition's program: "Tessvane" in its folder "tessvane" of the program folder.
    static QString EtherCATEditionPath();

    // The function view of the main frame's function child that holds `from`, or failing that the
    // function view `from` lies in; null when there is none.
    static CFunctionDiagramView* ActiveView(const QWidget* from);

    // Constructs the page of the id, adds it to the host and returns it; null for an unknown id
    // or a page the host could not create.
    TCard* CreateSettingPage(UINT id);
    void BuildFunctionTree();
    void ShowHelp(const QString& page);
    void ShowPresetPositionPage();
    void ShowPresetSpeedPage();
    void ShowAnalogInputPage();
    void ShowIOConfigPage();
    void LaunchEtherCATEdition();
    // Runs the layout (what a size message does).
    void OnSize();
    // A click on the item (as a click on its label).
    void OnTreeClick(QTreeWidgetItem* item);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidgetItem* RootItem() const { return m_root; }
    QTreeWidgetItem* HandleItem(int handle) const { return m_handles[static_cast<size_t>(handle)]; }
    CCardContainerDlg* PageHost() const { return m_host; }
    CWebWnd* HelpPane() const { return m_help; }
    CSplitterControl* VSplitter() const { return m_vSplitter; }
    CSplitterControl* HSplitter() const { return m_hSplitter; }
    TCard* ItemPage(QTreeWidgetItem* item) const;
    int FixedTreeWidth() const { return m_nTreeWidth; }
    int FixedHostHeight() const { return m_nHostHeight; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitTree();
    QTreeWidgetItem* InsertItem(QTreeWidgetItem* parent, UINT textId, int image, TCard* page);
    void ShowHandlePage(int handle);
    void OnSplitterMoved(UINT id, int delta);

    CSysParam& m_settings;
    const shell::CSettingPages m_pages;
    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_root = nullptr;
    CSplitterControl* m_vSplitter = nullptr;
    CSplitterControl* m_hSplitter = nullptr;
    CWebWnd* m_help = nullptr;
    CCardContainerDlg* m_host = nullptr;
    int m_nTreeWidth = 0;  // 0: proportional
    int m_nHostHeight = 0; // 0: proportional
    float m_fRatio = 5.0f;
    std::array<QTreeWidgetItem*, HandleCount> m_handles{};
};

// The MDI child that holds the view; the main frame's factory makes it.
class CFunctionDiagramFrame : public QWidget
{
    Q_OBJECT
public:
    CFunctionDiagramFrame(CSysParam& settings, shell::CSettingPages pages, QWidget* parent = nullptr);
    CFunctionDiagramView* View() const { return m_view; }

private:
    CFunctionDiagramView* m_view;
};

// Registers the function view with the main frame and the pages this shell provides (the
// parameter monitoring and telegram monitoring pages).
void RegisterFunctionView(CMainFrameRegistry& windows);

} // namespace kovalin
