#pragma once
// The channel operations page: value per division of each analog channel and shifting its range.
#include "platform/WinTypes.h"
#include "shell/controls/TCard.h"

#include <QStringList>

class QComboBox;
class QToolButton;

namespace kovalin {

class CVScope;

constexpr UINT IDD_OPERATE = 6905;
constexpr int IDI_RANGE_DOWN = 417;
constexpr int IDI_RANGE_UP = 418;
// Per channel CH1..CH4: scale combo, icon-417 button, icon-418 button.
constexpr int kScaleComboIds[4] = {1189, 1200, 1212, 1221};
constexpr int kRangeDownIds[4] = {1190, 1201, 1213, 1222};
constexpr int kRangeUpIds[4] = {1191, 1202, 1214, 1223};

// "0.010", "0.020", "0.050", ... "200000000.000": the 32 values of one division.
QStringList OperateScaleTexts();

class COperateChildDlg : public TCard
{
    Q_OBJECT
public:
    explicit COperateChildDlg(CVScope* scope, QWidget* parent = nullptr);
    BOOL OnInitDialog() override;

    void InitScaleCombos();
    void FillScaleCombos();
    void ShowChannelScales();
    void EnableChannelScales(BOOL enable);
    void OnScaleSelected(int channel);
    void OnRangeUp(int channel);
    void OnRangeDown(int channel);

    CVScope* m_pScope;
    QComboBox* m_cmbScale[4] = {};
    QToolButton* m_btnDown[4] = {};
    QToolButton* m_btnUp[4] = {};

private:
    void Shift(int channel, bool up);
};

} // namespace kovalin
