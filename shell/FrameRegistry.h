#pragma once
// What the areas register with a program's main frame: the tool dialogs by command id, the views
// it opens as children by kind, and the setting pages of its function view by dialog id. The
// program fills one through its areas' Register…Windows() functions and hands it to its frame,
// which owns it; a command whose window nobody registered stays disabled. Both editions' frames
// own one (each with its own frame and child kinds). Used on the user-interface thread.
#include "platform/WinTypes.h"

#include <functional>
#include <map>

class QDialog;
class QWidget;
class TCard;

namespace shell {

// The pages of a function view. A later registration of an id replaces the earlier one.
class CSettingPages
{
public:
    // Makes a page object with the page host as its parent; the host then creates its window.
    using Factory = std::function<TCard*(QWidget* host)>;

    void Register(UINT id, Factory factory)
    {
        if (factory)
            m_pages[id] = std::move(factory);
        else
            m_pages.erase(id);
    }
    void Unregister(UINT id) { m_pages.erase(id); }
    bool IsRegistered(UINT id) const { return m_pages.count(id) != 0; }
    // Null for an id without a registration.
    TCard* Create(UINT id, QWidget* host) const
    {
        auto it = m_pages.find(id);
        return it == m_pages.end() ? nullptr : it->second(host);
    }

private:
    std::map<UINT, Factory> m_pages;
};

template <class Frame, class ChildKind> class CFrameRegistry
{
public:
    using ToolDialogFactory = std::function<QDialog*(Frame*)>;
    using ChildFactory = std::function<QWidget*(Frame*)>;
    struct ToolDialog
    {
        ToolDialogFactory create;
        bool modal = false; // made, run and deleted; else made once and shown
    };

    // A null factory removes the command's dialog.
    void SetToolDialog(int commandId, ToolDialogFactory factory, bool modal = false)
    {
        if (factory)
            m_tools[commandId] = ToolDialog{std::move(factory), modal};
        else
            m_tools.erase(commandId);
    }
    bool HasToolDialog(int commandId) const { return m_tools.count(commandId) != 0; }
    const ToolDialog* FindToolDialog(int commandId) const
    {
        auto it = m_tools.find(commandId);
        return it == m_tools.end() ? nullptr : &it->second;
    }

    // A null factory removes the kind's view.
    void SetChildFactory(ChildKind kind, ChildFactory factory)
    {
        if (factory)
            m_children[kind] = std::move(factory);
        else
            m_children.erase(kind);
    }
    bool HasChildFactory(ChildKind kind) const { return m_children.count(kind) != 0; }
    const ChildFactory* FindChildFactory(ChildKind kind) const
    {
        auto it = m_children.find(kind);
        return it == m_children.end() ? nullptr : &it->second;
    }

    CSettingPages& Pages() { return m_pages; }
    const CSettingPages& Pages() const { return m_pages; }

private:
    std::map<int, ToolDialog> m_tools;
    std::map<ChildKind, ChildFactory> m_children;
    CSettingPages m_pages;
};

// What a window may ask of the main frame it belongs to, without knowing the frame's class.
class ICommandTarget
{
public:
    virtual ~ICommandTarget() = default;
    // Runs a command as its menu item would (nothing while it is disabled).
    virtual void RunCommand(int id) = 0;
};
// The frame `from` belongs to: its nearest ancestor that takes commands, else the first top-level
// window that does; null when there is none.
ICommandTarget* FindCommandTarget(const QWidget* from);

// A window that shows one of several pages on request (the frame opens it at a page).
class IPageSelector
{
public:
    virtual ~IPageSelector() = default;
    virtual void SelectPage(int page) = 0;
};

} // namespace shell
