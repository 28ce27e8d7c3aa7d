/*
 * Plays an EtherCAT slave on a 64 KiB byte array: EscRead and EscWrite copy bytes and act on the
 * registers a datagram touches. No thread or timer runs here, so held mailboxes, delayed replies
 * and restarts move on only when a call finds their time has come. A request completed in SM0
 * passes through TakeMailbox to HandleCoE, QueueReply puts the answer in m_pending, and
 * PumpMailbox moves it into SM1 when the master looks there. One recursive mutex guards this
 * state, and callers of EscRead and EscWrite must already hold it.
 */
#include "sim/ethercat/EcatSlave.h"

#include <algorithm>
#include <ctime>

namespace sim {

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;

// Monotonic, so setting the wall clock cannot shift a due time.
int64_t NowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}
// Sorts by index first and subindex second, which the lower_bound search in HandleCoE relies on.
// 0x1018:1 becomes 0x101801.
uint32_t Key(uint16_t index, uint8_t sub)
{
    return (uint32_t(index) << 8) | sub;
}
// Low byte first, as EtherCAT sends numbers: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, uint16_t(v));
    Put16(b, uint16_t(v >> 16));
}
uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(Get16(p)) | (uint32_t(Get16(p + 2)) << 16);
}

constexpr uint32_t kAbortNoObject = 0x06020000;
constexpr uint32_t kAbortNoSubindex = 0x06090011;
constexpr uint32_t kAbortUnknownCommand = 0x05040001;
constexpr uint32_t kAbortLength = 0x06070010;
constexpr uint32_t kAbortToggle = 0x05030000;

// An SDO download response is always 8 bytes long; the last four carry nothing and stay zero.
std::vector<uint8_t> DownloadReply(uint16_t index, uint8_t sub)
{
    std::vector<uint8_t> b;
    b.reserve(8);
    b.push_back(0x60);
    Put16(b, index);
    b.push_back(sub);
    Put32(b, 0);
    return b;
}
} // namespace

// The memory covers the whole uint16_t range, so a single 16-bit register address cannot fall
// outside it.
EcatSlave::EcatSlave() : m_mem(0x10000, 0), m_sii(0x40, 0)
{
    m_mem[0x0000] = 0x11; // ESC type
    m_mem[0x0001] = 0x02; // revision
    m_mem[0x0004] = 8;    // FMMUs
    m_mem[0x0005] = 8;    // SyncManagers
    SetAlStatus(kInit, false, 0);
    SetIdentity(0x00000A1B, 0x00620E00, 0x00000001);
    // This fills only the SII image. The SyncManagers stay off until the master writes the same
    // layout to them, which MailboxConfigured checks.
    SetMailboxLayout(kMbxOut, kMbxSize, kMbxIn, kMbxSize);
    SetCoE(true);
}

// Counter shared by the "next n requests" knobs: 2 gives true, true, then false; a negative value
// gives true without counting down, until the knob is set again.
bool EcatSlave::Take(int& n)
{
    if (n == 0)
        return false;
    if (n > 0)
        --n;
    return true;
}

bool EcatSlave::EscRead(uint16_t ado, uint8_t* out, size_t length)
{
    // Time-driven changes come first, so this datagram sees the state as it is now and not as the
    // last access left it.
    CheckRestart();
    TakeHeldMailbox();
    const size_t end = size_t(ado) + length;
    const bool touchesSm1 = SmActive(1) && SmLength(1) > 0;
    const bool inSm1 = touchesSm1 && ado < SmStart(1) + SmLength(1) && end > SmStart(1);
    // A reply is moved into SM1 only when the master reads the SM1 status byte or the buffer
    // itself. This must precede the full check below, or a reply that is already due would be
    // missed.
    if (touchesSm1 && ((ado <= 0x080D && end > 0x080D) || inSm1))
        PumpMailbox();
    // An empty send mailbox is not read: the datagram goes on uncounted.
    if (inSm1 && !(m_mem[0x080D] & 0x08))
        return false;
    // Runs before the copy, so the status bytes and the data returned by one datagram belong
    // together.
    if (ado <= 0x0503 && end > 0x0503)
        PollSii();
    // Addresses wrap at 64 KiB instead of running off the array.
    for (size_t i = 0; i < length; ++i)
        out[i] = m_mem[(ado + i) & 0xFFFF];
    // Reading the last byte of a full send mailbox empties it.
    if (touchesSm1 && (m_mem[0x080D] & 0x08)) {
        // With the default layout this is 0x1080 + 128 - 1 = 0x10FF. A master may read the mailbox
        // in pieces; it stays full until the piece holding this byte is read.
        const size_t last = size_t(SmStart(1)) + SmLength(1) - 1;
        if (ado <= last && end > last)
            m_mem[0x080D] &= uint8_t(~0x08);
    }
    return true;
}

