#include "link/ethercat/Master.h"

#include "link/ethercat/MasterContext.h"

#include <cstring>
#include <ctime>

namespace ecat {

namespace {
int Read(uint8_t cmd, uint16_t adp, uint16_t ado, uint16_t length, void* data, int timeoutUs, int repeats)
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    Datagram d;
    d.cmd = cmd;
    d.adp = adp;
    d.ado = ado;
    d.data.assign(length, 0);
    if (cmd == EC_CMD_BRD && length > 0)
        std::memcpy(d.data.data(), data, length); // the slaves OR into what we send
    const int wkc = c.TxrxRepeat(d, timeoutUs, repeats);
    if (wkc != EC_NOFRAME && d.data.size() == length && length > 0)
        std::memcpy(data, d.data.data(), length);
    return wkc;
}

} // namespace

int WriteDatagram(uint8_t cmd, uint16_t adp, uint16_t ado, uint16_t length, const void* data, int timeoutUs,
                  int repeats)
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    Datagram d;
    d.cmd = cmd;
    d.adp = adp;
    d.ado = ado;
    const auto* p = static_cast<const uint8_t*>(data);
    d.data.assign(p, p + length);
    return c.TxrxRepeat(d, timeoutUs, repeats);
}

CMasterContext& CMasterContext::Instance()
{
    static CMasterContext context;
    return context;
}

int CMasterContext::Open(const std::string& ifname)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Close();
    m_lastInitError.clear();
    std::string reason;
    std::unique_ptr<CTransport> t;
    if (m_factory)
        t = m_factory(ifname, &reason);
    if (!t && reason.empty())
        t = OpenRawSocket(ifname, &reason);
    if (!t) {
        m_lastInitError = reason.empty() ? "cannot open " + ifname : reason;
        return 0;
    }
    m_transport = std::move(t);
    m_nextIndex = 0;
    return 1;
}

void CMasterContext::Close()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_transport.reset();
    m_slaves.clear();
    ec_slavecount = 0;
}

int CMasterContext::Txrx(Datagram& d, int timeoutUs)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_transport)
        return EC_NOFRAME;
    Frame f;
    m_transport->SourceMac(f.src);
    d.index = m_nextIndex++;
    d.wkc = 0;
    f.datagrams.push_back(d);
    const std::vector<uint8_t> bytes = EncodeFrame(f);
    if (bytes.empty())
        return EC_NOFRAME;
    m_capture.Write(bytes.data(), bytes.size());
    if (!m_transport->Send(bytes))
        return EC_NOFRAME;
    const int64_t deadline = NowUs() + timeoutUs;
    uint8_t buf[kMaxFrameSize];
    for (;;) {
        const int64_t left = deadline - NowUs();
        if (left <= 0)
            return EC_NOFRAME;
        const int n = m_transport->Receive(buf, sizeof buf, int(left));
        if (n <= 0)
            return EC_NOFRAME;
        Frame reply;
        if (!DecodeFrame(buf, size_t(n), reply))
            continue;
        const Datagram& r = reply.datagrams.front();
        if (r.index != d.index || r.cmd != d.cmd || r.data.size() != d.data.size())
            continue;
        m_capture.Write(buf, size_t(n));
        d = r;
        return d.wkc;
    }
}

int CMasterContext::TxrxRepeat(Datagram& d, int timeoutUs, int repeats)
{
    int wkc = EC_NOFRAME;
    for (int i = 0; i < repeats && wkc == EC_NOFRAME; ++i) {
        Datagram attempt = d;
        wkc = Txrx(attempt, timeoutUs);
        if (wkc != EC_NOFRAME)
            d = attempt;
    }
    return wkc;
}

int ec_init(const char* ifname)
{
    return CMasterContext::Instance().Open(ifname ? ifname : "");
}

void ec_close()
{
    CMasterContext::Instance().Close();
}

std::string LastInitError()
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    return c.m_lastInitError;
}

void SetTransportFactory(TransportFactory factory)
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    c.m_factory = std::move(factory);
}

bool SetCaptureFile(const std::string& path)
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    if (path.empty()) {
        c.m_capture.Close();
        return true;
    }
    return c.m_capture.Open(path);
}

int ec_BRD(uint16_t adp, uint16_t ado, uint16_t length, void* data, int timeoutUs)
{
    return Read(EC_CMD_BRD, adp, ado, length, data, timeoutUs, 1);
}
int ec_BWR(uint16_t adp, uint16_t ado, uint16_t length, const void* data, int timeoutUs)
{
    return WriteDatagram(EC_CMD_BWR, adp, ado, length, data, timeoutUs, 1);
}
int ec_APRD(uint16_t adp, uint16_t ado, uint16_t length, void* data, int timeoutUs)
{
    return Read(EC_CMD_APRD, adp, ado, length, data, timeoutUs, 1);
}
int ec_APWR(uint16_t adp, uint16_t ado, uint16_t length, const void* data, int timeoutUs)
{
    return WriteDatagram(EC_CMD_APWR, adp, ado, length, data, timeoutUs, 1);
}
int ec_FPRD(uint16_t station, uint16_t ado, uint16_t length, void* data, int timeoutUs)
{
    return Read(EC_CMD_FPRD, station, ado, length, data, timeoutUs, 1);
}
int ec_FPWR(uint16_t station, uint16_t ado, uint16_t length, const void* data, int timeoutUs)
{
    return WriteDatagram(EC_CMD_FPWR, station, ado, length, data, timeoutUs, 1);
}

int ec_countslaves()
{
    uint16_t type = 0;
    const int wkc = Read(EC_CMD_BRD, 0, 0x0000, 2, &type, EC_TIMEOUTSAFE, EC_CONFIG_REPEATS);
    return wkc > 0 ? wkc : 0;
}

bool ec_assign_addresses(int count)
{
    for (int pos = 1; pos <= count; ++pos) {
        const uint16_t station = StationAddress(pos);
        const uint8_t bytes[2] = {uint8_t(station & 0xFF), uint8_t(station >> 8)};
        if (WriteDatagram(EC_CMD_APWR, AutoIncAddress(pos), 0x0010, 2, bytes, EC_TIMEOUTSAFE,
                          EC_CONFIG_REPEATS) != 1)
            return false;
    }
    return true;
}

int ReadRegisterByPosition(int position, uint16_t ado, uint16_t length, void* data)
{
    return Read(EC_CMD_APRD, AutoIncAddress(position), ado, length, data, EC_TIMEOUTSAFE, EC_CONFIG_REPEATS);
}
int WriteRegisterByPosition(int position, uint16_t ado, uint16_t length, const void* data)
{
    return WriteDatagram(EC_CMD_APWR, AutoIncAddress(position), ado, length, data, EC_TIMEOUTSAFE,
                         EC_CONFIG_REPEATS);
}
int ReadRegister(uint16_t station, uint16_t ado, uint16_t length, void* data)
{
    return Read(EC_CMD_FPRD, station, ado, length, data, EC_TIMEOUTSAFE, EC_CONFIG_REPEATS);
}
int WriteRegister(uint16_t station, uint16_t ado, uint16_t length, const void* data)
{
    return WriteDatagram(EC_CMD_FPWR, station, ado, length, data, EC_TIMEOUTSAFE, EC_CONFIG_REPEATS);
}

} // namespace ecat
