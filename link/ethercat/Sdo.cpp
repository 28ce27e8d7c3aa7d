// CoE SDO transfers through the mailbox SyncManagers: request into SM0, poll SM1 until full,
// read it, match the reply by type, service and object; repeats and emergencies are skipped.
#include "link/ethercat/MasterContext.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace ecat {

namespace {
constexpr uint8_t kMbxTypeCoE = 3;
constexpr uint16_t kCoeSdoRequest = 2, kCoeSdoResponse = 3;
constexpr uint32_t kAbortTimeOut = 0x05040000;  // SDO protocol timed out
constexpr uint32_t kAbortNoMemory = 0x05040005; // out of memory: the object does not fit

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(Get16(p)) | (uint32_t(Get16(p + 2)) << 16);
}

struct Reply
{
    std::vector<uint8_t> sdo; // the SDO part after the CoE header
    int wkc = 0;
};

// One mailbox datagram, sent again while its frame is lost (when `repeat`), within the deadline.
// Each try waits as long as a configuration datagram: a slow line is not a lost frame. *lost: a
// frame was lost on the way.
int Fp(uint8_t cmd, uint16_t station, uint16_t ado, std::vector<uint8_t>& data, int64_t deadline,
       bool repeat = true, bool* lost = nullptr)
{
    CMasterContext& c = CMasterContext::Instance();
    if (lost)
        *lost = false;
    for (;;) {
        Datagram d;
        d.cmd = cmd;
        d.adp = station;
        d.ado = ado;
        d.data = data;
        const int64_t left = deadline - NowUs();
        const int wait = int(std::clamp<int64_t>(left, EC_TIMEOUTRET, EC_TIMEOUTSAFE));
        const int wkc = c.Txrx(d, wait);
        if (wkc != EC_NOFRAME) {
            if (cmd == EC_CMD_FPRD)
                data = d.data;
            return wkc;
        }
        if (lost)
            *lost = true;
        if (!repeat || NowUs() >= deadline)
            return EC_NOFRAME;
    }
}

// Empties a send mailbox left full by an earlier transfer, so its reply is not taken for ours.
void ClearMailbox(ec_slavet& s, int64_t deadline)
{
    std::vector<uint8_t> st(1, 0);
    if (Fp(EC_CMD_FPRD, s.configadr, 0x080D, st, deadline) == 1 && (st[0] & 0x08)) {
        std::vector<uint8_t> junk(s.mbx_rl, 0);
        Fp(EC_CMD_FPRD, s.configadr, s.mbx_ro, junk, deadline);
    }
}

// A read of SM1 that did not come back counted has emptied the mailbox all the same: the repeat
// request (0x080E bit 1 toggled, the SyncManager kept enabled) has the slave put that reply in
// again; done when the acknowledge (0x080F bit 1) follows.
bool RepeatRequest(ec_slavet& s, int64_t deadline)
{
    s.mbx_repeat ^= 1;
    std::vector<uint8_t> act = {uint8_t(0x01 | (s.mbx_repeat << 1))};
    if (Fp(EC_CMD_FPWR, s.configadr, 0x080E, act, deadline) != 1)
        return false;
    Backoff wait;
    while (NowUs() < deadline) {
        std::vector<uint8_t> ack(1, 0);
        if (Fp(EC_CMD_FPRD, s.configadr, 0x080F, ack, deadline) == 1 && ((ack[0] >> 1) & 1) == s.mbx_repeat)
            return true;
        wait.Wait(deadline);
    }
    return false;
}

// Writes an SDO request into the slave's receive mailbox (SM0) under the next counter.
bool WriteRequest(ec_slavet& s, const std::vector<uint8_t>& sdo, int64_t deadline)
{
    s.mbx_cnt = uint8_t(s.mbx_cnt % 7 + 1);
    std::vector<uint8_t> mbx;
    const uint16_t len = uint16_t(2 + sdo.size());
    mbx = {uint8_t(len), uint8_t(len >> 8),           0, 0, 0, uint8_t(kMbxTypeCoE | (s.mbx_cnt << 4)),
           0x00,         uint8_t(kCoeSdoRequest << 4)};
    mbx.insert(mbx.end(), sdo.begin(), sdo.end());
    if (mbx.size() > s.mbx_l)
        return false;
    mbx.resize(s.mbx_l, 0);
    bool lost = false;
    const int written = Fp(EC_CMD_FPWR, s.configadr, s.mbx_wo, mbx, deadline, true, &lost);
    // Sent again after its frame was lost, the request finds the mailbox still full of itself.
    return written == 1 || (written == 0 && lost);
}

