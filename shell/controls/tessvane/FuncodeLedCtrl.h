#pragma once
// Tessvane's function-code display: a parameter of the current slave's module, read and written
// through the EtherCAT link on the current slave. A step past a limit keeps the value and writes
// it again.
#include "shell/controls/FuncodeLed.h"

namespace tessvane {

class CInterfaceModbusRtu;
class CProjectModule;

class CFuncodeLedCtrl : public CFuncodeLedBase
{
    Q_OBJECT
public:
    explicit CFuncodeLedCtrl(QWidget* parent = nullptr);

    // Binds a code ("P1A00") of the current slave and reads its value; nothing happens without a
    // current module or without the code in it.
    void BindParameter(const QString& code);

    // Where codes and the drive are found (the settings' current module, link and slave unless set).
    void SetModule(CProjectModule* module) { m_pModule = module; }
    void SetLink(CInterfaceModbusRtu* link, BYTE slave)
    {
        m_pLink = link;
        m_nSlave = slave;
    }

protected:
    bool FindDefinition(const QString& code, Definition& out) const override;
    BOOL ReadRegister(UINT reg, UINT* value) override;
    BOOL WriteRegister(UINT reg, UINT value) override;

private:
    CInterfaceModbusRtu* Link(BYTE* slave) const;
    CProjectModule* m_pModule = nullptr;
    CInterfaceModbusRtu* m_pLink = nullptr;
    BYTE m_nSlave = 0;
};

} // namespace tessvane