bool EcatSlave::EscWrite(uint16_t ado, const uint8_t* in, size_t length)
{
    CheckRestart();
    TakeHeldMailbox();
    const size_t end = size_t(ado) + length;
    // Judged before the bytes are stored, so a datagram that switches SM0 on does not itself count
    // as a mailbox write.
    const bool sm0 = SmActive(0) && SmLength(0) > 0;
    // A full receive mailbox takes nothing more until the slave has read it.
    if (sm0 && (m_mem[0x0805] & 0x08) && ado < SmStart(0) + SmLength(0) && end > SmStart(0))
        return false;
    // The repeat request is a toggle: a change of the bit asks for a repeat, not its value, so the
    // old bit is kept before the write.
    const uint8_t repeatBefore = m_mem[0x080E] & 0x02;
    for (size_t i = 0; i < length; ++i) {
        const uint16_t a = uint16_t(ado + i);
        // Protected bytes are skipped one by one; the rest of the datagram is stored and it still
        // counts as written.
        if (IsWritable(a))
            m_mem[a] = in[i];
    }
    if (ado <= 0x0120 && end > 0x0120)
        AlControl(m_mem[0x0120]);
    // Needs both command bytes in one datagram. All bytes are stored by now, so an address sent
    // along at 0x0504 is already in place.
    if (ado <= 0x0502 && end > 0x0503)
        SiiCommand();
    if (ado <= 0x080E && end > 0x080E && (m_mem[0x080E] & 0x02) != repeatBefore)
        RepeatMailbox();
    if (sm0) {
        const size_t last = size_t(SmStart(0)) + SmLength(0) - 1;
        // Only the last byte, 0x107F by default, marks the mailbox full, so a request can arrive
        // in several writes.
        if (ado <= last && end > last) {
            m_mem[0x0805] |= 0x08;
            m_sm0TakenAt = NowUs() + m_holdUs;
            // Without a hold time the request is handled within this same write, and the full flag
            // is clear again on return.
            TakeHeldMailbox();
        }
    }
    return true;
}

// Called at the start of each read and write, so a held request is handled by the first access
// after its time is up.
void EcatSlave::TakeHeldMailbox()
{
    if (!(m_mem[0x0805] & 0x08) || NowUs() < m_sm0TakenAt)
        return;
    // The flag goes first: TakeMailbox may drop the message on several paths, and SM0 must be free
    // again on all of them.
    m_mem[0x0805] &= uint8_t(~0x08);
    TakeMailbox();
}

void EcatSlave::RepeatMailbox()
{
    // The repeat request: the reply last put into SM1 goes in again, and the acknowledge follows.
    if (!m_lastDelivered.empty()) {
        std::copy(m_lastDelivered.begin(), m_lastDelivered.end(), m_mem.begin() + SmStart(1));
        m_mem[0x080D] |= 0x08;
    }
    // Copying the toggle bit tells the master that its request was seen, even when there was no
    // reply to put back.
    m_mem[0x080F] = uint8_t((m_mem[0x080F] & ~0x02) | (m_mem[0x080E] & 0x02));
}

bool EcatSlave::IsWritable(uint16_t ado) const
{
    if (ado < 0x0010)
        return false; // information registers
    if (ado >= 0x0130 && ado < 0x0140)
        return false; // AL status
    if (ado >= 0x0508 && ado < 0x0510)
        return false; // SII data
    // Masters write a SyncManager's 8 bytes as one block; without this the block would overwrite
    // the full flag. For SM1 it protects 0x080D and 0x080F.
    if (ado >= 0x0800 && ado < 0x0880 && ((ado & 7) == 5 || (ado & 7) == 7))
        return false; // SyncManager status and PDI control
    return true;
}

uint16_t EcatSlave::ConfiguredAddress() const
{
    Lock lock(m_mutex);
    return Reg16(0x0010);
}

