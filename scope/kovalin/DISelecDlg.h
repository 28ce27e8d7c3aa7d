#pragma once
// Names and colours of the bit channels of a loaded waveform file, rebuilt from the drive model's
// I/O definitions: CDISelecDlg for the digital inputs, CDOSelecDlg for the outputs. Headless.
#include "params/kovalin/IOConfigParam.h"
#include "platform/WinTypes.h"

#include <QList>
#include <QString>

namespace kovalin {

// Colours by entry position, shared with the DI and DO selection pages.
extern const COLORREF kDIPageColors[16];
extern const COLORREF kDOPageColors[16];
// The rebuild's DI table: the page's with entries 0 and 15 exchanged.
extern const COLORREF kDIRebuildColors[16];

// The walk both classes share: for each definition at position i (0..15) whose ForceIndex bit is
// set in an unchanged copy of `bits`, bit i of the result is set and the function text read from
// the drive (empty when the read fails) and the colour of position i are appended. Positions and
// ForceIndex values beyond 15 have no bit and are skipped.
void LoadBitChannels(const IOConfigArray& defs, const COLORREF* colors, DWORD& bits, QList<QString>& names,
                     QList<COLORREF>& colorsOut);

class CDISelecDlg
{
public:
    explicit CDISelecDlg(DWORD bits) : m_dwBits(bits) {}
    void LoadChannels();

    QList<QString> m_arrNames;
    QList<COLORREF> m_arrColors;
    DWORD m_dwBits = 0;
};

class CDOSelecDlg
{
public:
    explicit CDOSelecDlg(DWORD bits) : m_dwBits(bits) {}
    void LoadChannels();

    QList<QString> m_arrNames;
    QList<COLORREF> m_arrColors;
    DWORD m_dwBits = 0;
};

} // namespace kovalin