// Ends a segmented upload the master gives up, so the slave forgets its half of it. No reply
// comes; the deadline of the transfer may have passed, so the abort has its own.
void AbortTransfer(ec_slavet& s, uint16_t index, uint8_t sub, uint32_t code)
{
    const std::vector<uint8_t> sdo = {
        0x80,          uint8_t(index),     uint8_t(index >> 8), sub,
        uint8_t(code), uint8_t(code >> 8), uint8_t(code >> 16), uint8_t(code >> 24)};
    WriteRequest(s, sdo, NowUs() + EC_CONFIG_REPEATS * EC_TIMEOUTSAFE);
}

// One request and its reply. `match` says whether an SDO response is ours; an abort for our
// object (or any abort when `anyAbort`) ends the exchange too.
bool Exchange(ec_slavet& s, const std::vector<uint8_t>& sdo, const std::function<bool(const uint8_t*)>& match,
              uint16_t index, uint8_t sub, bool anyAbort, int64_t deadline, Reply& out)
{
    if (!WriteRequest(s, sdo, deadline))
        return false;
    Backoff wait;
    while (NowUs() < deadline) {
        std::vector<uint8_t> st(1, 0);
        if (Fp(EC_CMD_FPRD, s.configadr, 0x080D, st, deadline) != 1 || !(st[0] & 0x08)) {
            wait.Wait(deadline);
            continue;
        }
        std::vector<uint8_t> in(s.mbx_rl, 0);
        const int wkc = Fp(EC_CMD_FPRD, s.configadr, s.mbx_ro, in, deadline, false);
        if (wkc != 1) {
            if (!RepeatRequest(s, deadline))
                return false;
            continue;
        }
        wait = Backoff{};
        const uint16_t dataLen = Get16(in.data());
        const uint8_t counter = uint8_t((in[5] >> 4) & 0x07);
        if (counter != 0 && counter == s.mbx_rcnt)
            continue; // the slave repeated its previous reply
        if (counter != 0)
            s.mbx_rcnt = counter;
        if ((in[5] & 0x0F) != kMbxTypeCoE || dataLen < 2 + 8 || size_t(dataLen) + 6 > in.size())
            continue;
        if ((Get16(in.data() + 6) >> 12) != kCoeSdoResponse)
            continue; // emergencies and other CoE services
        const uint8_t* r = in.data() + 8;
        const bool abort = r[0] == 0x80 && (anyAbort || (Get16(r + 1) == index && r[3] == sub));
        if (!abort && !match(r))
            continue;
        out.sdo.assign(r, r + dataLen - 2);
        out.wkc = wkc;
        return true;
    }
    return false;
}

ec_slavet* UsableSlave(uint16_t slave)
{
    CMasterContext& c = CMasterContext::Instance();
    if (!c.IsOpen() || slave < 1 || int(slave) > ec_slavecount || size_t(slave) >= c.m_slaves.size())
        return nullptr;
    ec_slavet& s = c.m_slaves[slave];
    if (!s.configerror.empty() || !(s.mbx_proto & ECT_MBXPROT_COE) || s.mbx_l < 16 || s.mbx_rl < 16)
        return nullptr;
    return &s;
}

bool IsAbort(const Reply& r, CMasterContext& c)
{
    if (r.sdo.size() < 8 || r.sdo[0] != 0x80)
        return false;
    c.m_lastSdoAbort = Get32(r.sdo.data() + 4);
    return true;
}
} // namespace