// Locks again although EscRead and EscWrite reach it with the mutex held, which is why the mutex
// has to be recursive.
uint16_t EcatSlave::Reg16(uint16_t ado) const
{
    Lock lock(m_mutex);
    return uint16_t(m_mem[ado] | (m_mem[uint16_t(ado + 1)] << 8));
}

// Stores the bytes only: no write protection applies and nothing is triggered, so setting 0x0120
// here does not change the AL state.
void EcatSlave::SetReg16(uint16_t ado, uint16_t value)
{
    Lock lock(m_mutex);
    m_mem[ado] = uint8_t(value & 0xFF);
    m_mem[uint16_t(ado + 1)] = uint8_t(value >> 8);
}

uint8_t EcatSlave::AlState() const
{
    return uint8_t(Reg16(0x0130) & 0x0F);
}
uint16_t EcatSlave::AlStatusCode() const
{
    return Reg16(0x0134);
}

// The error flag is bit 4 beside the state: PREOP with an error reads 0x12. Without an error,
// callers pass code 0 to clear the old one.
void EcatSlave::SetAlStatus(uint8_t state, bool error, uint16_t code)
{
    m_mem[0x0130] = uint8_t(state | (error ? 0x10 : 0));
    m_mem[0x0131] = 0;
    m_mem[0x0134] = uint8_t(code);
    m_mem[0x0135] = uint8_t(code >> 8);
}

// The SyncManagers must match the layout the SII announces exactly, both start and length.
bool EcatSlave::MailboxConfigured() const
{
    if (m_sii[0x19] == 0 && m_sii[0x1B] == 0)
        return true; // no mailbox: nothing to configure
    return SmActive(0) && SmActive(1) && SmStart(0) == m_sii[0x18] && SmLength(0) == m_sii[0x19] &&
           SmStart(1) == m_sii[0x1A] && SmLength(1) == m_sii[0x1B];
}

// States are climbed one step at a time but may be left downwards to any lower one. INIT to SAFEOP
// is refused with 0x0011 and leaves status 0x11: still INIT, with the error bit set.
void EcatSlave::AlControl(uint8_t value)
{
    const uint8_t req = value & 0x0F;
    const bool ack = (value & 0x10) != 0;
    const uint8_t cur = m_mem[0x0130] & 0x0F;
    const bool error = (m_mem[0x0130] & 0x10) != 0;
    if (error && !ack)
        return; // an error must be acknowledged first
    auto refuse = [&](uint16_t code) { SetAlStatus(cur, true, code); };
    // Acknowledging does not end the request: 0x12 clears the error and then tries for PREOP,
    // which may set a new error.
    if (ack)
        SetAlStatus(cur, false, 0);
    // Comes before the normal rules, so RefuseState can block any requested state, INIT included.
    if (auto it = m_refuse.find(req); it != m_refuse.end())
        return refuse(it->second);
    switch (req) {
    case kInit:
        SetAlStatus(kInit, false, 0);
        // Leaving the mailbox states drops unread replies, and the counter reset keeps the first
        // request of the next session from being taken for a repeat.
        m_pending.clear();
        m_mem[0x0805] &= uint8_t(~0x08);
        m_segActive = false;
        m_requestCounter = 0;
        return;
    case kPreOp:
        if (cur == kInit && !MailboxConfigured())
            return refuse(0x0016);
        if (cur == kInit || cur == kPreOp || cur == kSafeOp || cur == kOp)
            return SetAlStatus(kPreOp, false, 0);
        return refuse(0x0011);
    case kSafeOp:
        if (cur == kPreOp || cur == kSafeOp || cur == kOp)
            return SetAlStatus(kSafeOp, false, 0);
        return refuse(0x0011);
    case kOp:
        if (cur == kSafeOp || cur == kOp)
            return SetAlStatus(kOp, false, 0);
        return refuse(0x0011);
    case kBoot:
        return refuse(0x0011);
    default:
        return refuse(0x0012);
    }
}

