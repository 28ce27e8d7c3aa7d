/*
 * Looks up the dialog's texts by number in Chinese or English, finds the program folder and makes
 * sure message boxes have a handler. One table holds both languages; LoadOldString answers two ids
 * itself and passes the rest to LoadString. The lookups keep no state, so they do not depend on
 * InitInstance having run.
 */
#include "PlotmereApp.h"

#include "platform/UserPrompt.h"
#include "platform/WidgetPrompt.h"

#include <QCoreApplication>
#include <QLocale>

namespace plotmere {

namespace {

struct StringEntry
{
    unsigned id;
    const char* zh;
    const char* en;
};

// Ids may have gaps (10009 is absent) because the lookup compares them one by one. Entries 10020
// and 10021 are format strings, so both languages must keep the two %d.
const StringEntry kStrings[] = {
    {10000, "快速FRF", "Fast FRF"},
    {10001, "精调FRF", "Fine FRF"},
    {10002, "停止", "Stop"},
    {10003, "电流幅值参数超限[0, 150].", "Current amplitude parameter exceeds the limit [0, 150]."},
    {10004, "运动速度参数超限[-100, 100].", "Movement velocity parameter exceeds the limit [-100, 100]."},
    {10005, "系统内部错误，请重新进行分析!", "System internal error, please re-analyze!"},
    {10006, "采样点无效!", "Invalid sample point!"},
    {10007, "打开文件失败!", "Failed to open file!"},
    {10008, "目录下存在同名文件，是否覆盖？",
     "If there is a file with the same name in the directory, is it overwritten?"},
    {10010, "振动抑制频率参数超限[50, 5000].",
     "Vibration Suppression Frequency Parameter Exceeds Limit [50, 5000]."},
    {10011, "最多支持5个对比波形", "Up to 5 contrast waveforms"},
    {10012, "参数更新成功", "Parameter updated successfully"},
    {10013, "参数更新失败", "Parameter update failed"},
    {10014, "采样数据存在无效数据，请重新进行分析!",
     "There is invalid data in the sampled data, please re-analyze!"},
    {10015, "电流幅值或运动速度设置不合理导致数据无效，请调整参数大小后重新进行分析!",
     "The data is invalid due to unreasonable current amplitude or movement speed setting, please adjust the "
     "parameter size and re-analyze!"},
    {10016, "设备通信异常", "The device communication is abnormal！"},
    {10017, "设备未准备好！", "Servo not ready!"},
    {10018, "设备使能冲突！", "Device enablement conflict!"},
    {10019, "设备故障！", "Servo Error！"},
    {10020, "推荐范围：±[%d, %d]。", "recommend：±[%d, %d]。"},
    {10021, "推荐范围：±[%d, %d]。", "recommend：±[%d, %d]。"},
};

} // namespace

CPlotmereApp& theApp()
{
    static CPlotmereApp app;
    return app;
}

// Setting an empty handler hands back the current one, which is how its presence is tested. A
// handler found is put straight back, so repeated calls keep it.
BOOL CPlotmereApp::InitInstance()
{
    // This library carries its own copy of the prompt service: without a handler every message
    // would be answered silently.
    if (platform::PromptHandler previous = platform::SetPromptHandler({}))
        platform::SetPromptHandler(std::move(previous));
    else
        platform::InstallWidgetPromptHandler();
    return TRUE;
}

// Asked anew at each lookup, so a changed default locale affects the next text.
bool CPlotmereApp::IsChinese()
{
    return QLocale().language() == QLocale::Chinese;
}

QString CPlotmereApp::LoadString(unsigned id)
{
    for (const StringEntry& e : kStrings)
        if (e.id == id)
            return QString::fromUtf8(IsChinese() ? e.zh : e.en);
    return {};
}

QString CPlotmereApp::LoadOldString(unsigned id)
{
    // Tested before LoadString, whose table holds the same id without a unit.
    if (id == 10020)
        return QString::fromUtf8(IsChinese() ? "推荐范围：±[%d, %d]mm/s。" : "recommend：±[%d, %d]mm/s。");
    if (id == 10021)
        return QString::fromUtf8(IsChinese() ? "推荐范围：±[%d, %d]rpm。" : "recommend：±[%d, %d]rpm。");
    return LoadString(id);
}

QString CPlotmereApp::GetModulePath()
{
    QString dir = QCoreApplication::applicationDirPath();
    // A root folder already ends in a slash; the test keeps "/" from becoming "//".
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace plotmere