int ec_SDOread(uint16_t slave, uint16_t index, uint8_t subindex, bool CA, int* size, void* buf, int timeoutUs)
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    ec_slavet* s = UsableSlave(slave);
    if (CA || !s || !size || *size < 0 || (!buf && *size > 0))
        return 0;
    c.m_lastSdoAbort = 0;
    const int64_t deadline = NowUs() + timeoutUs;
    ClearMailbox(*s, deadline);
    const std::vector<uint8_t> req = {0x40, uint8_t(index), uint8_t(index >> 8), subindex, 0, 0, 0, 0};
    Reply r;
    auto initiate = [&](const uint8_t* p) {
        return (p[0] & 0xE0) == 0x40 && Get16(p + 1) == index && p[3] == subindex;
    };
    if (!Exchange(*s, req, initiate, index, subindex, false, deadline, r) || IsAbort(r, c))
        return 0;
    auto* out = static_cast<uint8_t*>(buf);
    const uint8_t cmd = r.sdo[0];
    if (cmd & 0x02) { // expedited
        const int n = (cmd & 0x01) ? 4 - ((cmd >> 2) & 3) : 4;
        if (n > *size)
            return 0;
        std::memcpy(out, r.sdo.data() + 4, size_t(n));
        *size = n;
        return r.wkc;
    }
    const uint32_t total = Get32(r.sdo.data() + 4);
    const bool segmented = total > r.sdo.size() - 8;
    if (total > uint32_t(*size)) {
        if (segmented)
            AbortTransfer(*s, index, subindex, kAbortNoMemory);
        return 0;
    }
    size_t have = std::min<size_t>(total, r.sdo.size() - 8);
    std::memcpy(out, r.sdo.data() + 8, have);
    int wkc = r.wkc;
    uint8_t toggle = 0;
    while (have < total) {
        const std::vector<uint8_t> seg = {uint8_t(0x60 | (toggle << 4)), 0, 0, 0, 0, 0, 0, 0};
        auto segment = [&](const uint8_t* p) { return (p[0] & 0xE0) == 0x00 && ((p[0] >> 4) & 1) == toggle; };
        Reply sr;
        if (!Exchange(*s, seg, segment, 0, 0, true, deadline, sr)) {
            AbortTransfer(*s, index, subindex, kAbortTimeOut);
            return 0;
        }
        if (IsAbort(sr, c))
            return 0; // the slave ended it
        size_t n = sr.sdo.size() - 1;
        if (sr.sdo.size() == 8)
            n = size_t(7 - ((sr.sdo[0] >> 1) & 7)); // a short segment says how much of its 7 bytes is unused
        if (have + n > total) {
            AbortTransfer(*s, index, subindex, kAbortNoMemory);
            return 0;
        }
        std::memcpy(out + have, sr.sdo.data() + 1, n);
        have += n;
        wkc = sr.wkc;
        toggle ^= 1;
        if (sr.sdo[0] & 0x01)
            break;
    }
    if (have != total)
        return 0;
    *size = int(total);
    return wkc;
}

int ec_SDOwrite(uint16_t slave, uint16_t index, uint8_t subindex, bool CA, int size, const void* data,
                int timeoutUs)
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    ec_slavet* s = UsableSlave(slave);
    if (CA || !s || size <= 0 || !data)
        return 0;
    const auto* in = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> req;
    if (size <= 4) {
        req = {uint8_t(0x23 | ((4 - size) << 2)), uint8_t(index), uint8_t(index >> 8), subindex, 0, 0, 0, 0};
        std::memcpy(req.data() + 4, in, size_t(size));
    } else {
        if (size_t(size) + 6 + 2 + 8 > s->mbx_l)
            return 0; // one mailbox only
        req = {0x21,          uint8_t(index),     uint8_t(index >> 8), subindex,
               uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
        req.insert(req.end(), in, in + size);
    }
    c.m_lastSdoAbort = 0;
    const int64_t deadline = NowUs() + timeoutUs;
    ClearMailbox(*s, deadline);
    auto done = [&](const uint8_t* p) { return p[0] == 0x60 && Get16(p + 1) == index && p[3] == subindex; };
    Reply r;
    if (!Exchange(*s, req, done, index, subindex, false, deadline, r) || IsAbort(r, c))
        return 0;
    return r.wkc;
}

uint32_t LastSdoAbort()
{
    CMasterContext& c = CMasterContext::Instance();
    std::lock_guard<std::recursive_mutex> lock(c.Lock());
    return c.m_lastSdoAbort;
}

} // namespace ecat