void EcatSlave::SiiCommand()
{
    const uint16_t cmd = uint16_t(m_mem[0x0502] | (m_mem[0x0503] << 8));
    if (m_siiPending) {
        // The write has just overwritten this byte, so the busy bit is put back while the earlier
        // read goes on.
        m_mem[0x0503] |= 0x80; // a command while busy is not taken; busy cannot be written
        return;
    }
    // Only the read command is carried out.
    if (!(cmd & 0x0100))
        return;
    m_siiPending = true;
    m_siiBusy = m_siiBusyPolls;
    m_mem[0x0503] = 0x80; // busy
    // With no busy polls set, the data is ready before the master's first status read.
    if (m_siiBusy == 0)
        PollSii();
}

// With SetEepromBusyPolls(2), two status reads show busy and the third returns the data.
void EcatSlave::PollSii()
{
    if (!m_siiPending)
        return;
    if (m_siiBusy > 0) {
        --m_siiBusy; // this read still sees it busy
        return;
    }
    m_siiPending = false;
    const uint32_t addr = uint32_t(m_mem[0x0504] | (m_mem[0x0505] << 8));
    for (uint32_t i = 0; i < 2; ++i) {
        // Two words are returned per read, and words past the image read 0xFFFF. By default
        // address 0x18 gives 0x1000 and 0x0080, the receive mailbox's start and size.
        const uint16_t w = addr + i < m_sii.size() ? m_sii[addr + i] : 0xFFFF;
        m_mem[0x0508 + 2 * i] = uint8_t(w);
        m_mem[0x0509 + 2 * i] = uint8_t(w >> 8);
    }
    m_mem[0x0502] = 0;
    m_mem[0x0503] = 0; // done, not busy
}

void EcatSlave::TakeMailbox()
{
    const uint16_t start = SmStart(0);
    const uint16_t len = SmLength(0);
    // Works on a copy, so handling the request does not depend on SM0 memory staying unchanged.
    std::vector<uint8_t> mbx(m_mem.begin() + start, m_mem.begin() + start + len);
    if (mbx.size() < 6)
        return;
    const uint8_t state = m_mem[0x0130] & 0x0F;
    if (state != kPreOp && state != kSafeOp && state != kOp)
        return; // no mailbox in INIT
    const uint16_t dataLen = Get16(mbx.data());
    // The length field excludes the 6 header bytes: a length of 10 needs a mailbox of at least 16.
    // A message that does not fit is dropped without an answer.
    if (size_t(dataLen) + 6 > mbx.size())
        return;
    // The low four bits of byte 5 are the mailbox type, and 3 is CoE. Other types get no answer.
    if ((mbx[5] & 0x0F) == 3 && m_coe)
        HandleCoE(mbx);
}

std::vector<uint8_t> EcatSlave::SdoAbort(uint16_t index, uint8_t sub, uint32_t code) const
{
    std::vector<uint8_t> b;
    b.reserve(8);
    b.push_back(0x80);
    Put16(b, index);
    b.push_back(sub);
    Put32(b, code);
    return b;
}

