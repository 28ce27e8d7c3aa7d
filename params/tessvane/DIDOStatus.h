#pragma once
// What the DI/DO monitor pages show of a slave: the terminals with their controls, pins and
// function registers, the state words, and the function names read from the drive. The EtherCAT
// page (drive series 1 to 3) keeps DI7 hidden and has no DO4 and DO5.
#include "link/kovalin/InterfaceModbusRtu.h"
#include "platform/WindowMessage.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tessvane {

class CGlobalVariable;

constexpr UINT kDIStateRegister = 0x0912;
constexpr UINT kDOStateRegister = 0x0914;

struct DIDOTerminal
{
    const char* name; // "DI1", "HDI1", "DO1"
    bool output;
    int bit;       // in the state word and in the force word
    int indicator; // control ids
    int nameBox;
    int forceBox;
    UINT nameRegister;        // the function assigned to the terminal
    const char* etherCATPins; // "" where the EtherCAT page has no such row
    const char* otherPins;
};

// The fourteen terminals in table order: nine inputs, then five outputs.
const std::vector<DIDOTerminal>& DIDOTerminals();
// The terminals a page handles (reads the function of, forces): DO4 and DO5 are missing on
// the EtherCAT page; its DI7 is handled but never shown.
std::vector<DIDOTerminal> PageTerminals(bool etherCAT);
bool IsShown(const DIDOTerminal& terminal, bool etherCAT);
// The word that forces every input of the page low (DI7's bit clear on the EtherCAT page).
WORD ReleaseInputWord(bool etherCAT);

// The function names of a page's terminals, read by the monitor's worker and taken by the page;
// every access is under the reader's lock.
class CDIDONameReader
{
public:
    // `inputs`/`outputs`: the definitions whose choices name the input and output functions
    // ("P0314", "P0320"); null gives empty names for that group.
    CDIDONameReader(const CGlobalVariable* inputs, const CGlobalVariable* outputs, bool etherCAT);
    // Reads every function register of the page in table order; a failed read keeps the value read
    // before. `stop` is asked between the reads.
    void ReadNames(kovalin::CInterfaceModbusRtu& link, const std::function<bool()>& stop = {});
    // One text per terminal of PageTerminals.
    QStringList Names() const;

private:
    const CGlobalVariable* m_inputs;
    const CGlobalVariable* m_outputs;
    std::vector<DIDOTerminal> m_terminals;
    mutable std::mutex m_lock;
    std::vector<std::optional<UINT>> m_values;
};

// One cycle of the monitor: the DI state word, posted as (0, word) when read, the DO state word as
// (1, word), then the names.
void MonitorDIDO(kovalin::CInterfaceModbusRtu& link, CDIDONameReader& names,
                 const std::function<void(WPARAM, LPARAM)>& post, const std::function<bool()>& stop = {});

} // namespace tessvane
