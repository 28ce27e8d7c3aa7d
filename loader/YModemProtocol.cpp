#include "loader/YModemProtocol.h"

#include "loader/Crc16.h"

#include <QStringEncoder>

#include <chrono>
#include <cstring>

namespace fenwright {

namespace {

std::vector<BYTE> Frame(BYTE start, int number, const BYTE* area, std::size_t areaSize)
{
    std::vector<BYTE> p;
    p.reserve(areaSize + 5);
    p.push_back(start);
    p.push_back(static_cast<BYTE>(number));
    p.push_back(static_cast<BYTE>(0xFF - static_cast<BYTE>(number)));
    p.insert(p.end(), area, area + areaSize);
    const WORD crc = Crc16Modbus(area, areaSize);
    p.push_back(static_cast<BYTE>(crc >> 8));
    p.push_back(static_cast<BYTE>(crc & 0xFF));
    return p;
}

QByteArray Ansi(const QString& s)
{
    QStringEncoder enc("GBK");
    return enc.isValid() ? QByteArray(enc(s)) : s.toLocal8Bit();
}

} // namespace

std::vector<BYTE> CYModemProtocol::BuildHeaderBlock(const QString& fileName, std::int64_t length)
{
    const QByteArray size =
        QByteArray::number(static_cast<long>(static_cast<std::int32_t>(length & 0xFFFFFFFF)));
    const int room = 128 - 1 - static_cast<int>(size.size()) - 1;
    QString name = fileName;
    QByteArray bytes = Ansi(name);
    while (bytes.size() > room && !name.isEmpty()) {
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
        bytes = Ansi(name);
    }
    BYTE area[128] = {};
    std::memcpy(area, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::memcpy(area + bytes.size() + 1, size.constData(), static_cast<std::size_t>(size.size()));
    return Frame(SOH, 0, area, sizeof area);
}

std::vector<BYTE> CYModemProtocol::BuildDataBlock(int blockNumber, const BYTE* chunk, std::size_t count)
{
    const std::size_t area = count <= 128 ? 128 : 1024;
    std::vector<BYTE> data(area, 0x1A);
    std::memcpy(data.data(), chunk, count < area ? count : area);
    return Frame(area == 128 ? SOH : STX, blockNumber, data.data(), area);
}

std::vector<BYTE> CYModemProtocol::BuildNullHeader()
{
    BYTE area[128] = {};
    return Frame(SOH, 0, area, sizeof area);
}

bool CYModemProtocol::WaitFor(IPort* port, BYTE awaited, int timeoutMs, bool cancellable)
{
    constexpr int kQuitCheckMs = 20;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    };
    while (elapsed() < timeoutMs) {
        BYTE buf[200];
        int got = 0;
        {
            platform::CSingleLock lock(m_lock);
            // Woken by the first arriving byte instead of a fixed 50 ms poll; same time-out.
            while (got == 0) {
                const auto left = timeoutMs - elapsed();
                if (left <= 0)
                    break;
                if (cancellable && m_callback && m_callback->IsQuit())
                    return false;
                port->WaitReadable(
                    static_cast<int>(cancellable && left > kQuitCheckMs ? kQuitCheckMs : left));
                got = port->Read(buf, sizeof buf);
                if (got == 0 && !port->IsOpen())
                    return false;
            }
        }
        for (int i = 0; i < got; ++i) {
            if (buf[i] == awaited)
                return true;
            if (buf[i] != CRCREQ)
                break;
        }
    }
    return false;
}

bool CYModemProtocol::SendWhole(IPort* port, const std::vector<BYTE>& packet)
{
    platform::CSingleLock lock(m_lock);
    for (int i = 0; i < kWriteTries; ++i)
        if (port->Write(packet.data(), static_cast<int>(packet.size())) == static_cast<int>(packet.size()))
            return true;
    return false;
}

bool CYModemProtocol::SendOnce(IPort* port, const std::vector<BYTE>& packet)
{
    platform::CSingleLock lock(m_lock);
    return port->Write(packet.data(), static_cast<int>(packet.size())) == static_cast<int>(packet.size());
}

bool CYModemProtocol::EndSequence(IPort* port)
{
    const std::vector<BYTE> eot{EOT};
    if (!SendWhole(port, eot) || !WaitFor(port, ACK, kWaitAck))
        return false;
    if (!SendOnce(port, eot) || !WaitFor(port, ACK, kWaitAck))
        return false;
    SendOnce(port, BuildNullHeader());
    return true;
}

BOOL CYModemProtocol::Transfer(std::int64_t length, IPort* port, const QString& fileName, const BYTE* payload)
{
    if (!port)
        return FALSE;
    bool sent = false;
    if (!fileName.isEmpty() && payload && length > 0 && m_callback) {
        m_callback->Notify(ICallbackEvent::kLog, 1, 19);
        m_block = 0;
        const bool asked = WaitFor(port, CRCREQ, kWaitC, true);
        if (m_callback->IsQuit())
            return FALSE; // nothing was sent: nothing to erase, nothing to end
        // The erase may take 10 s: a quit ends the wait, and the end sequence follows.
        const bool headerOk = asked && SendWhole(port, BuildHeaderBlock(fileName, length)) &&
                              WaitFor(port, ACK, kWaitErase, true);
        if (!headerOk) {
            if (!m_callback->IsQuit())
                m_callback->Notify(ICallbackEvent::kLog, 2, 21);
        } else {
            m_callback->Notify(ICallbackEvent::kLog, 1, 20);
            std::int64_t offset = 0;
            sent = true;
            while (offset < length) {
                if (m_callback->IsQuit()) {
                    sent = false;
                    break;
                }
                const std::int64_t chunk = length - offset < 1024 ? length - offset : 1024;
                ++m_block;
                const std::vector<BYTE> block =
                    BuildDataBlock(m_block, payload + offset, static_cast<std::size_t>(chunk));
                bool acked = false;
                bool writeFailed = false;
                for (int t = 0; t < kBlockTries && !acked; ++t) {
                    if (!SendWhole(port, block)) {
                        writeFailed = true;
                        break;
                    }
                    acked = WaitFor(port, ACK, kWaitAck);
                }
                if (!acked || writeFailed) {
                    sent = false;
                    break;
                }
                m_callback->Notify(ICallbackEvent::kProgress, 0, static_cast<int>(offset * 100 / length));
                offset += chunk;
            }
        }
    }
    const bool ended = EndSequence(port);
    return sent && ended ? TRUE : FALSE;
}

} // namespace fenwright
