#include "loader/DownloadHost.h"

#include "loader/YModemProtocol.h"
#include "platform/Log.h"
#include "platform/SerialPorts.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

namespace fenwright {

namespace {

constexpr int kAttempts = 5;
constexpr int kBootBaud = 115200;

void Sleep(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A pause that ends early when the worker is told to quit; false then.
bool Pause(threadlib::CThread* worker, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!worker->IsQuit()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return true;
        Sleep(static_cast<int>(std::min<long long>(left, 20)));
    }
    return false;
}

WORD Word(const BYTE* label, int index)
{
    return static_cast<WORD>(label[2 * index] | (label[2 * index + 1] << 8));
}

QString Num(int v)
{
    return QString::number(v);
}

// Name in the catalogue, else `fallback`.
template <class Node> QString NameOr(const Node* node, const QString& fallback)
{
    return node ? node->GetName() : fallback;
}

QString AnySeriesName(const CManufacturer& company, DWORD id)
{
    for (int i = 0; i < company.GetChildCount(); ++i)
        if (CProductModel* s = company.GetChildAt(i)->FindChildById(id); s && !s->GetName().isEmpty())
            return s->GetName();
    return QStringLiteral("未知");
}

QString AnyModelName(const CManufacturer& company, DWORD id)
{
    for (int i = 0; i < company.GetChildCount(); ++i) {
        const CProductLine* line = company.GetChildAt(i);
        for (int j = 0; j < line->GetChildCount(); ++j)
            if (CModuleType* m = line->GetChildAt(j)->FindChildById(id); m && !m->GetName().isEmpty())
                return m->GetName();
    }
    return QStringLiteral("未知");
}

template <class List> QString TypeName(const List& list, DWORD id)
{
    auto* t = list.Find(id);
    return t ? t->GetName() : Num(static_cast<int>(id));
}

} // namespace

QString StepText(int code, std::int64_t payloadLength)
{
    switch (code) {
    case 3:
        return QStringLiteral("串口打开成功");
    case 5:
        return QStringLiteral("读电子标签成功");
    case 7:
        return QStringLiteral("电子标签校验成功");
    case 9:
        return QStringLiteral("读伺服状态成功");
    case 12:
        return QStringLiteral("跳转请求成功");
    case 14:
        return QStringLiteral("设置波特率成功");
    case 16:
        return QStringLiteral("设置请求格式成功");
    case 17:
        return QStringLiteral("数据长度%1字节,开始下载数据...").arg(payloadLength);
    case 19:
        return QStringLiteral("开始擦除数据，请等待.....");
    case 20:
        return QStringLiteral("擦除数据完成，开始下载.....");
    default:
        return {};
    }
}

QString ErrorText(int code, const QString& checkMessage, WORD status)
{
    switch (code) {
    case 1:
        return QStringLiteral("内部错误");
    case 2:
        return QStringLiteral("串口打开失败");
    case 4:
        return QStringLiteral("读电子标签失败");
    case 6:
        return checkMessage;
    case 8:
        return QStringLiteral("读伺服状态失败");
    case 10:
        return QStringLiteral("伺服状态不允许升级(0x%1)")
            .arg(QStringLiteral("%1").arg(status, 4, 16, QLatin1Char('0')).toUpper());
    case 11:
        return QStringLiteral("跳转请求失败");
    case 13:
        return QStringLiteral("设置波特率失败");
    case 15:
        return QStringLiteral("设置请求格式失败");
    case 18:
        return QStringLiteral("数据下载失败");
    case 21:
        return QStringLiteral("擦除数据失败");
    case 22:
        return QStringLiteral("重连串口失败");
    default:
        return {};
    }
}

BOOL CheckLabel(const BYTE* label, const CBootData& r, const CCatalogue* catalogue, QString& message)
{
    message.clear();
    if (!label || !catalogue)
        return FALSE;
    const CManufacturer& company = catalogue->company;
    const WORD dCompany = Word(label, 0), dLine = Word(label, 1), dSeries = Word(label, 2),
               dModel = Word(label, 3), dMcu = Word(label, 4), dFpga = Word(label, 5);

    if (dCompany != 0xFFFF && dCompany != r.company) {
        message = QStringLiteral("公司代码校验失败, 烧录文件中公司代码为%1, 在线设备公司代码为%2")
                      .arg(r.company)
                      .arg(dCompany);
        return FALSE;
    }
    if (dLine != 0xFFFF && dLine != r.productLine) {
        message = QStringLiteral("产品线校验失败, 烧录文件中产品线为%1, 在线设备产品线为%2")
                      .arg(NameOr(company.FindChildById(r.productLine), Num(r.productLine)),
                           NameOr(company.FindChildById(dLine), QStringLiteral("未知")));
        return FALSE;
    }
    const CProductLine* line = company.FindChildById(dLine);
    if (!line)
        return FALSE;
    if (dSeries != 0xFFFF && dSeries != r.series) {
        const CProductModel* own = line->FindChildById(dSeries);
        message = QStringLiteral("产品系列校验失败, 烧录文件中产品系列为%1, 在线设备产品系列为%2")
                      .arg(NameOr(line->FindChildById(r.series), Num(r.series)),
                           own ? own->GetName() : AnySeriesName(company, dSeries));
        return FALSE;
    }
    const CProductModel* series = line->FindChildById(dSeries);
    if (!series)
        return FALSE;
    if (dModel != 0 && dModel != 0xFFFF && dModel != r.model) {
        const CModuleType* own = series->FindChildById(dModel);
        message = QStringLiteral("产品型号校验失败, 烧录文件中产品型号为%1, 在线设备产品型号为%2")
                      .arg(NameOr(series->FindChildById(r.model), Num(r.model)),
                           own ? own->GetName() : AnyModelName(company, dModel));
        return FALSE;
    }
    if (r.chipType == 0 && dMcu != 0xFFFF && dMcu != r.mcu) {
        if (catalogue->mcus.GetCount() == 0)
            return FALSE;
        message = QStringLiteral("MCU类型校验失败, 烧录文件中MCU型号为%1, 在线设备MCU型号为%2")
                      .arg(TypeName(catalogue->mcus, r.mcu), TypeName(catalogue->mcus, dMcu));
        return FALSE;
    }
    if (r.chipType == 2 && dFpga != 0xFFFF && dFpga != r.fpga) {
        if (catalogue->fpgas.GetCount() == 0)
            return FALSE;
        message = QStringLiteral("FPGA型号校验失败, 烧录文件中FPGA型号为%1, 在线设备FPGA型号为%2")
                      .arg(TypeName(catalogue->fpgas, r.fpga), TypeName(catalogue->fpgas, dFpga));
        return FALSE;
    }
    return TRUE;
}

QString OnlineDeviceText(const BYTE* label, const CCatalogue* catalogue)
{
    if (!label || !catalogue)
        return {};
    const CProductLine* line = catalogue->company.GetChildAt(0);
    if (!line)
        return {};
    const CProductModel* series = line->FindChildById(Word(label, 2));
    const CModuleType* model = line->FindModelByLabel(label, 32);
    if (!series || !model)
        return {};
    return QStringLiteral("在线设备:\r\n产品系列:%1\r\n产品型号:%2\r\n")
        .arg(series->GetName(), model->GetName());
}

CDownloadHost::CDownloadHost()
    : m_pCatalogue(std::make_unique<CCatalogue>()), m_pPort(std::make_unique<CSeriesPort>()),
      m_portLister([] { return platform::EnumerateSerialPorts(); })
{
    // A retrying exchange stops at the next attempt when the dialog closes.
    m_protocol.SetCancel([this] { return IsQuit() != FALSE; });
}

CDownloadHost::~CDownloadHost()
{
    StopWorker();
    m_records.RemoveAll(TRUE);
}

void CDownloadHost::Notify(int type, int first, int second)
{
    if (type == kProgress)
        PostToDialog(WM_BURN_PROGRESS, 2, second);
    else if (type == kLog)
        PostToDialog(WM_BURN_LOG, static_cast<WPARAM>(first), second);
}

BOOL CDownloadHost::IsQuit()
{
    return m_pWorker ? m_pWorker->IsQuit() : FALSE;
}

void CDownloadHost::StartWorker()
{
    StopWorker();
    auto* worker = new threadlib::CThread;
    worker->SetQuit(0);
    worker->SetCustomData(this);
    m_pWorker = worker;
    m_bWorkerRunning = true;
    if (!worker->StartThread(DownloadWorker, 0, worker)) {
        delete worker;
        m_pWorker = nullptr;
        m_bWorkerRunning = false;
        PostToDialog(WM_BURN_LOG, 2, 1);
        PostToDialog(WM_BURN_DONE, 0, 0);
    }
}

void CDownloadHost::RequestQuit()
{
    if (m_pWorker)
        m_pWorker->SetQuit(1);
}

void CDownloadHost::StopWorker()
{
    if (!m_pWorker)
        return;
    m_pWorker->SetQuit(1);
    delete m_pWorker; // waits until the routine has returned
    m_pWorker = nullptr;
}

std::string CDownloadHost::GetPortName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_portName;
}

