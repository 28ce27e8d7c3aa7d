#pragma once
// One simulated EtherCAT slave: the register space of its ESC as datagrams see it, with the AL
// state machine, the SII EEPROM interface, the two mailbox SyncManagers and a CoE SDO server
// over an object dictionary keyed by (index, subindex).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace sim {

// Answers SDO requests ahead of the object dictionary (the drive behaviours behind the register
// objects, say). Runs on the segment's thread under the slave's lock; it must not call the slave.
class EcatObjectHook
{
public:
    using Objects = std::map<uint32_t, std::vector<uint8_t>>; // (index << 8) | subindex
    enum class Answer
    {
        Pass,  // not this hook's object: the dictionary answers
        Done,  // upload: `data` holds the object; download: taken
        Abort, // answered with `abortCode`
        Silent // taken, never answered
    };
    virtual ~EcatObjectHook() = default;
    // `data`: download: the bytes sent; upload: filled by the hook.
    virtual Answer Sdo(Objects& objects, bool upload, uint16_t index, uint8_t subindex,
                       std::vector<uint8_t>& data, uint32_t& abortCode,
                       std::chrono::steady_clock::time_point now) = 0;
};

class EcatSlave
{
public:
    struct LogEntry
    {
        uint8_t cmd;
        uint16_t adp; // as the datagram arrived at this slave
        uint16_t ado;
        uint16_t length;
    };
    struct SdoRequest
    {
        bool upload;
        uint16_t index;
        uint8_t subindex;
        size_t size;                                // download: bytes sent; upload: 0
        std::vector<uint8_t> data;                  // download data
        uint8_t counter;                            // the mailbox counter of the request
        std::chrono::steady_clock::time_point time; // when the slave took it (the slave's clock)
        uint32_t abortCode = 0;                     // an abort the master sent (index, subindex, code)
    };

    // AL states.
    static constexpr uint8_t kInit = 1, kPreOp = 2, kBoot = 3, kSafeOp = 4, kOp = 8;
    // SII image defaults: receive mailbox (SM0) at 0x1000, send mailbox (SM1) at 0x1080, 128 bytes each.
    static constexpr uint16_t kMbxOut = 0x1000, kMbxIn = 0x1080, kMbxSize = 128;

    EcatSlave();
    virtual ~EcatSlave() = default;
    EcatSlave(const EcatSlave&) = delete;
    EcatSlave& operator=(const EcatSlave&) = delete;

    // ESC access by one datagram (the caller holds Mutex()): whether the ESC counts it (an empty
    // send mailbox is not read, a full receive mailbox not written).
    virtual bool EscRead(uint16_t ado, uint8_t* out, size_t length);
    virtual bool EscWrite(uint16_t ado, const uint8_t* in, size_t length);

    // Direct access (tests), under the slave's lock.
    uint16_t ConfiguredAddress() const; // register 0x0010
    uint16_t Reg16(uint16_t ado) const;
    void SetReg16(uint16_t ado, uint16_t value);
    uint8_t AlState() const; // 0x0130 without the error bit
    uint16_t AlStatusCode() const;

    // Object dictionary.
    void SetObject(uint16_t index, uint8_t subindex, const std::vector<uint8_t>& bytes);
    void SetObject16(uint16_t index, uint8_t subindex, uint16_t value);
    void SetObject32(uint16_t index, uint8_t subindex, uint32_t value);
    std::optional<std::vector<uint8_t>> Object(uint16_t index, uint8_t subindex) const;
    void RemoveObject(uint16_t index, uint8_t subindex);
    void ClearObjects();
    // Null: the dictionary alone answers.
    void SetObjectHook(std::shared_ptr<EcatObjectHook> hook);
    // The time of the SDO log and of the hook (default: the steady clock).
    void SetClock(std::function<std::chrono::steady_clock::time_point()> clock);

    // SII image.
    void SetIdentity(uint32_t vendor, uint32_t product, uint32_t revision);
    void SetMailboxLayout(uint16_t outOffset, uint16_t outSize, uint16_t inOffset, uint16_t inSize);
    void SetCoE(bool coe); // false: a foreign slave with no CoE in its SII (and no CoE answers)
    bool HasCoE() const;