// Checks run in a fixed order: repeats, the master's abort, segment requests, then new transfers,
// which pass the knobs and the hook before the dictionary.
void EcatSlave::HandleCoE(const std::vector<uint8_t>& mbx)
{
    const uint16_t dataLen = Get16(mbx.data());
    if (dataLen < 2 + 8)
        return;
    const uint8_t* coe = mbx.data() + 6;
    if ((Get16(coe) >> 12) != 2)
        return; // only SDO requests
    const uint8_t* sdo = coe + 2;
    const uint8_t cmd = sdo[0];
    const uint16_t index = Get16(sdo + 1);
    const uint8_t sub = sdo[3];
    // Bits 4 to 6 of the type byte: 0x33 is counter 3, type CoE. Counter 0 means the master does
    // not count, so it is never treated as a repeat.
    const uint8_t counter = uint8_t((mbx[5] >> 4) & 0x07);
    const size_t sdoLen = dataLen - 2;
    // The master sends a mailbox again with the same counter when it lost the frame's return:
    // the slave has it already, so it is not done twice.
    if (counter != 0 && counter == m_requestCounter)
        return;
    m_requestCounter = counter;

    // The master gives a transfer up: no answer.
    if (cmd == 0x80) {
        m_segActive = false;
        SdoRequest abort{false, index, sub, 0, {}, counter, Now()};
        abort.abortCode = Get32(sdo + 4);
        m_requests.push_back(abort);
        return;
    }
    // Segment upload request: no index in it.
    if ((cmd & 0xE0) == 0x60) {
        if (SilentNow())
            return;
        if (!m_segActive)
            return QueueReply(3, SdoAbort(0, 0, kAbortUnknownCommand), false);
        const bool toggle = (cmd & 0x10) != 0;
        // The toggle must alternate from 0 with each segment. A mismatch ends the transfer, and
        // the master has to start the upload again.
        if (toggle != ((m_segToggle & 1) != 0)) {
            m_segActive = false;
            return QueueReply(3, SdoAbort(0, 0, kAbortToggle), false);
        }
        ++m_segToggle;
        // Takes off the mailbox header (6), the CoE header (2) and the command byte (1), so 128
        // bytes leave 119 for data.
        const size_t room = SmLength(1) - 6 - 3;
        const size_t n = std::min(room, m_segData.size() - m_segOffset);
        const bool last = m_segOffset + n == m_segData.size();
        std::vector<uint8_t> b(1 + std::max<size_t>(n, 7), 0);
        // A segment has at least 7 data bytes, and bits 1 to 3 tell how many are unused. A last
        // segment of 3 bytes with toggle 0 gives (7 - 3) << 1 | 1 = 0x09.
        b[0] = uint8_t((toggle ? 0x10 : 0) | (n < 7 ? uint8_t((7 - n) << 1) : 0) | (last ? 1 : 0));
        std::copy_n(m_segData.data() + m_segOffset, n, b.data() + 1);
        m_segOffset += n;
        if (last)
            m_segActive = false;
        return QueueReply(3, b, false);
    }

    const bool upload = cmd == 0x40;
    const bool download = (cmd & 0xE1) == 0x21;
    if (!upload && !download)
        return QueueReply(3, SdoAbort(index, sub, kAbortUnknownCommand), false);
    SdoRequest r{upload, index, sub, 0, {}, counter, Now()};
    if (download) {
        if (cmd & 0x02) { // expedited
            // Bits 2 and 3 count the unused bytes of the four: command 0x2B gives 4 - 2 = 2 bytes.
            r.size = (cmd & 0x01) ? size_t(4 - ((cmd >> 2) & 3)) : 4;
            r.data.assign(sdo + 4, sdo + 4 + r.size);
        } else {
            const uint32_t size = Get32(sdo + 4);
            // The first test keeps the unsigned subtraction from wrapping. The whole value must
            // fit in this one mailbox, as downloads are not segmented here.
            if (sdoLen < 8 || size > sdoLen - 8)
                return QueueReply(3, SdoAbort(index, sub, kAbortLength), false);
            r.size = size;
            r.data.assign(sdo + 8, sdo + 8 + size);
        }
    }
    // Logged before the knobs below, so Requests() also shows requests that are left unanswered or
    // aborted by them.
    m_requests.push_back(r);
    if (SilentNow() || m_restartEndUs >= 0)
        return;
    // The hook and the dictionary are passed over, so the stored object keeps its value. The
    // answer is queued first because CheckRestart waits until it has been fetched.
    if (download && m_restartObject == Key(index, sub) &&
        std::any_of(r.data.begin(), r.data.end(), [](uint8_t b) { return b != 0; })) {
        QueueReply(3, DownloadReply(index, sub), false);
        m_restartEndUs = NowUs() + m_restartUs;
        ++m_restarts;
        return;
    }

    // The knobs outrank the hook and the dictionary: the request count first, then the abort set
    // for this object.
    if (Take(m_abortRequests))
        return QueueReply(3, SdoAbort(index, sub, m_abortCode), false);
    if (auto it = m_abortObjects.find(Key(index, sub)); it != m_abortObjects.end())
        return QueueReply(3, SdoAbort(index, sub, it->second), false);
    if (m_hook) {
        std::vector<uint8_t> data = r.data;
        uint32_t code = 0;
        switch (m_hook->Sdo(m_objects, upload, index, sub, data, code, r.time)) {
        case EcatObjectHook::Answer::Pass:
            break;
        case EcatObjectHook::Answer::Silent:
            return;
        case EcatObjectHook::Answer::Abort:
            return QueueReply(3, SdoAbort(index, sub, code), false);
        case EcatObjectHook::Answer::Done:
            if (upload)
                return ReplyUpload(index, sub, data);
            return QueueReply(3, DownloadReply(index, sub), false);
        }
    }
    // Looked up only after the hook, which gets the map by reference and may have changed or added
    // this very entry.
    auto obj = m_objects.find(Key(index, sub));
    if (obj == m_objects.end()) {
        // Finds the first entry of this index, if any: with only 0x1018:1 stored, 0x1018:5 reports
        // a missing subindex and 0x2000:0 a missing object.
        const auto lower = m_objects.lower_bound(Key(index, 0));
        const bool indexKnown = lower != m_objects.end() && (lower->first >> 8) == index;
        return QueueReply(3, SdoAbort(index, sub, indexKnown ? kAbortNoSubindex : kAbortNoObject), false);
    }
    if (download) {
        // A download can neither create an object nor change its size; SetObject decides both.
        if (r.size != obj->second.size())
            return QueueReply(3, SdoAbort(index, sub, kAbortLength), false);
        obj->second = r.data;
        return QueueReply(3, DownloadReply(index, sub), false);
    }
    ReplyUpload(index, sub, obj->second);
}

