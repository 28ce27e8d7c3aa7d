#pragma once
// The parameter view: the group tree, the parameter table of the chosen group with in-place
// editing, the legend, the command strip, the access level, the search box and the help pane.
// While "Auto Read Param" is ticked a worker reads the rows on show from the drive and the table
// repaints twice a second. The UI publishes which codes to read under the refresh lock; painting
// never waits for the drive.
#include "params/kovalin/ParamViewModel.h"
#include "params/kovalin/Recipe.h"
#include "platform/WindowMessage.h"
#include "shell/kovalin/MainFrame.h"

#include <QAbstractTableModel>
#include <QBasicTimer>
#include <QHash>
#include <QWidget>

#include <atomic>
#include <mutex>

class CSplitterControl;
class CTipEdit;
class CWebWnd;
class CxStatic;
class QCheckBox;
class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kovalin {

class CMyListCtrl;
class CSysParam;
class CThread;

// The table's rows over the parameter map: texts, ticks and colours of the records.
class CParamTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CParamTableModel(CSysParam& settings, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetRows(const QStringList& codes);
    const QStringList& Rows() const { return m_rows; }
    void SetAutoRead(bool on) { m_context.autoRead = on; }
    void RepaintAll();

private:
    // The record of a row, looked up once per paint: a paint asks every cell for several roles.
    const CDBPARAMETER* Record(int row) const;
    CSysParam& m_settings;
    QStringList m_rows;
    mutable CellContext m_context;
    mutable QHash<int, CDBPARAMETER> m_cache;
    mutable bool m_clearQueued = false;
};

class CParaView : public QWidget, public platform::MessageReceiver, public IParamViewLink
{
    Q_OBJECT
public:
    static constexpr int IDD = 101;
    static constexpr UINT WM_SEARCH = platform::WM_USER + 16; // 1040

    explicit CParaView(CSysParam& settings, QWidget* parent = nullptr);
    ~CParaView() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The status poll's switch of the five controls that need the drive.
    void EnableLinkControls(BOOL enable) override;

    void SetAutoRead(bool on);
    bool IsRefreshRunning() const { return m_pThread != nullptr; }
    // Workers of every view still running (for the database switch).
    static int LiveWorkers();
    void SelectGroup(const QString& groupNo, bool byMouse);
    void OnLevelChanged(int index);
    void ApplyFilter(int mode);
    // The codes the next refresh pass reads.
    QStringList PendingRefreshCodes() const;
    void PublishVisibleRows();
    void Tick(); // the 500 ms timer

    CMyListCtrl* m_list = nullptr; // 6695
    CParamTableModel* m_model = nullptr;
    QTreeWidget* m_tree = nullptr;         // 2001
    QCheckBox* m_autoRead = nullptr;       // 6270
    QComboBox* m_level = nullptr;          // 6355
    CTipEdit* m_search = nullptr;          // 6700
    QPushButton* m_searchButton = nullptr; // 6701
    QToolButton* m_compare = nullptr;      // 6778
    CWebWnd* m_help = nullptr;
    CSplitterControl* m_splitV = nullptr; // 2000
    CSplitterControl* m_splitH = nullptr; // 2002
    QHash<int, QPushButton*> m_buttons;   // 6696..6702
    QList<CxStatic*> m_swatches;          // 6689..6692
    CParamHistory m_history;
    int m_nFilterMode = FilterAll;
    QString m_strGroupNo;
    int m_nLevel = -1;
    int m_nTreeWidth = 0;
    int m_nListBottom = 0;
    float m_fRatio = 4.0f;
    // The smallest panes a splitter leaves.
    static constexpr int kMinTreeWidth = 80;
    static constexpr int kMinListWidth = 200;
    static constexpr int kMinListHeight = 60;
    static constexpr int kMinHelpHeight = 40;

    // The three questions of the commands; true on OK. Tests replace them.
    // Asks for the factory-parameter code.
    std::function<bool()> m_askFactoryAccess;
    // Asks for the factory password before factory rows are transferred; true on OK.
    std::function<bool()> m_askFactoryPassword;
    // Shows the list about to be written; true to write it.
    std::function<bool(const QList<CDBPARAMETER>&)> m_confirmWriteList;
    // Gets the context menu instead of showing it (tests).
    std::function<void(QMenu*)> m_contextMenuHook;
    CMainFrame* m_pFrame = nullptr; // the database switch
    bool m_bCompareActive = false;

    // ---- commands ----
    enum ReadKind
    {
        ReadOnly,
        ReadAllAndSave,
        ReadCheckedAndSave
    };
    void OnCommand(int id);
    void OnWriteChecked();
    void OnReadChecked(ReadKind kind);
    void OnResetChecked();
    void OnTickAll(bool tick);
    void OnOpenRecipe();
    void OnSaveRecipe();
    void OnSaveModified();
    bool WriteRecipe(RecipeKind kind, const QList<CDBPARAMETER>& rows);
    void OnCompareMenu(int id);
    void OnSearch();
    void ShowContextMenu(const QPoint& at);
    QList<CDBPARAMETER> CheckedRows() const;
    QString CommunicationCode() const;
    QAction* CompareAction(int id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void BuildControls();
    void BuildTree();
    void LayOut();
    void OnSplitterMoved(int id);
    void StartWorker();
    void StopWorker();
    void UpdateLimits();
    void OnRowClicked(const QModelIndex& index);
    bool UnlockFactoryWrites();
    static bool Chinese();

public:
    // A command's status-bar prompt: the language text of `key`; `fallback` (the frame's default
    // prompt) when there is no key or the language file has no text for it.
    static QString PromptText(const QString& key, const QString& fallback);

private:
    static DWORD RefreshBody(void* param);

    CSysParam& m_settings;
    QHash<QString, QTreeWidgetItem*> m_groupItems;
    QTreeWidgetItem* m_root = nullptr;
    QTreeWidgetItem* m_bold = nullptr;
    CThread* m_pThread = nullptr;
    QBasicTimer m_timer;
    mutable std::mutex m_refreshLock;
    QStringList m_refreshCodes;
};

// The child frame: the "Param Bar" tool bar over the view.
class CParaFrame : public QWidget
{
    Q_OBJECT
public:
    explicit CParaFrame(CSysParam& settings, CMainFrame* frame = nullptr, QWidget* parent = nullptr);
    CParaView* View() const { return m_view; }
    QToolBar* ToolBar() const { return m_toolBar; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CParaView* m_view = nullptr;
    QToolBar* m_toolBar = nullptr;
};

} // namespace kovalin