void CDownloadHost::SetPortName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_portName = name;
}

std::array<BYTE, 32> CDownloadHost::TakeOnlineLabel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_label;
}

void CDownloadHost::HandOverLabel(const BYTE* label)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::memcpy(m_label.data(), label, m_label.size());
    }
    PostToDialog(WM_BURN_LOG, 0, 0);
}

namespace {

bool Reconnect(CDownloadHost* host, IPort* port, threadlib::CThread* worker,
               const std::vector<std::string>& before)
{
    for (int round = 0; round < host->m_timings.reconnectRounds; ++round) {
        if (!Pause(worker, host->m_timings.reconnectPauseMs))
            return false;
        port->Close();
        const std::string current = host->GetPortName();
        if (port->Open(current, kBootBaud, 8, 0, 2))
            return true;
        // Only a port that appeared since the jump can be the drive coming back under a new name;
        // any other port that opens is someone else's device.
        const std::vector<std::string> now =
            host->m_portLister ? host->m_portLister() : std::vector<std::string>{};
        for (const std::string& p : now) {
            if (p == current || std::find(before.begin(), before.end(), p) != before.end())
                continue;
            if (port->Open(p, kBootBaud, 8, 0, 2)) {
                platform::LogInfo(QStringLiteral("Drive came back on %1").arg(QString::fromStdString(p)));
                host->SetPortName(p);
                return true;
            }
        }
    }
    return false;
}

} // namespace

