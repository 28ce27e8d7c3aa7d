#pragma once
// Tessvane's scope child frame with the scope toolbar docked above its one view, and the
// toolbar's command texts.
#include "platform/WinTypes.h"

#include <QMainWindow>
#include <QToolBar>

class QAction;

namespace tessvane {

class CSysParam;
class CNewScopeView;

constexpr int IDR_SCOPE_FRAME = 401;
constexpr int IDR_SCOPE_TOOLBAR = 268;
constexpr int IDC_STANDARD_TOOLBAR = 0xE800;

// The scope toolbar's commands, in button order.
enum : int
{
    ID_SCOPE_OPEN_WAVE = 2000,
    ID_SCOPE_SAVE_WAVE = 2001,
    ID_SCOPE_COMPARE = 2002,
    ID_SCOPE_CANCEL_COMPARE = 2008,
    ID_SCOPE_CURSOR = 2003,
    ID_SCOPE_CROSSHAIR = 2004,
    ID_SCOPE_ZOOM_IN = 2005,
    ID_SCOPE_ZOOM_OUT = 2006,
    ID_SCOPE_COMMON_PARAMS = 2007,
    ID_SCOPE_SAVE_PATH = 2040,
    ID_SCOPE_TRIGGER = 1239,
    ID_SCOPE_SINGLE = 1240,
    ID_SCOPE_CONTINUOUS = 1241,
    ID_SCOPE_RESONANCE = 32817,
    ID_SCOPE_REPEAT = 32825,
    ID_SCOPE_AUTO_SCALE = 32843,
    ID_SCOPE_SNAPSHOT = 32862
};
extern const int kScopeToolbarCommands[17];

// The status prompt and tool-tip text of a command: its language key's text, three literal texts,
// empty for any other id.
QString ScopeCommandText(int id);
// A tool's tip: the command text followed by the part of the tool's own text from its first "("
// (nothing of it when it has none, or it stands first).
QString ScopeToolTipText(const QString& commandText, const QString& toolText);

// The toolbar: the buttons of resource 268 with their texts; the view answers their commands.
class CMFCNewScopeToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit CMFCNewScopeToolBar(QWidget* parent = nullptr);
    QAction* Action(int id) const;
    // Each tool's tip from the current language.
    void UpdateToolTips();
    QSize minimumSizeHint() const override;
};

class CNewScopeFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit CNewScopeFrame(CSysParam& settings, QWidget* parent = nullptr);
    ~CNewScopeFrame() override;

    CNewScopeView* View() const { return m_pView; }
    CMFCNewScopeToolBar* ToolBar() const { return m_wndToolBar; }
    QString GetMessageString(int id) const;

private:
    CMFCNewScopeToolBar* m_wndToolBar = nullptr;
    CNewScopeView* m_pView = nullptr;
};

} // namespace tessvane
