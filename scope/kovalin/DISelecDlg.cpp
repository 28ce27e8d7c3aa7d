/*
 * Rebuilds the bit mask, names and colours of a file's digital channels from the drive's I/O
 * definitions. Both LoadChannels run the same walk, with their own definitions and colour table.
 * The walk overwrites m_dwBits with bits numbered by definition position, so a second call would
 * test that result instead of the file's word.
 */
#include "scope/kovalin/DISelecDlg.h"

#include "params/kovalin/SysParam.h"

namespace kovalin {

const COLORREF kDIPageColors[16] = {
    RGB(139, 139, 0),  RGB(0, 128, 255), RGB(255, 128, 128), RGB(255, 0, 128),
    RGB(0, 64, 240),   RGB(165, 42, 0),  RGB(150, 45, 255),  RGB(255, 128, 0),
    RGB(64, 128, 128), RGB(255, 0, 255), RGB(128, 255, 255), RGB(255, 0, 0),
    RGB(0, 147, 0),    RGB(255, 255, 0), RGB(50, 205, 50),   RGB(0, 255, 128)};
const COLORREF kDOPageColors[16] = {
    RGB(255, 128, 128), RGB(0, 128, 255),   RGB(255, 0, 128), RGB(0, 147, 0),
    RGB(255, 0, 0),     RGB(128, 255, 255), RGB(255, 0, 255), RGB(64, 128, 128),
    RGB(255, 128, 0),   RGB(150, 45, 255),  RGB(165, 42, 0),  RGB(0, 64, 240),
    RGB(255, 0, 128),   RGB(255, 128, 128), RGB(0, 128, 255), RGB(0, 255, 128)};
const COLORREF kDIRebuildColors[16] = {
    RGB(0, 255, 128),  RGB(0, 128, 255), RGB(255, 128, 128), RGB(255, 0, 128),
    RGB(0, 64, 240),   RGB(165, 42, 0),  RGB(150, 45, 255),  RGB(255, 128, 0),
    RGB(64, 128, 128), RGB(255, 0, 255), RGB(128, 255, 255), RGB(255, 0, 0),
    RGB(0, 147, 0),    RGB(255, 255, 0), RGB(50, 205, 50),   RGB(139, 139, 0)};

// If the definition at position 0 has ForceIndex 3 and `bits` is 0x0008, the result is 0x0001 with
// colors[0]. `colors` must hold an entry for each position up to 15.
void LoadBitChannels(const IOConfigArray& defs, const COLORREF* colors, DWORD& bits, QList<QString>& names,
                     QList<COLORREF>& colorsOut)
{
    CSysParam& sys = GetSysParam();
    // Tested on the word as the file gave it: rewriting bits in place would feed later tests.
    const DWORD given = bits & 0xFFFF;
    DWORD result = 0;
    names.clear();
    colorsOut.clear();
    for (int i = 0; i < static_cast<int>(defs.size()) && i < 16; ++i) {
        const IOConfigParam& def = defs[static_cast<std::size_t>(i)];
        // The range tests come first because shifting by a negative or too large index is
        // undefined.
        if (def.m_nForceIndex < 0 || def.m_nForceIndex > 15 || !(given & (1u << def.m_nForceIndex)))
            continue;
        QString text;
        CDBPARAMETER rec;
        // A failed lookup skips the drive read. The empty text is still appended, which keeps both
        // lists in step with the result bits.
        if (sys.GetParam(def.m_strFuncName, rec) && ReadParamToRecord(&sys, &rec, &sys.m_ModbusOper, 10))
            text = rec.m_strValue;
        // Positions rise, so the lists run from the lowest set bit up, the order
        // CDIDOChannel::SetSelection takes.
        result |= 1u << i;
        names.append(text);
        colorsOut.append(colors[i]);
    }
    bits = result;
}

void CDISelecDlg::LoadChannels()
{
    LoadBitChannels(GetSysParam().m_arrDIs, kDIRebuildColors, m_dwBits, m_arrNames, m_arrColors);
}

void CDOSelecDlg::LoadChannels()
{
    LoadBitChannels(GetSysParam().m_arrDOs, kDOPageColors, m_dwBits, m_arrNames, m_arrColors);
}

} // namespace kovalin
