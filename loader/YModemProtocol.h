#pragma once
// The YModem sender the drive's boot loader expects: CRC-16/MODBUS over the data area sent high
// byte first, 128/1024-byte blocks padded with 0x1A, a header "name\0size", and an ACK awaited for
// both EOTs.
#include "loader/CallbackEvent.h"
#include "loader/ModbusRTU.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace fenwright {

class CYModemProtocol : public CModbusRTU
{
public:
    static constexpr BYTE SOH = 0x01, STX = 0x02, EOT = 0x04, ACK = 0x06, CRCREQ = 0x43;
    static constexpr int kWaitC = 2000;
    static constexpr int kWaitErase = 10000;
    static constexpr int kWaitAck = 2000;
    static constexpr int kBlockTries = 3;
    static constexpr int kWriteTries = 5;

    explicit CYModemProtocol(ICallbackEvent* callback) : m_callback(callback) {}

    // A quit before the header goes out ends the transfer without sending anything (the header
    // makes the loader erase the flash); a quit while the loader erases ends the wait for its
    // acknowledgement, and once blocks flow a quit ends after the current block, both with the end
    // sequence.
    BOOL Transfer(std::int64_t length, IPort* port, const QString& fileName, const BYTE* payload);

    // The name is shortened (whole characters) so that name, zero, size and a closing zero fit.
    static std::vector<BYTE> BuildHeaderBlock(const QString& fileName, std::int64_t length);
    static std::vector<BYTE> BuildDataBlock(int blockNumber, const BYTE* chunk, std::size_t count);
    static std::vector<BYTE> BuildNullHeader();

private:
    // `cancellable`: also ends (false) as soon as the callback's quit flag is set.
    bool WaitFor(IPort* port, BYTE awaited, int timeoutMs, bool cancellable = false);
    bool SendWhole(IPort* port, const std::vector<BYTE>& packet);
    bool SendOnce(IPort* port, const std::vector<BYTE>& packet);
    bool EndSequence(IPort* port);

    ICallbackEvent* m_callback;
    int m_block = 0;
};

} // namespace fenwright
