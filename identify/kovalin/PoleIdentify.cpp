/*
 * Carries one pole identification from its checks to its end, for both dialog variants. Open fills
 * the public fields from the drive; Start runs Precheck, writes the settings and the start command
 * to 0x200B and launches the worker. WorkerCycle then posts positions and at last an end code,
 * which the window passes back to OnPosition and OnResult. Those two update the fields, and the
 * window copies them to its controls.
 */
#include "identify/kovalin/PoleIdentify.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <cmath>

namespace kovalin {

// A failed read counts as bit 15 clear or as no identification needed. A rotary plain motor with
// bit 15 set gets 6055, a linear one 6151. With the bit clear, a motor that needs identification
// gets 6151 of whatever kind; otherwise a plain motor gets 6055 and a direct drive 6899.
int ChoosePoleIdentifyDialog(CInterfaceModbusRtu* link, bool frameFlag, bool linearMotor, bool ddrMotor)
{
    UINT state = 0, motor = 0;
    const bool stateRead = link->ReadReg16(0x2028, &state, 10) != FALSE;
    const bool motorRead = link->ReadReg16(0x0100, &motor, 10) != FALSE;
    const bool plainMotor = !linearMotor && !ddrMotor;
    if (frameFlag || (stateRead && (state & 0x8000) != 0))
        return plainMotor ? 6055 : 6151;
    if (motorRead && CSysParam::NeedsPoleIdentify(&motor))
        return 6151;
    return plainMotor ? 6055 : 6899;
}

// Members are initialised in the order of their declaration, and m_saveMotorParams is declared
// before m_env, so it is copied before env is moved from. Swapping the declarations would leave it
// to copy from a moved-from object.
CPoleIdentify::CPoleIdentify(Variant variant, MotionEnv env)
    : m_saveMotorParams(env.saveMotorParams), m_variant(variant), m_env(std::move(env)), m_worker(m_env.sleep)
{
}

CPoleIdentify::~CPoleIdentify()
{
    m_worker.Stop();
}

// The General variant ignores the literal and loads the id, which is why several different
// literals share the id 6277.
QString CPoleIdentify::Text(const char* absolute, UINT id) const
{
    return m_variant == Variant::Absolute ? QString::fromUtf8(absolute) : LoadResString(id);
}

void CPoleIdentify::Show(const QString& text) const
{
    platform::MessageBox(m_env.owner, text);
}

void CPoleIdentify::Open()
{
    CInterfaceModbusRtu* link = m_env.link;
    UINT offset = 0, angle = 0;
    if (link->ReadReg32(0x0107, &offset, m_env.lowWordFirst, 10))
        m_dOffset = static_cast<double>(offset);
    if (link->ReadReg16(0x0109, &angle, 10)) {
        m_lastAngle = angle;
        // The register counts tenths of a degree: 1235 is shown as 123.5. The raw value stays in
        // m_lastAngle for the worker.
        m_dAngle = angle / 10.0;
    }
    UINT phase = 1;
    // The switch goes off only when the read succeeds with a value other than 1; a failed read
    // leaves it on.
    m_bPhaseIdentify = !(link->ReadReg16(0x1E03, &phase, 10) && phase != 1);
    if (m_variant == Variant::Absolute) {
        m_methods.clear();
        m_nMethod = -1;
        double current = -1;
        const bool read = ReadParamByCode(m_env.codes, QStringLiteral("P1E00"), link, &current, 10) != FALSE;
        CDBPARAMETER record;
        if (LookupParam(m_env, QStringLiteral("P1E00"), record)) {
            for (const CSelectVal& choice : record.m_arrSelects) {
                if (choice.m_nValue != 0 && choice.m_nValue != 1)
                    continue;
                // Taken before the append, so the current size is the index the entry is about to
                // get.
                if (read && choice.m_nValue == static_cast<int>(current))
                    m_nMethod = static_cast<int>(m_methods.size());
                m_methods.append(MethodChoice{choice.m_strText, choice.m_nValue});
            }
        }
    }
    RefreshPhaseStatus();
}

void CPoleIdentify::RefreshPhaseStatus()
{
    WriteAccessCode(m_env);
    UINT status = 0;
    // A failed read keeps the status text shown before.
    if (!m_env.link->ReadReg16(0x0116, &status, 10))
        return;
    m_strPhaseStatus = status == 1 ? Text("相序状态：已调整", 35101) : Text("相序状态：未调整", 35102);
}

// The first failing check shows its text and ends the chain. An unset connected callback skips the
// link test, and 0x200B has to read 0, since Start sets that register to 1.
BOOL CPoleIdentify::Precheck()
{
    if (!WriteAccessCode(m_env)) {
        Show(Text("解密失败", 6277));
        return FALSE;
    }
    if (m_env.connected && !m_env.connected()) {
        Show(Text("设备离线", 6277));
        return FALSE;
    }
    if (CurrentLoopTuning(m_env)) {
        Show(Text("电流环调谐中，无法启动磁极辨识", 35203));
        return FALSE;
    }
    UINT running = 0;
    if (!m_env.link->ReadReg16(0x200B, &running, 10)) {
        Show(Text("获取驱动器状态失败！", 6277));
        return FALSE;
    }
    if (running != 0) {
        Show(Text("请确认设备是否正在运行或者故障！", 35206));
        return FALSE;
    }
    return TRUE;
}

BOOL CPoleIdentify::Start()
{
    if (!Precheck())
        return FALSE;
    m_worker.Stop();
    CInterfaceModbusRtu* link = m_env.link;
    if (!link->WriteReg16(0x1E03, m_bPhaseIdentify ? 1 : 0, 10)) {
        Show(Text("通信失败", 6277));
        return FALSE;
    }
    // Without a selected method P1E00 is left as it is; the General variant does not write it at
    // all.
    if (m_variant == Variant::Absolute && m_nMethod >= 0 && m_nMethod < m_methods.size() &&
        !WriteParamByCode(m_env.codes, QStringLiteral("P1E00"), link, m_methods[m_nMethod].value)) {
        Show(QStringLiteral("写入磁极辨识参数失败"));
        return FALSE;
    }
    if (!link->WriteReg16(0x200B, 1, 10)) {
        Show(Text("写入磁极辨识参数失败", 6277));
        return FALSE;
    }
    m_worker.Start([this] { return WorkerCycle(); });
    m_bStartEnabled = false;
    m_bAnimating = true;
    return TRUE;
}

int CPoleIdentify::WorkerCycle()
{
    const auto post = [this](int code) { return PostIdentifyEnd(m_worker, m_env, code); };
    CInterfaceModbusRtu* link = m_env.link;
    // Read first but judged last: a fault or emergency stop in the same pass takes precedence over
    // done, and the final position is posted before the end code 0.
    UINT running = 1;
    if (!link->ReadReg16(0x200B, &running, 10))
        return post(3);
    UINT state = 0;
    if (!link->ReadReg16(0x2028, &state, 10))
        return post(3);
    // Both bits 12 and 13 have to be set: 0x3000 ends the run with code 1, 0x1000 does not.
    if (((state >> 12) & 3) == 3)
        return post(1);
    UINT estop = 2;
    if (link->ReadReg16(0x2002, &estop, 10) && estop != 0)
        return post(2);
    UINT offset = 0;
    const bool offsetRead = link->ReadReg32(0x0107, &offset, m_env.lowWordFirst, 10) != FALSE;
    // When the angle can't be read, the last known one goes out with the new offset.
    UINT angle = m_lastAngle;
    if (link->ReadReg16(0x0109, &angle, 10))
        m_lastAngle = angle;
    if (offsetRead && !m_worker.Quitting() && m_env.post)
        m_env.post(WM_POLE_POSITION, offset, static_cast<LPARAM>(angle));
    if (running == 0)
        return post(0);
    return kIdentifyCycleMs;
}

void CPoleIdentify::OnPosition(WPARAM rawOffset, LPARAM rawAngle)
{
    m_dOffset = static_cast<double>(static_cast<uint32_t>(rawOffset));
    m_dAngle = static_cast<double>(rawAngle) / 10.0;
}

// Leaves the worker running: its cycle reads the non-zero 0x2002 and posts code 2. Until OnResult
// handles that, m_bAnimating stays true.
void CPoleIdentify::Stop()
{
    m_env.link->WriteReg16(0x2002, 1, 10);
    m_bStartEnabled = true;
}

void CPoleIdentify::OnResult(int code)
{
    m_worker.Stop();
    m_bStartEnabled = true;
    m_bAnimating = false;
    if (code == 0) {
        // A motor that is not a rotary direct drive has its parameters saved, but only after
        // 0x2006 is accepted. A rotary direct drive asks the user first and writes 0x2004 on yes.
        if (!m_env.ddrMotor) {
            if (!m_env.link->WriteReg16(0x2006, 1, 10))
                Show(QStringLiteral("操作失败，可能原因：需停机状态设定；设备通信失败。"));
            else if (m_saveMotorParams)
                m_saveMotorParams();
        } else if (platform::MessageBox(m_env.owner, LoadResString(35321), QString(),
                                        MB_YESNO | MB_ICONQUESTION) == IDYES) {
            m_env.link->WriteReg16(0x2004, 1, 10);
        }
    } else if (code == 1) {
        Show(Text("设备故障，磁极辨识失败", 6283));
    } else if (code == 2) {
        Show(Text("设备急停，磁极辨识中止", 32788));
    } else {
        Show(Text("磁极辨识失败:通信故障或者编码器故障", 6277));
    }
    RefreshPhaseStatus();
}

void CPoleIdentify::Destroy()
{
    m_worker.Stop();
}

} // namespace kovalin