int BurnRecord(CDownloadHost* host, IPort* port, threadlib::CThread* worker, CBootData* record)
{
    auto step = [&](int code) { host->PostToDialog(WM_BURN_LOG, 1, code); };
    auto fail = [&](int code) {
        host->PostToDialog(WM_BURN_LOG, 2, code);
        return code;
    };
    if (!host || !port)
        return 1;
    if (!record || record->payload.empty() || record->payloadLength <= 0 || !worker)
        return fail(1);
    const std::time_t start = std::time(nullptr);
    const BYTE station = static_cast<BYTE>(host->m_nStation & 0xFF);

    if (!port->IsOpen() && !port->Open(host->GetPortName(), kBootBaud, 8, 0, 2))
        return fail(2);
    step(3);
    BYTE label[32] = {};
    int count = 0;
    if (!host->m_protocol.ReadLabel(station, port, kAttempts, label, &count))
        return fail(4);
    step(5);
    QString message;
    if (!CheckLabel(label, *record, host->m_pCatalogue.get(), message)) {
        host->m_strCheckError = message;
        return fail(6);
    }
    host->HandOverLabel(label);
    step(7);
    WORD status = 0;
    if (!host->m_protocol.ReadStatus(station, port, kAttempts, &status))
        return fail(8);
    if (status != 0x0300) {
        host->m_lastStatus = status;
        return fail(10);
    }
    step(9);
    if (worker->IsQuit())
        return kBurnQuit; // the drive still runs its application
    const std::vector<std::string> before =
        host->m_portLister ? host->m_portLister() : std::vector<std::string>{};
    WORD jump = 0;
    if (!host->m_protocol.RequestJump(station, port, kAttempts, &jump) || jump != 1)
        return fail(11);
    step(12);
    if (!Reconnect(host, port, worker, before))
        return worker->IsQuit() ? kBurnQuit : fail(22);
    const int index = host->m_nBaudIndex;
    bool baudSet = false;
    for (int i = 0; i < 4 && !baudSet; ++i) {
        if (!Pause(worker, host->m_timings.baudPauseMs))
            return kBurnQuit;
        baudSet = host->m_protocol.SetBaudRate(station, port, static_cast<WORD>(index), kAttempts);
    }
    if (worker->IsQuit())
        return kBurnQuit;
    if (!baudSet)
        return fail(13);
    if (index >= 0 && index <= 7 && kBaudRates[index] != kBootBaud) {
        port->Close();
        if (!port->Open(host->GetPortName(), kBaudRates[index], 8, 0, 2))
            return fail(2);
    }
    step(14);
    if (worker->IsQuit())
        return kBurnQuit;
    if (!host->m_protocol.SetRequestFormat(station, port, 0, static_cast<BYTE>(record->chipType), kAttempts))
        return worker->IsQuit() ? kBurnQuit : fail(15);
    if (worker->IsQuit())
        return kBurnQuit; // before the header: the flash stays as it is
    host->PostToDialog(WM_BURN_LOG, 4, static_cast<LPARAM>(record->payloadLength));
    QString name = host->m_strFileBox;
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    CYModemProtocol ymodem(host);
    if (!ymodem.Transfer(record->payloadLength, port, name, record->payload.data()))
        return worker->IsQuit() ? kBurnQuit : fail(18);
    host->PostToDialog(WM_BURN_LOG, 3, static_cast<LPARAM>(std::time(nullptr) - start));
    return 0;
}