// Values of 1 to 4 bytes travel inside the 8-byte response. Others, empty ones included, are sent
// with a size field, and what does not fit waits for segment requests.
void EcatSlave::ReplyUpload(uint16_t index, uint8_t sub, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> b;
    if (data.size() >= 1 && data.size() <= 4) {
        // Bits 2 and 3 count the unused bytes: 2 bytes of data give 0x43 | 2 << 2 = 0x4B.
        b.push_back(uint8_t(0x43 | ((4 - data.size()) << 2)));
        Put16(b, index);
        b.push_back(sub);
        b.insert(b.end(), data.begin(), data.end());
        b.resize(8, 0);
        return QueueReply(3, b, false);
    }
    // Takes off the mailbox header (6), the CoE header (2) and the SDO header (8). With 128-byte
    // mailboxes, 300 bytes go out as 112, then 119 and 69 in segments.
    const size_t room = SmLength(1) - 6 - 2 - 8;
    const size_t n = std::min(room, data.size());
    b.push_back(0x41);
    Put16(b, index);
    b.push_back(sub);
    Put32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.begin() + long(n));
    if (n < data.size()) {
        // A copy, so a change to the object during the transfer cannot mix old and new bytes.
        m_segData = data;
        m_segOffset = n;
        m_segActive = true;
        m_segToggle = 0;
    }
    QueueReply(3, b, false);
}

// Queues up to three messages, in the order the master will see them: emergency, previous reply,
// this reply. `plain` marks the emergency's own call, which must not use up the knobs or call
// itself again.
void EcatSlave::QueueReply(uint8_t service, const std::vector<uint8_t>& body, bool plain)
{
    const int64_t due = NowUs() + m_delayUs;
    if (!plain && Take(m_emergencyRequests)) {
        std::vector<uint8_t> emcy = {0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}; // error code 0x1000
        QueueReply(1, emcy, true);
    }
    // Sent again with its old counter, so the master can recognise it as a duplicate.
    if (!plain && Take(m_repeatRequests) && !m_lastReply.empty())
        m_pending.push_back({m_lastReply, due});
    // Runs 1 to 7 and back to 1, skipping 0, which would mean no counting.
    m_replyCounter = uint8_t(m_replyCounter % 7 + 1);
    std::vector<uint8_t> mbx;
    Put16(mbx, uint16_t(2 + body.size()));
    Put16(mbx, 0);
    mbx.push_back(0);
    mbx.push_back(uint8_t(0x03 | (m_replyCounter << 4)));
    Put16(mbx, uint16_t(service << 12));
    mbx.insert(mbx.end(), body.begin(), body.end());
    m_pending.push_back({mbx, due});
    // Emergencies are not remembered, so only SDO replies can be repeated.
    if (service == 3)
        m_lastReply = mbx;
}

// Moves at most one reply, and only into an empty SM1. The front entry holds back those behind it
// until it is due, so replies keep their order.
void EcatSlave::PumpMailbox()
{
    if ((m_mem[0x080D] & 0x08) || m_pending.empty() || m_pending.front().dueUs > NowUs())
        return;
    std::vector<uint8_t> mbx = std::move(m_pending.front().mbx);
    m_pending.pop_front();
    const uint16_t start = SmStart(1);
    const uint16_t len = SmLength(1);
    // Filled up with zeros to the full mailbox length, so nothing of an earlier, longer reply
    // remains in SM1.
    mbx.resize(len, 0);
    std::copy(mbx.begin(), mbx.end(), m_mem.begin() + start);
    m_mem[0x080D] |= 0x08;
    m_lastDelivered = std::move(mbx);
}

