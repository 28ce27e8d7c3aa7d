#include "loader/ModbusRTU.h"

#include "loader/Crc16.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace fenwright {

std::vector<BYTE> CModbusRTU::BuildRequest(BYTE station, std::initializer_list<BYTE> body)
{
    std::vector<BYTE> frame(body.size() + 1);
    frame[0] = station;
    std::size_t i = 1;
    for (BYTE b : body)
        frame[i++] = b;
    const WORD crc = Crc16Modbus(frame.data(), frame.size());
    frame.push_back(static_cast<BYTE>(crc & 0xFF));
    frame.push_back(static_cast<BYTE>(crc >> 8));
    return frame;
}

BOOL CModbusRTU::Exchange(IPort* port, const std::vector<BYTE>& request, int replyLength, WORD attempts,
                          bool endOnWriteFailure, const std::function<bool(const BYTE*)>& check, BYTE* reply)
{
    m_lastError = 0;
    if (!port)
        return FALSE;
    platform::CSingleLock lock(m_lock);
    for (WORD attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0 && m_cancel && m_cancel())
            return FALSE;
        if (port->Write(request.data(), static_cast<int>(request.size())) !=
            static_cast<int>(request.size())) {
            m_lastError = kErrorWriteFailed;
            if (endOnWriteFailure)
                return FALSE;
            continue;
        }
        // Wait until the whole reply is queued or the window has passed; wake on arriving bytes.
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            const int queued = port->Queued();
            if (queued < 0 || queued >= replyLength)
                break;
            const auto left = kReplyWindowMs - std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::steady_clock::now() - start)
                                                   .count();
            if (left <= 0)
                break;
            if (queued == 0)
                port->WaitReadable(static_cast<int>(left));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const int got = port->Read(reply, replyLength);
        if (got < replyLength) {
            m_lastError = kErrorShortReply;
            continue;
        }
        if (check(reply))
            return TRUE;
    }
    return FALSE;
}

BOOL CModbusRTU::ReadLabel(BYTE station, IPort* port, WORD attempts, BYTE label[32], int* count)
{
    BYTE reply[37];
    if (!Exchange(
            port, BuildRequest(station, {0x45, 0x00, 0x10, 0x00, 0x10}), 37, attempts, true,
            [](const BYTE* r) { return r[1] == 0x45 && r[2] == 0x20; }, reply))
        return FALSE;
    if (label)
        std::memcpy(label, reply + 3, 32);
    if (count)
        *count = 32;
    return TRUE;
}

BOOL CModbusRTU::ReadStatus(BYTE station, IPort* port, WORD attempts, WORD* value)
{
    BYTE reply[7];
    if (!Exchange(
            port, BuildRequest(station, {0x45, 0x00, 0x04, 0x00, 0x01}), 7, attempts, false,
            [](const BYTE* r) { return r[1] == 0x45 && r[2] == 0x02; }, reply))
        return FALSE;
    if (value)
        *value = static_cast<WORD>((reply[3] << 8) | reply[4]);
    return TRUE;
}

BOOL CModbusRTU::RequestJump(BYTE station, IPort* port, WORD attempts, WORD* value)
{
    BYTE reply[8];
    if (!Exchange(
            port, BuildRequest(station, {0x46, 0x00, 0x05, 0x00, 0x01, 0x02, 0x00, 0x01}), 8, attempts, false,
            [](const BYTE* r) { return r[1] == 0x46 && r[2] == 0x00 && r[3] == 0x05; }, reply))
        return FALSE;
    if (value)
        *value = static_cast<WORD>((reply[4] << 8) | reply[5]);
    return TRUE;
}

BOOL CModbusRTU::SetBaudRate(BYTE station, IPort* port, WORD code, WORD attempts)
{
    BYTE reply[8];
    return Exchange(
        port,
        BuildRequest(station, {0x56, 0x00, 0x01, static_cast<BYTE>(code >> 8), static_cast<BYTE>(code)}), 8,
        attempts, false, [](const BYTE* r) { return r[1] == 0x56 && r[2] == 0x00 && r[3] == 0x01; }, reply);
}

BOOL CModbusRTU::SetRequestFormat(BYTE station, IPort* port, BYTE high, BYTE low, WORD attempts)
{
    BYTE reply[8];
    return Exchange(
        port, BuildRequest(station, {0x56, 0x00, 0x02, high, low}), 8, attempts, false,
        [](const BYTE* r) { return r[1] == 0x56 && r[2] == 0x00 && r[3] == 0x02; }, reply);
}

} // namespace fenwright
