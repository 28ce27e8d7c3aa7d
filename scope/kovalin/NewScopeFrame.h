#pragma once
// The scope's child frame: the scope toolbar docked above its one view.
#include <QMainWindow>

namespace kovalin {

class CInterfaceModbusRtu;
class CNewScopeView;

class CNewScopeFrame : public QMainWindow
{
    Q_OBJECT
public:
    // The view talks through `link`, the settings object's link when null.
    explicit CNewScopeFrame(QWidget* parent = nullptr, CInterfaceModbusRtu* link = nullptr);

    CNewScopeView* View() const { return m_pView; }

private:
    CNewScopeView* m_pView;
};

} // namespace kovalin
