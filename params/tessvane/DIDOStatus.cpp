#include "params/tessvane/DIDOStatus.h"

#include "params/tessvane/GlobalVariable.h"

#include <cstring>

namespace tessvane {

const std::vector<DIDOTerminal>& DIDOTerminals()
{
    static const std::vector<DIDOTerminal> terminals = {
        {"DI1", false, 0, 6669, 6680, 6273, 0x0300, "[5]", "[1]"},
        {"DI2", false, 1, 6670, 6681, 6274, 0x0302, "[7]", "[2]"},
        {"DI3", false, 2, 6671, 6682, 6275, 0x0304, "[8]", "[3]"},
        {"DI4", false, 3, 6672, 6683, 6276, 0x0306, "[9]", "[5]"},
        {"DI5", false, 4, 6673, 6684, 6277, 0x0308, "[10]", "[6]"},
        {"DI6", false, 5, 6674, 6685, 6278, 0x030A, "[11]", "[7]"},
        {"DI7", false, 6, 6675, 6686, 6279, 0x030C, "", "[8]"},
        {"HDI1", false, 7, 6676, 1117, 6280, 0x030E, "[12]", "[9]"},
        {"HDI2", false, 8, 6690, 1121, 6281, 0x0310, "[13]", "[10]"},
        {"DO1", true, 0, 6677, 1118, 6270, 0x0314, "[+1] [-2]", "[+12] [-11]"},
        {"DO2", true, 1, 6678, 1119, 6271, 0x0316, "[+14] [-15]", "[+14] [-13]"},
        {"DO3", true, 2, 6679, 1120, 6272, 0x0318, "[+3] [-4]", "[+16] [-15]"},
        {"DO4", true, 3, 6692, 1122, 6282, 0x031A, "", "[+18] [-17]"},
        {"DO5", true, 4, 6693, 1123, 6283, 0x031C, "", "[+20] [-19]"},
    };
    return terminals;
}

std::vector<DIDOTerminal> PageTerminals(bool etherCAT)
{
    std::vector<DIDOTerminal> out;
    for (const DIDOTerminal& t : DIDOTerminals())
        if (!(etherCAT && t.output && t.bit > 2))
            out.push_back(t);
    return out;
}

bool IsShown(const DIDOTerminal& terminal, bool etherCAT)
{
    return !etherCAT || *terminal.etherCATPins != '\0';
}

WORD ReleaseInputWord(bool etherCAT)
{
    return etherCAT ? 0x01BF : 0x01FF;
}

CDIDONameReader::CDIDONameReader(const CGlobalVariable* inputs, const CGlobalVariable* outputs, bool etherCAT)
    : m_inputs(inputs), m_outputs(outputs), m_terminals(PageTerminals(etherCAT)), m_values(m_terminals.size())
{
}

void CDIDONameReader::ReadNames(kovalin::CInterfaceModbusRtu& link, const std::function<bool()>& stop)
{
    for (size_t i = 0; i < m_terminals.size(); ++i) {
        if (stop && stop())
            return;
        UINT value = 0;
        if (!link.ReadReg16(m_terminals[i].nameRegister, &value, 10))
            continue;
        const std::lock_guard lock(m_lock);
        m_values[i] = value;
    }
}

QStringList CDIDONameReader::Names() const
{
    const std::lock_guard lock(m_lock);
    QStringList names;
    for (size_t i = 0; i < m_terminals.size(); ++i) {
        const CGlobalVariable* def = m_terminals[i].output ? m_outputs : m_inputs;
        names << (def && m_values[i] ? def->GetValueText(*m_values[i]) : QString());
    }
    return names;
}

void MonitorDIDO(kovalin::CInterfaceModbusRtu& link, CDIDONameReader& names,
                 const std::function<void(WPARAM, LPARAM)>& post, const std::function<bool()>& stop)
{
    UINT word = 0;
    if (link.ReadReg16(kDIStateRegister, &word, 10))
        post(0, static_cast<LPARAM>(word));
    if (stop && stop())
        return;
    if (link.ReadReg16(kDOStateRegister, &word, 10))
        post(1, static_cast<LPARAM>(word));
    names.ReadNames(link, stop);
}

} // namespace tessvane
