#pragma once
// Kovalin's function-code display: a parameter of the settings object's map over the serial link;
// a factory parameter gets the access code before its reads and writes, and the loop tuning
// dialogs hear of every value written.
#include "shell/controls/FuncodeLed.h"

namespace kovalin {

class CInterfaceModbusRtu;

// The loop tuning dialogs' callback: the display wrote the raw value for code (UI thread).
class INotifyValueChange
{
public:
    virtual ~INotifyValueChange() = default;
    virtual BOOL OnValueChange(const QString& code, int value) = 0;
};

class CFuncodeLedCtrl : public CFuncodeLedBase
{
    Q_OBJECT
public:
    static constexpr UINT kRegAccess = 0x0500;

    explicit CFuncodeLedCtrl(QWidget* parent = nullptr);

    // Binds the display to a parameter of the settings object's map and reads its value.
    void BindFuncodeLed(const QString& code, BOOL bFactoryAccess);
    // The link the display talks through (the settings object's unless set).
    void SetLink(CInterfaceModbusRtu* link) { m_pLink = link; }

    INotifyValueChange* m_pNotify = nullptr;
    BOOL m_bFactoryAccess = FALSE;

protected:
    bool FindDefinition(const QString& code, Definition& out) const override;
    BOOL ReadRegister(UINT reg, UINT* value) override;
    BOOL WriteRegister(UINT reg, UINT value) override;
    void BeforeBindRead() override;
    bool MayWrite() override;
    void OnWritten(int value) override;

private:
    CInterfaceModbusRtu& Link() const;
    void WriteAccessCode();
    CInterfaceModbusRtu* m_pLink = nullptr;
};

} // namespace kovalin
