// Slave configuration to PRE-OP and the AL state read-back.
#include "link/ethercat/MasterContext.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace ecat {

namespace {
constexpr int kMaxSlaves = 200;
// How long the EEPROM may stay busy with one read, on top of which every poll may take all its
// repeats of a lost frame.
constexpr int kSiiBusyUs = 20000;
constexpr int kSiiDeadlineUs = kSiiBusyUs + EC_CONFIG_REPEATS * EC_TIMEOUTSAFE;

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

std::string Hex(unsigned v)
{
    char b[16];
    std::snprintf(b, sizeof b, "0x%04X", v);
    return b;
}

bool SiiReadOnce(uint16_t station, uint16_t word, uint32_t* out)
{
    const uint8_t addr[4] = {uint8_t(word), uint8_t(word >> 8), 0, 0};
    const uint8_t cmd[2] = {0x00, 0x01}; // read
    if (WriteRegister(station, 0x0504, 4, addr) != 1 || WriteRegister(station, 0x0502, 2, cmd) != 1)
        return false;
    const int64_t deadline = NowUs() + kSiiDeadlineUs;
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

// A word pair of the EEPROM; a read that fails (a counter gone wrong, an error bit) is asked again.
bool SiiRead(uint16_t station, uint16_t word, uint32_t* out)
{
    for (int i = 0; i < EC_CONFIG_REPEATS; ++i)
        if (SiiReadOnce(station, word, out))
            return true;
    return false;
}

// Writes that may be made again (addresses, AL control, SyncManagers) are repeated until the
// expected number of slaves counted them.
int WriteCounted(uint8_t cmd, uint16_t adp, uint16_t ado, uint16_t length, const void* data, int want)
{
    int wkc = EC_NOFRAME;
    for (int i = 0; i < EC_CONFIG_REPEATS && wkc != want; ++i)
        wkc = WriteDatagram(cmd, adp, ado, length, data, EC_TIMEOUTSAFE, EC_CONFIG_REPEATS);
    return wkc;
}

bool AssignAddress(int position)
{
    const uint16_t station = StationAddress(position);
    const uint8_t bytes[2] = {uint8_t(station & 0xFF), uint8_t(station >> 8)};
    return WriteCounted(EC_CMD_APWR, AutoIncAddress(position), 0x0010, 2, bytes, 1) == 1;
}

bool WriteSyncManager(uint16_t station, int sm, uint16_t start, uint16_t length, uint8_t control)
{
    const uint8_t b[8] = {
        uint8_t(start), uint8_t(start >> 8), uint8_t(length), uint8_t(length >> 8), control, 0, 0x01, 0};
    return WriteCounted(EC_CMD_FPWR, station, uint16_t(0x0800 + 8 * sm), 8, b, 1) == 1;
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

// The SII and the mailbox SyncManagers of one addressed slave; the reason when it fails.
std::string ConfigureSlave(ec_slavet& s)
{
    struct Word
    {
        uint16_t address;
        uint32_t* out;
    };
    uint32_t man = 0, id = 0, rev = 0, rx = 0, tx = 0, proto = 0;
    for (const Word& w : {Word{0x0008, &man}, Word{0x000A, &id}, Word{0x000C, &rev}, Word{0x0018, &rx},
                          Word{0x001A, &tx}, Word{0x001C, &proto}})
        if (!SiiRead(s.configadr, w.address, w.out))
            return "EEPROM word " + Hex(w.address) + " not read";
    s.eep_man = man;
    s.eep_id = id;
    s.eep_rev = rev;
    s.mbx_wo = uint16_t(rx);
    s.mbx_l = uint16_t(rx >> 16);
    s.mbx_ro = uint16_t(tx);
    s.mbx_rl = uint16_t(tx >> 16);
    s.mbx_proto = uint16_t(proto);
    if (s.mbx_l > 0 && s.mbx_rl > 0) {
        if (!WriteSyncManager(s.configadr, 0, s.mbx_wo, s.mbx_l, 0x26) ||
            !WriteSyncManager(s.configadr, 1, s.mbx_ro, s.mbx_rl, 0x22)) {
            s.mbx_l = s.mbx_rl = 0;
            return "mailbox SyncManagers not set up";
        }
    }
    return {};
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
    WriteCounted(EC_CMD_BWR, 0, 0x0120, 2, init, n);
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

    c.m_slaves.assign(size_t(n) + 1, ec_slavet{});
    for (int pos = 1; pos <= n; ++pos) {
        ec_slavet& s = c.m_slaves[size_t(pos)];
        if (!AssignAddress(pos)) {
            s.configerror = "station address not taken";
            continue;
        }
        s.configadr = StationAddress(pos);
        s.configerror = ConfigureSlave(s);
    }

    const uint8_t preop[2] = {uint8_t(EC_STATE_PRE_OP), 0};
    WriteCounted(EC_CMD_BWR, 0, 0x0120, 2, preop, n);
    const int64_t deadline = NowUs() + EC_TIMEOUTSTATE;
    for (int pos = 1; pos <= n; ++pos) {
        ec_slavet& s = c.m_slaves[size_t(pos)];
        if (s.configadr == 0)
            continue;
        Backoff wait;
        bool read = false;
        for (;;) {
            read = ReadAlStatus(s);
            if (read && ((s.state & 0x0F) == EC_STATE_PRE_OP || (s.state & EC_STATE_ERROR)))
                break;
            if (NowUs() >= deadline)
                break;
            wait.Wait(deadline);
        }
        if (!s.configerror.empty())
            continue;
        if (!read)
            s.configerror = "AL status not read";
        else if ((s.state & 0x0F) != EC_STATE_PRE_OP || (s.state & EC_STATE_ERROR))
            s.configerror = "PRE-OP refused, AL status code " + Hex(s.ALstatuscode);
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
