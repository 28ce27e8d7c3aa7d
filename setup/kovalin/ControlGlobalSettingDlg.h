#pragma once
// The control-mode overview (6829): one picture per control mode in a tab window; the speed
// mode's tab is made but hidden. It holds no parameters and never talks to the drive.
#include "shell/controls/TCard.h"

#include <QDialog>

#include <array>

class QComboBox;
class QTabWidget;

namespace kovalin {

// A plain dialog showing one PNG in its picture control 1134.
class CModePictureDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDC_PICTURE = 1134;
    CModePictureDlg(UINT templateId, UINT png, QWidget* parent);
    UINT Png() const { return m_nPng; }

private:
    UINT m_nPng;
};

class CPositionControlSettingDlg : public CModePictureDlg
{
public:
    static constexpr UINT IDD = 6830;
    explicit CPositionControlSettingDlg(QWidget* parent) : CModePictureDlg(IDD, 6202, parent) {}
};
class CSpeedControlSettingDlg : public CModePictureDlg
{
public:
    static constexpr UINT IDD = 6831;
    explicit CSpeedControlSettingDlg(QWidget* parent) : CModePictureDlg(IDD, 6204, parent) {}
};
class CTorqueControlSettingDlg : public CModePictureDlg
{
public:
    static constexpr UINT IDD = 6832;
    explicit CTorqueControlSettingDlg(QWidget* parent) : CModePictureDlg(IDD, 6203, parent) {}
};

class CControlGlobalSettingDlg : public TCard
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6829;
    static constexpr int IDC_TAB_PLACEHOLDER = 6737;
    static constexpr int IDC_TABS = 17404;
    static constexpr int IDC_MODE = 6852;

    explicit CControlGlobalSettingDlg(QWidget* parent = nullptr);
    ~CControlGlobalSettingDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    QTabWidget* Tabs() const { return m_tabs; }

private:
    QTabWidget* m_tabs = nullptr;
    std::array<CModePictureDlg*, 3> m_pictures{};
};

} // namespace kovalin