// Replaces the whole value and so fixes the size that later downloads must match.
void EcatSlave::SetObject(uint16_t index, uint8_t subindex, const std::vector<uint8_t>& bytes)
{
    Lock lock(m_mutex);
    m_objects[Key(index, subindex)] = bytes;
}

void EcatSlave::SetObject16(uint16_t index, uint8_t subindex, uint16_t value)
{
    std::vector<uint8_t> b;
    Put16(b, value);
    SetObject(index, subindex, b);
}

void EcatSlave::SetObject32(uint16_t index, uint8_t subindex, uint32_t value)
{
    std::vector<uint8_t> b;
    Put32(b, value);
    SetObject(index, subindex, b);
}

// Returns a copy, which stays valid after the lock is released.
std::optional<std::vector<uint8_t>> EcatSlave::Object(uint16_t index, uint8_t subindex) const
{
    Lock lock(m_mutex);
    auto it = m_objects.find(Key(index, subindex));
    if (it == m_objects.end())
        return std::nullopt;
    return it->second;
}

void EcatSlave::RemoveObject(uint16_t index, uint8_t subindex)
{
    Lock lock(m_mutex);
    m_objects.erase(Key(index, subindex));
}

void EcatSlave::ClearObjects()
{
    Lock lock(m_mutex);
    m_objects.clear();
}

void EcatSlave::SetObjectHook(std::shared_ptr<EcatObjectHook> hook)
{
    Lock lock(m_mutex);
    m_hook = std::move(hook);
}

void EcatSlave::SetClock(std::function<std::chrono::steady_clock::time_point()> clock)
{
    Lock lock(m_mutex);
    m_clock = std::move(clock);
}

