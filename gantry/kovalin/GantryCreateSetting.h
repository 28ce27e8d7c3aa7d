#pragma once
// The gantry's configuration step without its window: the alignment mode and the largest sync
// deviation both drives share, and which digital input of each drive carries gantry sync enable
// (function 39) and gantry deviation clear (40). EtherCAT models have no DI assignment here.
#include "gantry/kovalin/GantryWizard.h"

#include <cstdint>

namespace kovalin {

class CGantryCreateSetting
{
public:
    enum Ctrl
    {
        IDC_ALIGNMENT = 6353,
        IDC_SYNC_MASTER = 6355,
        IDC_CLEAR_MASTER = 6356,
        IDC_SYNC_SLAVE = 6357,
        IDC_CLEAR_SLAVE = 6358,
        IDC_DEVIATION = 6899,
        IDC_WRITE = 6559,
        IDC_READ = 6663,
    };
    static constexpr int kSyncEnable = 39;
    static constexpr int kDeviationClear = 40;

    explicit CGantryCreateSetting(CGantryWizard& wizard);

    // V1 P2226, older P2248.
    QString AlignmentCode() const;
    bool DiHidden() const { return m_wizard.Program().etherCat; }
    // The lists from the parameter map; each DI combo selects the input that already carries its
    // function, else none (so that a Write before a Read changes no input).
    void OnInitDialog();
    // Failed reads leave their control and say nothing.
    void OnRead();
    // Stops at the first failure, with its message; the deviation is taken from the edit first.
    BOOL OnWrite();

    ZeroCombo m_alignment;
    ZeroCombo m_syncMaster, m_clearMaster, m_syncSlave, m_clearSlave; // item data: the DI's position
    std::int32_t m_nDeviation = 0;

private:
    // "Pin:function text" of each input the map knows.
    void FillFromMap(ZeroCombo& combo, int function) const;
    void ReadDIAssignment(int function, ZeroCombo& combo, bool master) const;
    bool WriteDI(const ZeroCombo& combo, int function, bool master) const;
    void Fail(const QString& text) const;

    CGantryWizard& m_wizard;
};

} // namespace kovalin
