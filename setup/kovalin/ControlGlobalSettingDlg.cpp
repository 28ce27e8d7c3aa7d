/*
 * Builds a page with a mode list and a tab window holding one picture dialog per control mode.
 * OnInitDialog creates the widgets once the base class has succeeded, and OnDestroy deletes the
 * picture dialogs. Each picture dialog sizes itself from the image it loads.
 */
#include "setup/kovalin/ControlGlobalSettingDlg.h"

#include "platform/kovalin/LangText.h"
#include "shell/controls/ControlTarget.h"
#include "shell/controls/PictureCtrl.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

namespace kovalin {

CModePictureDlg::CModePictureDlg(UINT templateId, UINT png, QWidget* parent)
    : QDialog(parent, Qt::Widget), m_nPng(png)
{
    setObjectName(QString::number(templateId));
    auto* picture = new CPictureCtrl(this);
    SetDlgCtrlID(picture, IDC_PICTURE);
    picture->LoadPngResource(png);
    // Without an image the picture still gets 640 x 400, so with the 10 pixel margins the dialog's
    // minimum becomes 660 x 420.
    const QSize size = picture->Image().isNull() ? QSize(640, 400) : picture->Image().size();
    picture->setGeometry(QRect(QPoint(10, 10), size));
    setMinimumSize(size + QSize(20, 20));
}

CControlGlobalSettingDlg::CControlGlobalSettingDlg(QWidget* parent) : TCard(parent) {}

// DestroyWindow is called here because a virtual call made later, from the base destructor, would
// no longer reach this class's OnDestroy.
CControlGlobalSettingDlg::~CControlGlobalSettingDlg()
{
    DestroyWindow();
}

BOOL CControlGlobalSettingDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    auto* label = new QLabel(Tr("控制模式", "Control mode"), this);
    label->setGeometry(10, 10, 80, 24);
    // made from the template's data, and nothing more: the page neither fills nor answers it
    auto* mode = new QComboBox(this);
    SetDlgCtrlID(mode, IDC_MODE);
    mode->addItems({QString::fromUtf8("速度控制"), QString::fromUtf8("位置控制"),
                    QString::fromUtf8("转矩控制"), QString::fromUtf8("速度位置控制"),
                    QString::fromUtf8("速度转矩控制")});
    mode->setGeometry(90, 8, 180, 26);

    auto* placeholder = new QWidget(this);
    SetDlgCtrlID(placeholder, IDC_TAB_PLACEHOLDER);
    placeholder->setGeometry(8, 44, 900, 560);
    m_tabs = new QTabWidget(placeholder);
    SetDlgCtrlID(m_tabs, IDC_TABS);
    m_tabs->setGeometry(placeholder->rect());
    // The order must match the labels below and the fixed index 1 that hides the speed tab.
    m_pictures = {new CPositionControlSettingDlg(m_tabs), new CSpeedControlSettingDlg(m_tabs),
                  new CTorqueControlSettingDlg(m_tabs)};
    const char* labels[] = {"位置模式", "速度模式", "转矩模式"};
    for (size_t i = 0; i < m_pictures.size(); ++i)
        m_tabs->addTab(m_pictures[i], QString::fromUtf8(labels[i]));
    m_tabs->setCurrentIndex(0);
    // the speed mode's picture stays made, its tab hidden
    m_tabs->setTabVisible(1, false);
    setMinimumSize(920, 614);
    setGeometry(0, 0, 920, 614);
    return TRUE;
}

// Nulling each pointer makes a second run harmless, as does the array's null start when the page
// was never initialised.
void CControlGlobalSettingDlg::OnDestroy()
{
    for (CModePictureDlg*& picture : m_pictures) {
        delete picture;
        picture = nullptr;
    }
}

} // namespace kovalin