// Serves only the request log and the hook. Delays, holds and restarts run on NowUs, so a clock
// set by a test does not move them.
std::chrono::steady_clock::time_point EcatSlave::Now() const
{
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

// Each number takes two SII words, low word first: product 0x00620E00 is stored as 0x0E00, 0x0062.
void EcatSlave::SetIdentity(uint32_t vendor, uint32_t product, uint32_t revision)
{
    Lock lock(m_mutex);
    m_sii[0x08] = uint16_t(vendor);
    m_sii[0x09] = uint16_t(vendor >> 16);
    m_sii[0x0A] = uint16_t(product);
    m_sii[0x0B] = uint16_t(product >> 16);
    m_sii[0x0C] = uint16_t(revision);
    m_sii[0x0D] = uint16_t(revision >> 16);
}

void EcatSlave::SetMailboxLayout(uint16_t outOffset, uint16_t outSize, uint16_t inOffset, uint16_t inSize)
{
    Lock lock(m_mutex);
    m_sii[0x18] = outOffset;
    m_sii[0x19] = outSize;
    m_sii[0x1A] = inOffset;
    m_sii[0x1B] = inSize;
}

// Sets the behaviour and the protocol word in the SII together, so the slave answers CoE exactly
// when it announces it.
void EcatSlave::SetCoE(bool coe)
{
    Lock lock(m_mutex);
    m_coe = coe;
    m_sii[0x1C] = coe ? 0x0004 : 0x0000;
}

bool EcatSlave::HasCoE() const
{
    Lock lock(m_mutex);
    return m_coe;
}

void EcatSlave::SetSilentMailbox(bool silent, int answerFirst)
{
    Lock lock(m_mutex);
    m_silent = silent;
    m_answerFirst = std::max(answerFirst, 0);
}

// Changes the count, so it must be called once per request. With answerFirst 2, two requests are
// answered and the third is not; repeats dropped by their counter do not count.
bool EcatSlave::SilentNow()
{
    if (!m_silent)
        return false;
    if (m_answerFirst > 0) {
        --m_answerFirst;
        return false;
    }
    return true;
}

// The due time is fixed when a reply is queued, so replies already waiting keep theirs.
void EcatSlave::DelayMailboxReplies(int microseconds)
{
    Lock lock(m_mutex);
    m_delayUs = microseconds;
}

void EcatSlave::AbortObject(uint16_t index, uint8_t subindex, uint32_t code)
{
    Lock lock(m_mutex);
    if (code == 0)
        m_abortObjects.erase(Key(index, subindex));
    else
        m_abortObjects[Key(index, subindex)] = code;
}

void EcatSlave::AbortRequests(int requests, uint32_t code)
{
    Lock lock(m_mutex);
    m_abortRequests = requests;
    m_abortCode = code;
}

// Copied when a command starts, so a read already under way keeps its count.
void EcatSlave::SetEepromBusyPolls(int polls)
{
    Lock lock(m_mutex);
    m_siiBusyPolls = std::max(polls, 0);
}

// Applies from the next filled mailbox on; a request already held keeps its time.
void EcatSlave::HoldReceivedMailbox(int microseconds)
{
    Lock lock(m_mutex);
    m_holdUs = std::max(microseconds, 0);
}

void EcatSlave::RepeatPreviousReply(int requests)
{
    Lock lock(m_mutex);
    m_repeatRequests = requests;
}

void EcatSlave::EmergencyBeforeReply(int requests)
{
    Lock lock(m_mutex);
    m_emergencyRequests = requests;
}

void EcatSlave::RefuseState(uint8_t state, uint16_t alCode)
{
    Lock lock(m_mutex);
    if (alCode == 0)
        m_refuse.erase(state);
    else
        m_refuse[state] = alCode;
}

void EcatSlave::RestartOnWrite(uint16_t index, uint8_t subindex, int microseconds)
{
    Lock lock(m_mutex);
    m_restartObject = index ? Key(index, subindex) : 0;
    m_restartUs = microseconds > 0 ? microseconds : 0;
}

bool EcatSlave::IsRestarting() const
{
    Lock lock(m_mutex);
    // A restart ends only when someone checks it, so the query has to do that itself or it could
    // report a restart whose time is over.
    const_cast<EcatSlave*>(this)->CheckRestart();
    return m_restartEndUs >= 0;
}

int EcatSlave::Restarts() const
{
    Lock lock(m_mutex);
    return m_restarts;
}

// The end of a restart: the ESC is back as at power-on, its station address aside.
void EcatSlave::CheckRestart()
{
    // A negative end time means that no restart is under way.
    if (m_restartEndUs < 0)
        return;
    // The silence counts from when the master has taken the answer to the write.
    if (!m_pending.empty() || (m_mem[0x080D] & 0x08)) {
        // Each access renews the end while the answer is unread. The read that fetches it still
        // finds SM1 full here, so the silence is measured from that read.
        m_restartEndUs = NowUs() + m_restartUs;
        return;
    }
    if (NowUs() < m_restartEndUs)
        return;
    m_restartEndUs = -1;
    // Clears 0x0800 to 0x087F, which turns both mailboxes off and empties them; PREOP then needs
    // them configured again. The station address at 0x0010 lies outside this range.
    std::fill(m_mem.begin() + 0x0800, m_mem.begin() + 0x0880, uint8_t(0));
    SetAlStatus(kInit, false, 0);
    m_mem[0x0120] = kInit;
    m_pending.clear();
    m_segActive = false;
    // The master may start counting afresh, and its first request must not look like a repeat.
    m_requestCounter = 0;
}

// A restart under way goes on, and the object dictionary and the hook stay as they are.
void EcatSlave::ClearKnobs()
{
    Lock lock(m_mutex);
    m_silent = false;
    m_delayUs = 0;
    m_abortObjects.clear();
    m_abortRequests = 0;
    m_repeatRequests = 0;
    m_emergencyRequests = 0;
    m_refuse.clear();
    m_siiBusyPolls = 0;
    m_holdUs = 0;
}

std::vector<EcatSlave::LogEntry> EcatSlave::Log() const
{
    Lock lock(m_mutex);
    return m_log;
}

void EcatSlave::ClearLog()
{
    Lock lock(m_mutex);
    m_log.clear();
}

// Takes no lock itself, so Mutex() must be held when other threads may use the log.
void EcatSlave::AppendLog(const LogEntry& e)
{
    m_log.push_back(e);
}

std::vector<EcatSlave::SdoRequest> EcatSlave::Requests() const
{
    Lock lock(m_mutex);
    return m_requests;
}

void EcatSlave::ClearRequests()
{
    Lock lock(m_mutex);
    m_requests.clear();
}

} // namespace sim
