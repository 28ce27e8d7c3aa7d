#pragma once
// The point-to-point run fields and functions that the position jog and the gantry jogs share:
// unit conversion, the run distance, the download of the run registers, the drawn profile and
// the JOG button commands.
#include "platform/WinTypes.h"

#include <QString>

#include <cstdint>

namespace kovalin {

class CInterfaceModbusRtu;
class CSingleWaveChart;

class CPositionRun
{
public:
    static constexpr int kForwardButton = 6716;
    static constexpr int kReverseButton = 6715;

    // Linear: value × scale × first × second factor; rotary: value ÷ scale. "%.4f".
    QString EncoderToUserText(double encoder) const;
    // Linear: value ÷ (first × second factor × scale); rotary: value × scale; truncated (a whole
    // count a few rounding steps short kept whole), "%d"; a value beyond 32 bits is printed whole.
    QString UserToEncoderText(double user) const;
    // From the user-unit text when user units are selected, else the encoder text (0 for text that
    // is not a number); a value beyond 32 bits is kept, for the range checks to refuse.
    std::int64_t GetRunDistance() const;
    // 0x3014 distance (32-bit), 0x301E speed, 0x301F ramp, 0x3018 wait (reciprocating) or 0; 10
    // attempts each, stopping at the first failure.
    BOOL DownloadRunParams(CInterfaceModbusRtu* link, BOOL lowWordFirst) const;
    // The absolute distance in user units, the speed, the ramp and the wait to the chart; 0 without
    // drawing when the run speed is 0.
    BOOL DrawRunProfile(CSingleWaveChart* chart) const;
    // JOG press (0x0201) and release of the two buttons; returns the new direction (0 none, 1
    // forward, 2 reverse), or -1 for another control.
    int OnJogCommand(CInterfaceModbusRtu* link, int id, WORD notification) const;

    BOOL m_bLinearMotor = FALSE;
    double m_dScale = 1048576.0;
    int m_nFactor1 = 1048576;
    int m_nFactor2 = 10000;
    std::int64_t m_nRunSpeed = 400;
    std::int64_t m_nRunAcc = 100;
    std::int64_t m_nWait = 500;
    bool m_bUserUnits = true;  // radio 6789
    QString m_strUserDistance; // edit 6714
    QString m_strEncDistance;  // edit 6724
    int m_nMode = 1;           // combo 6357: 0 once, 1 back and forth
};

} // namespace kovalin
