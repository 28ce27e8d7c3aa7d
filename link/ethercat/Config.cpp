// Slave configuration to PRE-OP and the AL state read-back.
#include "link/ethercat/MasterContext.h"

#include <algorithm>

namespace ecat {

namespace {
constexpr int kMaxSlaves = 200;
constexpr int kSiiTimeoutUs = 20000;

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

bool SiiRead(uint16_t station, uint16_t word, uint32_t* out)
{
    const uint8_t addr[4] = {uint8_t(word), uint8_t(word >> 8), 0, 0};
    const uint8_t cmd[2] = {0x00, 0x01}; // read
    if (WriteRegister(station, 0x0504, 4, addr) != 1 || WriteRegister(station, 0x0502, 2, cmd) != 1)
        return false;
    const int64_t deadline = NowUs() + kSiiTimeoutUs;
    Backoff wait;
    for (;;) {
        uint8_t st[2] = {};
        if (ReadRegister(station, 0x0502, 2, st) == 1 && !(st[1] & 0x80)) {
            if (st[1] & 0x78)
                return false; // checksum, device-info, command or write error
            break;
        }
        if (NowUs() >= deadline)
            return false;
        wait.Wait(deadline);
    }
    uint8_t d[4] = {};
    if (ReadRegister(station, 0x0508, 4, d) != 1)
        return false;
    *out = uint32_t(Get16(d)) | (uint32_t(Get16(d + 2)) << 16);
    return true;
}

bool WriteSyncManager(uint16_t station, int sm, uint16_t start, uint16_t length, uint8_t control)
{
    const uint8_t b[8] = {
        uint8_t(start), uint8_t(start >> 8), uint8_t(length), uint8_t(length >> 8), control, 0, 0x01, 0};
    return WriteRegister(station, uint16_t(0x0800 + 8 * sm), 8, b) == 1;
}

bool ReadAlStatus(ec_slavet& s)
{
    uint8_t b[6] = {};
    if (ReadRegister(s.configadr, 0x0130, 6, b) != 1)
        return false;
    s.state = Get16(b);
    s.ALstatuscode = Get16(b + 4);
    return true;
}
} // namespace

int ec_config_init(bool /*usetable*/)
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    c.m_slaves.clear();
    ec_slavecount = 0;
    if (!c.IsOpen())
        return 0;
    const int n = std::min(ec_countslaves(), kMaxSlaves);
    if (n <= 0)
        return 0;

    // Everyone to INIT, errors acknowledged.
    const uint8_t init[2] = {uint8_t(EC_STATE_INIT | EC_STATE_ERROR), 0};
    Datagram bwr;
    bwr.cmd = EC_CMD_BWR;
    bwr.ado = 0x0120;
    bwr.data.assign(init, init + 2);
    c.TxrxRepeat(bwr, EC_TIMEOUTSAFE, EC_CONFIG_REPEATS);
    {
        const int64_t deadline = NowUs() + EC_TIMEOUTSTATE;
        Backoff wait;
        for (;;) {
            uint8_t st[2] = {};
            if (ec_BRD(0, 0x0130, 2, st, EC_TIMEOUTSAFE) > 0 && (st[0] & 0x0F) == EC_STATE_INIT)
                break;
            if (NowUs() >= deadline)
                break; // the slaves that did not make it show in their own state below
            wait.Wait(deadline);
        }
    }
    if (!ec_assign_addresses(n))
        return 0;

    c.m_slaves.assign(size_t(n) + 1, ec_slavet{});
    for (int pos = 1; pos <= n; ++pos) {
        ec_slavet& s = c.m_slaves[size_t(pos)];
        s.configadr = StationAddress(pos);
        uint32_t w = 0;
        if (SiiRead(s.configadr, 0x0008, &w))
            s.eep_man = w;
        if (SiiRead(s.configadr, 0x000A, &w))
            s.eep_id = w;
        if (SiiRead(s.configadr, 0x000C, &w))
            s.eep_rev = w;
        if (SiiRead(s.configadr, 0x0018, &w)) {
            s.mbx_wo = uint16_t(w);
            s.mbx_l = uint16_t(w >> 16);
        }
        if (SiiRead(s.configadr, 0x001A, &w)) {
            s.mbx_ro = uint16_t(w);
            s.mbx_rl = uint16_t(w >> 16);
        }
        if (SiiRead(s.configadr, 0x001C, &w))
            s.mbx_proto = uint16_t(w);
        if (s.mbx_l > 0 && s.mbx_rl > 0) {
            if (!WriteSyncManager(s.configadr, 0, s.mbx_wo, s.mbx_l, 0x26) ||
                !WriteSyncManager(s.configadr, 1, s.mbx_ro, s.mbx_rl, 0x22))
                s.mbx_l = s.mbx_rl = 0;
        }
    }

    const uint8_t preop[2] = {uint8_t(EC_STATE_PRE_OP), 0};
    Datagram req;
    req.cmd = EC_CMD_BWR;
    req.ado = 0x0120;
    req.data.assign(preop, preop + 2);
    c.TxrxRepeat(req, EC_TIMEOUTSAFE, EC_CONFIG_REPEATS);
    const int64_t deadline = NowUs() + EC_TIMEOUTSTATE;
    for (int pos = 1; pos <= n; ++pos) {
        ec_slavet& s = c.m_slaves[size_t(pos)];
        Backoff wait;
        for (;;) {
            const bool read = ReadAlStatus(s);
            if (read && ((s.state & 0x0F) == EC_STATE_PRE_OP || (s.state & EC_STATE_ERROR)))
                break;
            if (NowUs() >= deadline)
                break;
            wait.Wait(deadline);
        }
    }
    ec_slavecount = n;
    return n;
}

int ec_readstate()
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    int lowest = EC_STATE_NONE;
    bool first = true;
    for (size_t pos = 1; pos < c.m_slaves.size(); ++pos) {
        ec_slavet& s = c.m_slaves[pos];
        if (!ReadAlStatus(s)) {
            s.state = EC_STATE_NONE;
            s.ALstatuscode = 0;
        }
        const int st = s.state & 0x0F;
        if (first || st < lowest)
            lowest = st;
        first = false;
    }
    return lowest;
}

ec_slavet ec_getslave(int position)
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    if (position < 1 || size_t(position) >= c.m_slaves.size())
        return {};
    return c.m_slaves[size_t(position)];
}

} // namespace ecat
