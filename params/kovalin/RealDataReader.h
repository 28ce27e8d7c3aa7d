#pragma once
// The reads of the real-time monitor on a worker: one pass over the three shown codes at a time,
// posting a message when its texts are ready, so that a silent drive never holds up the window.
#include "platform/WindowMessage.h"

#include <QString>
#include <QStringList>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace kovalin {

class CCodeResolver;
class CModbusRTUOper;
class CThread;

// The candidate codes, in list order.
const QStringList& RealDataCandidateCodes();
// The value's bits as an unsigned number, most significant first, at least 10 digits.
QString RealDataBinaryText(std::uint32_t value);
// P0918 and P0920 as binary text, every other code as its display text; empty when the read fails.
QString ReadRealDataText(const CCodeResolver* codes, const QString& code, CModbusRTUOper* oper);

class CRealDataReader
{
public:
    using Codes = std::array<QString, 3>;
    // The text of one code's read; empty when it failed.
    using ReadText = std::function<QString(const QString& code)>;
    // Each finished pass posts `msg` to `target`.
    CRealDataReader(const CCodeResolver* codes, CModbusRTUOper* oper, platform::HWND target, UINT msg);
    // The same with another edition's read.
    CRealDataReader(ReadText read, platform::HWND target, UINT msg);
    // Joins the worker (a pass in progress ends first; its reads are bounded).
    ~CRealDataReader();
    CRealDataReader(const CRealDataReader&) = delete;
    CRealDataReader& operator=(const CRealDataReader&) = delete;

    // Starts a pass over the codes; false (nothing started) while one runs.
    bool RequestPass(const Codes& codes);
    bool IsBusy() const;
    // The texts of the last finished pass.
    Codes Texts() const;

private:
    static DWORD Worker(void* param);
    void Run(CThread* thread);

    ReadText m_read;
    platform::HWND m_target;
    UINT m_msg;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_busy = false;
    Codes m_codes;
    Codes m_texts;
    CThread* m_pThread = nullptr;
};

} // namespace kovalin
