#include "params/kovalin/RealDataReader.h"

#include "link/kovalin/ModbusRTUOper.h"
#include "link/kovalin/Thread.h"
#include "params/kovalin/ParamByCode.h"

#include <chrono>

namespace kovalin {

const QStringList& RealDataCandidateCodes()
{
    static const QStringList codes{"P0900", "P0901", "P0902", "P0903", "P0904", "P0906", "P0910", "P0911",
                                   "P0912", "P0913", "P0914", "P0915", "P0917", "P0918", "P0920", "P0922",
                                   "P0923", "P0930", "P0932", "P0934", "P0936", "P0938", "P0940"};
    return codes;
}

QString RealDataBinaryText(std::uint32_t value)
{
    return QString::number(value, 2).rightJustified(10, QLatin1Char('0'));
}

QString ReadRealDataText(const CCodeResolver* codes, const QString& code, CModbusRTUOper* oper)
{
    if (code == QLatin1String("P0918") || code == QLatin1String("P0920")) {
        double value = 0;
        if (!ReadParamByCode(codes, code, oper, &value, 10))
            return {};
        return RealDataBinaryText(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
    }
    QString text;
    return ReadParamTextByCode(codes, code, oper, &text, 10) ? text : QString();
}

CRealDataReader::CRealDataReader(const CCodeResolver* codes, CModbusRTUOper* oper, platform::HWND target,
                                 UINT msg)
    : CRealDataReader([codes, oper](const QString& code) { return ReadRealDataText(codes, code, oper); },
                      target, msg)
{
}

CRealDataReader::CRealDataReader(ReadText read, platform::HWND target, UINT msg)
    : m_read(std::move(read)), m_target(target), m_msg(msg), m_pThread(new CThread)
{
    m_pThread->SetCustomData(this);
    m_pThread->StartThread(&CRealDataReader::Worker, 0, m_pThread);
}

CRealDataReader::~CRealDataReader()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_pThread->SetQuit(TRUE);
    }
    m_wake.notify_all();
    delete m_pThread; // joins
}

bool CRealDataReader::RequestPass(const Codes& codes)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_busy || m_pending)
            return false;
        m_codes = codes;
        m_pending = true;
    }
    m_wake.notify_all();
    return true;
}

bool CRealDataReader::IsBusy() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_busy || m_pending;
}

CRealDataReader::Codes CRealDataReader::Texts() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_texts;
}

DWORD CRealDataReader::Worker(void* param)
{
    auto* thread = static_cast<CThread*>(param);
    if (auto* reader = static_cast<CRealDataReader*>(thread->GetCustomData()))
        reader->Run(thread);
    return 0;
}

void CRealDataReader::Run(CThread* thread)
{
    for (;;) {
        Codes codes;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this, thread] { return m_pending || thread->IsQuit(); });
            if (thread->IsQuit())
                return;
            codes = m_codes;
            m_pending = false;
            m_busy = true;
        }
        Codes texts;
        for (size_t i = 0; i < codes.size() && !thread->IsQuit(); ++i)
            texts[i] = codes[i].isEmpty() ? QString() : m_read(codes[i]);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_texts = texts;
            m_busy = false;
        }
        platform::PostMessage(m_target, m_msg, 0, 0);
    }
}

} // namespace kovalin
