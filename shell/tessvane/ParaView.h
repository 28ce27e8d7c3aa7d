#pragma once
// Tessvane's parameter view of one slave: the group tree, the parameter list of the chosen group
// (set, current and factory value, unit, range) with in-place editing of set values, the legend,
// the command buttons, the access level, the search, the group history and the help pane. A worker
// reads the current values of the rows on show while the slave answers and the list repaints
// twice a second. The UI publishes the rows and the visible range under the refresh lock; the
// worker never asks the list anything.
#include "params/ParamViewRules.h"
#include "platform/WindowMessage.h"
#include "shell/tessvane/ParaViewLink.h"

#include <QAbstractTableModel>
#include <QBasicTimer>
#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <mutex>

class CSplitterControl;
class CTipEdit;
class CWebWnd;
class CxStatic;
class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessvane {

class CMyListCtrl;
class CParamViewCommands;
class CProjectVariable;
class CSysParam;
class CThread;

// The list's rows: texts, ticks and colours of the shown variables.
class CSlaveParamTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CSlaveParamTable(CSysParam& settings, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetRows(CProjectModule* module, const QList<CProjectVariable*>& rows);
    const QList<CProjectVariable*>& Rows() const { return m_rows; }
    void RepaintAll();

private:
    CSysParam& m_settings;
    CProjectModule* m_module = nullptr;
    QList<CProjectVariable*> m_rows;
};

class CParaView : public QWidget, public platform::MessageReceiver, public ISlaveParamView
{
    Q_OBJECT
public:
    static constexpr int IDD = 101;
    static constexpr UINT WM_PARA_SEARCH = platform::WM_USER + 16; // 1040

    explicit CParaView(CSysParam& settings, QWidget* parent = nullptr);
    ~CParaView() override;

    BOOL BuildGroupTree(CProjectModule* module) override;
    // The status refresh's switch of the controls that need the slave.
    void EnableLinkControls(BOOL enable) override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void ShowAllParams();
    void ShowGroupParams(const QString& groupNo);
    // Refills the list by the selected tree item.
    void RefreshListFilter();
    void SearchParams(const QString& text);
    void OnSearchButton();
    // The tree item of a group ("" for the root) is selected and shown; a mouse choice is recorded.
    void SelectGroup(const QString& groupNo, bool byMouse);
    void OnLevelChanged(int index);
    void OnPreviousGroup(); // 32885
    void OnNextGroup();     // 32887
    void OnTickAll(bool tick);
    void OnCommand(int id);
    // The drive commands, handed the view's rows, module, level and comparison first.
    CParamViewCommands& Commands();
    // The list's left click: help page, and the tick when the check box was hit.
    void OnListClicked(const QModelIndex& index);
    // Ticking 6270 (re)starts the refresh, unticking stops it.
    void SetRefresh(bool on);
    bool IsRefreshRunning() const { return m_pRefreshThread != nullptr; }
    // The visible range the next pass reads (published by the UI).
    void PublishVisibleRange();
    // The codes the next refresh pass reads, built under the refresh lock.
    QStringList CollectRefreshCodes();
    void OnTimer(); // timer 1, 500 ms
    QMenu* BuildContextMenu();
    // Recipe files: the ticked rows (2017), the modified parameters (2024), a list just read, and
    // the open (2016).
    void OnSaveRecipe();
    void OnSaveModifiedParams();
    void SaveRecipeFile(const QList<CProjectVariable*>& rows, bool modified);
    void OnOpenRecipe();
    // The compare button's menu entry (32881, 32882, 32883; 0 when dismissed): the list filter.
    void OnCompare(int id);

    CProjectModule* m_pModule = nullptr;
    int m_nCompareMode = params::FilterAll;
    int m_nCompareChoice = 0; // the entry chosen while the menu is open
    BOOL m_bCompareActive = FALSE;
    int m_nLevel = 0;
    QString m_strSelectedGroup;
    params::CParamHistory m_History; // group numbers, "" for the root
    int m_nTreeWidth = 0;
    int m_nListHeight = 0;
    double m_fPaneRatio = 4.0;

    CMyListCtrl* m_list = nullptr; // 6695
    CSlaveParamTable* m_model = nullptr;
    QTreeWidget* m_tree = nullptr;         // 2001
    QCheckBox* m_refresh = nullptr;        // 6270
    QComboBox* m_level = nullptr;          // 6355
    CTipEdit* m_search = nullptr;          // 6700
    QPushButton* m_searchButton = nullptr; // 6701
    QToolButton* m_compare = nullptr;      // 6778
    CWebWnd* m_help = nullptr;
    CSplitterControl* m_splitV = nullptr; // 2000
    CSplitterControl* m_splitH = nullptr; // 2002
    QHash<int, QPushButton*> m_buttons;   // 6696..6699, 6702
    QList<CxStatic*> m_legend;            // 6689..6692
    QHash<QString, QTreeWidgetItem*> m_GroupItems;

    // The factory level's access dialog; true on OK. Tests replace it.
    std::function<bool()> m_askFactoryAccess;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void BuildControls();
    void SetRows(const QList<CProjectVariable*>& rows);
    void MarkBold(QTreeWidgetItem* item);
    void ShowHistoryGroup(const QString& group);
    void ShowHelp(const QString& code);
    void LayOut();
    void OnSplitterMoved(int id);
    void StopRefresh();
    static DWORD RefreshBody(void* param);

    CSysParam& m_settings;
    std::unique_ptr<CParamViewCommands> m_commands;
    QTreeWidgetItem* m_hRootItem = nullptr;
    QTreeWidgetItem* m_hBoldItem = nullptr;
    CThread* m_pRefreshThread = nullptr;
    QBasicTimer m_timer;
    // Guards what the worker reads: the shown rows, the visible range and the codes.
    std::mutex m_RefreshLock;
    QList<CProjectVariable*> m_ShownParams;
    int m_nTopRow = 0;
    int m_nPerPage = 0;
    QStringList m_RefreshCodes;
};

// The child frame: the "Param Bar" tool bar over the view.
class CParaFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CParaFrame(CSysParam& settings, QWidget* parent = nullptr);
    CParaView* View() const { return m_view; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QAction* Action(int id) const;

private:
    CParaView* m_view = nullptr;
    QToolBar* m_toolBar = nullptr;
};

} // namespace tessvane
