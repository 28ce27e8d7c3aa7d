#pragma once
// The scope's setting page: channels CH1 to CH4 (CH3 may carry the DI word, CH4 the DO word),
// channel templates, trigger A and B with their logic and pre-trigger position, sampling mode and
// interval, the drive's sampling base, and four side pages in a tab window.
#include "scope/kovalin/TriggerSetting.h"
#include "setup/kovalin/GroupTune.h"
#include "shell/controls/TCard.h"

class CxStatic;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kovalin {

class CVScope;
class CInterfaceModbusRtu;
class CDISettingChildDlg;
class CDOSettingChildDlg;
class COperateChildDlg;
class CWaveFileParamDetailsChildDlg;

constexpr UINT IDD_OSC_SETTING = 6247;
constexpr int IDC_OSC_CH1 = 1192;
constexpr int IDC_OSC_CH2 = 1203;
constexpr int IDC_OSC_CH3 = 1208;
constexpr int IDC_OSC_CH4 = 1219;
constexpr int IDC_OSC_TEMPLATES = 1090;
constexpr int IDC_TRIG_SOURCE_A = 1036;
constexpr int IDC_TRIG_COND_A = 1037;
constexpr int IDC_TRIG_LEVEL_A = 1038;
constexpr int IDC_TRIG_SOURCE_B = 1040;
constexpr int IDC_TRIG_COND_B = 1041;
constexpr int IDC_TRIG_LEVEL_B = 1042;
constexpr int IDC_TRIG_PRETRIGGER = 1044;
constexpr int IDC_TRIG_LOGIC = 1045;
constexpr int IDC_OSC_DI_BUTTON = 1215;
constexpr int IDC_OSC_DO_BUTTON = 1226;
constexpr int IDC_OSC_INTERVAL = 1235;
constexpr int IDC_OSC_UNIT = 1236;
constexpr int IDC_MODE_TRIGGER = 6938;
constexpr int IDC_MODE_CONTINUOUS = 6939;
constexpr int IDC_OSC_RANGE = 6940;
constexpr int IDC_OSC_HELP = 6965;
constexpr int IDC_OSC_TABS = 17404;
constexpr int IDC_OSC_TAB_PLACE = 6737;
constexpr int kSwatchIds[4] = {6942, 6943, 6944, 6945};
constexpr COLORREF kChannelColors[4] = {RGB(255, 0, 255), RGB(0, 147, 0), RGB(255, 0, 0), RGB(0, 0, 255)};
constexpr UINT kRegSampleFrequency = 0x3109;

class COSCSettingChildDialog : public TCard
{
    Q_OBJECT
public:
    COSCSettingChildDialog(CVScope* scope, int scopePoints, QWidget* parent = nullptr);
    ~COSCSettingChildDialog() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;

    // Explicit data exchange: TRUE reads the edits into the members (FALSE, with the range message,
    // for a pre-trigger outside 0..100); FALSE shows the members.
    BOOL UpdateData(BOOL save = TRUE);

    QString GetChannelName(int channel) const;
    const CChannelInfo* GetChannelInfo(int channel) const;
    void SelectChannelByAddress(QComboBox* combo, int address);
    void SelectChannels(int ch1, int ch2, int ch3, int ch4);
    const CChannelInfo* FindChannelByName(const QString& name) const;
    void RefreshTriggerSources();
    void EnableSettings(BOOL enable);
    // Fills the record; FALSE when the page's values do not validate (the record is then unusable).
    BOOL GetTriggerSetting(TriggerSetting& setting);
    void ReadTriggerFromDrive();
    void UpdateSampleBase();
    void CollectWaveFileParams(CTemplateList<QString, TuneResultItem*>& list);

    // Handlers.
    void OnChannel12Changed();
    void OnChannel3Changed();
    void OnChannel4Changed();
    void OnTriggerLogicChanged();
    void OnTriggerSourceAChanged();
    void OnTriggerSourceBChanged();
    void OnSampleModeChanged();
    void OnDIButton();
    void OnDOButton();
    void ApplyChannelTemplate();
    void EnableTriggerControls(BOOL enable);

    // Register reads go here; the drive link of the settings object unless a test gives another.
    CInterfaceModbusRtu* m_pLink = nullptr;

    UINT m_nInterval = 10;
    UINT m_nPreTrigger = 30;
    double m_dTrigLevelA = 0.0;
    double m_dTrigLevelB = 0.0;
    double m_dSampleBase = 0.125;
    CVScope* m_pScope;
    int m_nScopePoints;
    int m_nTrigSourceA = 0;
    int m_nTrigSourceB = 0;
    CChannelList m_Channels;
    QList<CChannelInfo*> m_arrChannelOrder;

    CxStatic* m_swatch[4] = {};
    QComboBox* m_cmbChannel[4] = {};
    QListWidget* m_lstTemplates = nullptr;
    QComboBox* m_cmbSourceA = nullptr;
    QComboBox* m_cmbCondA = nullptr;
    QLineEdit* m_edtLevelA = nullptr;
    QComboBox* m_cmbSourceB = nullptr;
    QComboBox* m_cmbCondB = nullptr;
    QLineEdit* m_edtLevelB = nullptr;
    QComboBox* m_cmbLogic = nullptr;
    QLineEdit* m_edtPreTrigger = nullptr;
    QLineEdit* m_edtInterval = nullptr;
    QLabel* m_lblUnit = nullptr;
    QLabel* m_lblRange = nullptr;
    QRadioButton* m_rdoTrigger = nullptr;
    QRadioButton* m_rdoContinuous = nullptr;
    QPushButton* m_btnDI = nullptr;
    QPushButton* m_btnDO = nullptr;
    QWidget* m_placeholder = nullptr;
    QTabWidget* m_wndTab = nullptr;
    CDISettingChildDlg* m_pDIPage = nullptr;
    CDOSettingChildDlg* m_pDOPage = nullptr;
    COperateChildDlg* m_pOperatePage = nullptr;
    CWaveFileParamDetailsChildDlg* m_pWaveParamPage = nullptr;

private:
    void CreateSidePages();
    void FillChannelCombos();
    void OnSourceChanged(bool a);
    void ReadSourceAndCondition(UINT value, QComboBox* source, QComboBox* condition);
    bool ReadLevel(UINT reg, QComboBox* source, double& level);
    const CChannelInfo* ChannelOfCombo(const QComboBox* combo) const;
};

} // namespace kovalin
