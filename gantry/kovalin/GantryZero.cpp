/*
 * Prepares the homing page for a gantry pair and downloads its homing parameters to both drives.
 * OnInitDialog picks the method table by drive family and initialises the CZeroHoming it is given;
 * OnWrite validates such an object and sends it over the master's link, then the slave's. The
 * edited values live in that object, so nothing is stored here.
 */
#include "gantry/kovalin/GantryZero.h"

#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

namespace kovalin {

std::vector<std::unique_ptr<ZeroModeItem>> BuildGantryModeTable()
{
    const QString home = QStringLiteral("以外部原点开关为原点"),
                  motorZ = QStringLiteral("直接以电机z信号为原点"),
                  limitZ = QStringLiteral("以外部限位开关处的z信号为原点"),
                  forward = QStringLiteral("正方向"), backward = QStringLiteral("负方向"),
                  reverse = QStringLiteral("反转"), straight = QStringLiteral("不反转"),
                  z = QStringLiteral("电机z信号\t");
    // Origin and direction together pick exactly one row: external home switch plus backward gives
    // -52. The last pair lists backward first, so direction does not follow from the mode being
    // odd or even.
    const struct
    {
        int mode;
        QString origin, direction, reversal, signal;
        UINT picture;
    } rows[] = {
        {-51, home, forward, reverse, QStringLiteral("原点开关正方向侧下降沿"), 6840},
        {-52, home, backward, reverse, QStringLiteral("原点开关负方向侧下降沿"), 6835},
        {-53, motorZ, forward, straight, z, 6837},
        {-54, motorZ, backward, straight, z, 6836},
        {-55, limitZ, backward, reverse, QStringLiteral("遇负向限位开关反转后，碰到的第一个电机z信号"), 6810},
        {-56, limitZ, forward, reverse, QStringLiteral("遇正向限位开关反转后，碰到的第一个电机z信号"), 6811},
    };
    std::vector<std::unique_ptr<ZeroModeItem>> table;
    for (const auto& r : rows)
        table.push_back(std::make_unique<ZeroModeItem>(
            ZeroModeItem{r.origin, r.direction, r.reversal, r.signal, r.mode, r.picture}));
    return table;
}

CGantryZero::CGantryZero(const CGantryAxes& axes) : m_axes(axes) {}

void CGantryZero::OnInitDialog(CZeroHoming& homing) const
{
    homing.m_bChineseTexts = true;
    homing.m_bSettingsOnly = true;
    homing.OnInitDialog(m_axes.HasP2268() ? BuildModeTable(LANG_CHINESE_SIMPLIFIED) : BuildGantryModeTable());
}

BOOL CGantryZero::OnWrite(CZeroHoming& homing) const
{
    if (!homing.ValidateHomingParams())
        return FALSE;
    QWidget* owner = m_axes.MasterEnv().owner;
    if (!homing.WriteHomingParams(m_axes.MasterEnv().link)) {
        platform::MessageBox(owner, QStringLiteral("主轴下载参数失败，请检查连接是否断开！"));
        return FALSE;
    }
    // Reached only after the master's write succeeded. If this one fails, the master already holds
    // the new parameters, so FALSE does not mean both drives are unchanged.
    if (!homing.WriteHomingParams(m_axes.SlaveLink())) {
        platform::MessageBox(owner, QStringLiteral("从轴下载参数失败，请检查连接是否断开！"));
        return FALSE;
    }
    platform::MessageBox(owner, QStringLiteral("回零参数下载成功！"));
    return TRUE;
}

} // namespace kovalin