DWORD DownloadWorker(void* param)
{
    auto* worker = static_cast<threadlib::CThread*>(param);
    if (!worker || !worker->GetCustomData())
        return 0;
    auto* host = static_cast<CDownloadHost*>(worker->GetCustomData());
    // Last of all: once it reads false the host may go.
    struct Out
    {
        CDownloadHost* host;
        ~Out() { host->m_bWorkerRunning = false; }
    } out{host};
    if (worker->IsQuit())
        return 0;
    IPort* port = host->m_pPort.get();
    host->PostToDialog(WM_BURN_PROGRESS, 0, 0);
    for (CBootData* record : host->m_records) {
        if (worker->IsQuit())
            break;
        // Only what the user sees ticked goes into the drive.
        if (!record->selected)
            continue;
        host->m_curPayloadLength = record->payloadLength;
        // Each record starts from 0%, so a failure never shows beside an earlier record's 100%.
        host->PostToDialog(WM_BURN_PROGRESS, 2, 0);
        const int result = BurnRecord(host, port, worker, record);
        if (result == kBurnQuit)
            break;
        if (result != 0) {
            host->PostToDialog(WM_BURN_PROGRESS, 3, 0);
            break;
        }
        host->PostToDialog(WM_BURN_PROGRESS, 3, 1);
        Sleep(host->m_timings.afterRecordPauseMs);
        const BYTE station = static_cast<BYTE>(host->m_nStation & 0xFF);
        if (host->m_protocol.SetRequestFormat(station, port, host->m_bRunAfterDownload ? 1 : 0,
                                              static_cast<BYTE>(record->chipType), kAttempts))
            host->PostToDialog(WM_BURN_LOG, 1, 16);
        else
            host->PostToDialog(WM_BURN_LOG, 2, 15);
    }
    port->Close();
    host->PostToDialog(WM_BURN_DONE, 0, 0);
    return 0;
}

} // namespace fenwright