    // Mailbox and state knobs. `requests`: the next n requests, -1 until cleared, 0 clears.
    // Requests are taken but never answered (after the next `answerFirst` were).
    void SetSilentMailbox(bool silent, int answerFirst = 0);
    void DelayMailboxReplies(int microseconds); // a reply is ready only this long after its request
    void AbortObject(uint16_t index, uint8_t subindex, uint32_t code); // code 0 clears
    void AbortRequests(int requests, uint32_t code);
    void SetEepromBusyPolls(int polls);         // the EEPROM reads busy this many polls after each command
    void HoldReceivedMailbox(int microseconds); // a request stays in SM0 (full) this long before it is taken
    void RepeatPreviousReply(int requests);     // the previous reply (its counter too) comes first
    void EmergencyBeforeReply(int requests);    // a CoE emergency comes first
    void RefuseState(uint8_t state, uint16_t alCode); // alCode 0 clears
    // A non-zero download to the object restarts the slave as a drive's software reset does: the
    // write is answered, then the mailbox is silent for `microseconds`, then the slave is back in
    // INIT with its mailboxes off until the master configures it again. Index 0 clears.
    void RestartOnWrite(uint16_t index, uint8_t subindex, int microseconds);
    bool IsRestarting() const;
    int Restarts() const;
    void ClearKnobs();

    std::vector<LogEntry> Log() const;
    void ClearLog();
    void AppendLog(const LogEntry& e);
    std::vector<SdoRequest> Requests() const;
    void ClearRequests();

    std::recursive_mutex& Mutex() const { return m_mutex; }

private:
    struct PendingReply
    {
        std::vector<uint8_t> mbx;
        int64_t dueUs;
    };
    bool IsWritable(uint16_t ado) const;
    void AlControl(uint8_t value);
    void SetAlStatus(uint8_t state, bool error, uint16_t code);
    bool MailboxConfigured() const;
    void SiiCommand();
    void PollSii(); // a read of the EEPROM status: the busy command runs down
    void TakeMailbox();
    void TakeHeldMailbox();
    void RepeatMailbox();
    bool SilentNow(); // counts the request it is asked for
    void HandleCoE(const std::vector<uint8_t>& mbx);
    void QueueReply(uint8_t service, const std::vector<uint8_t>& body, bool plain);
    void PumpMailbox();
    std::vector<uint8_t> SdoAbort(uint16_t index, uint8_t sub, uint32_t code) const;
    void ReplyUpload(uint16_t index, uint8_t sub, const std::vector<uint8_t>& data);
    std::chrono::steady_clock::time_point Now() const;
    void CheckRestart();
    uint16_t SmStart(int sm) const { return Reg16(uint16_t(0x0800 + 8 * sm)); }
    uint16_t SmLength(int sm) const { return Reg16(uint16_t(0x0802 + 8 * sm)); }
    bool SmActive(int sm) const { return m_mem[size_t(0x0806 + 8 * sm)] & 0x01; }
    static bool Take(int& n);

    std::vector<uint8_t> m_mem; // 64 KiB: registers below 0x1000, process memory above
    std::vector<uint16_t> m_sii;
    std::map<uint32_t, std::vector<uint8_t>> m_objects; // (index << 8) | subindex
    std::shared_ptr<EcatObjectHook> m_hook;
    std::function<std::chrono::steady_clock::time_point()> m_clock;
    mutable std::recursive_mutex m_mutex;
    std::vector<LogEntry> m_log;
    std::vector<SdoRequest> m_requests;
    std::deque<PendingReply> m_pending;
    std::vector<uint8_t> m_lastReply;
    std::vector<uint8_t> m_lastDelivered; // the last reply put into SM1, for the repeat request
    int64_t m_sm0TakenAt = 0;
    bool m_siiPending = false; // an EEPROM read under way
    int m_siiBusy = 0;         // polls it still reads busy
    uint8_t m_replyCounter = 0;
    uint8_t m_requestCounter = 0; // of the last request taken
    // Segmented upload in progress.
    std::vector<uint8_t> m_segData;
    size_t m_segOffset = 0;
    bool m_segActive = false;
    unsigned m_segToggle = 0;
    // Knobs.
    bool m_coe = true;
    bool m_silent = false;
    int m_answerFirst = 0;
    int m_delayUs = 0;
    int m_siiBusyPolls = 0;
    int m_holdUs = 0;
    std::map<uint32_t, uint32_t> m_abortObjects;
    int m_abortRequests = 0;
    uint32_t m_abortCode = 0;
    int m_repeatRequests = 0;
    int m_emergencyRequests = 0;
    std::map<uint8_t, uint16_t> m_refuse;
    uint32_t m_restartObject = 0; // (index << 8) | subindex; 0: none
    int m_restartUs = 0;
    int64_t m_restartEndUs = -1; // a restart under way ends then
    int m_restarts = 0;
};

} // namespace sim
