#include "scope/kovalin/NewScopeFrame.h"

#include "platform/kovalin/LangText.h"
#include "scope/kovalin/NewScopeView.h"

namespace kovalin {

CNewScopeFrame::CNewScopeFrame(QWidget* parent, CInterfaceModbusRtu* link) : QMainWindow(parent)
{
    // A child frame: inside the main window's MDI area, never a window of its own.
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("401"));
    setWindowTitle(LoadResString(35324));
    m_pView = new CNewScopeView(this, this, link);
    setCentralWidget(m_pView);
}

} // namespace kovalin
