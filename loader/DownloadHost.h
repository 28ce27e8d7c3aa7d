#pragma once
// The download of a container's records into the drive: the per-record procedure BurnRecord, the
// worker routine that runs it for each ticked record, and what both need of the dialog.
#include "loader/BootData.h"
#include "loader/CallbackEvent.h"
#include "loader/Catalogue.h"
#include "loader/ModbusRTU.h"
#include "loader/SeriesPort.h"
#include "platform/WindowMessage.h"
#include "thread/Thread.h"

#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fenwright {

constexpr UINT WM_BURN_PROGRESS = platform::WM_USER + 1; // 0 show, 2 percent, 3 result
// 0 label, 1 step, 2 error, 3 seconds, 4 step 17 with the payload length as lParam
constexpr UINT WM_BURN_LOG = platform::WM_USER + 3;
constexpr UINT WM_BURN_DONE = platform::WM_USER + 4; // the worker routine has returned

constexpr int kBaudRates[8] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};

// Step texts (3 to 20); 17 shows the payload length.
QString StepText(int code, std::int64_t payloadLength = 0);
// Error texts; 6 is the label check's message, 10 names the status the drive reported.
QString ErrorText(int code, const QString& checkMessage = {}, WORD status = 0);

// The label check of a record against the drive's 32 label bytes. FALSE with a message or with
// none (no catalogue entry to look the drive's values up in).
BOOL CheckLabel(const BYTE* label, const CBootData& record, const CCatalogue* catalogue, QString& message);

// The online-device text for a label: the series and model found in the first product line.
QString OnlineDeviceText(const BYTE* label, const CCatalogue* catalogue);

// Everything of the download that is not a widget: settings, records, catalogue, port, worker.
class CDownloadHost : public ICallbackEvent
{
public:
    struct Timings
    {
        int reconnectPauseMs = 1000;
        int reconnectRounds = 10;
        int baudPauseMs = 500;
        int afterRecordPauseMs = 300;
    };

    CDownloadHost();
    ~CDownloadHost() override;

    // ICallbackEvent
    void Notify(int type, int first, int second) override;
    BOOL IsQuit() override;

    // Starts the download worker over the ticked records; stops a running one first.
    void StartWorker();
    // Sets the quit flag and waits until the routine has returned.
    void StopWorker();
    // Sets the quit flag and returns at once; the routine ends by itself (after the YModem end
    // sequence when a transfer had begun) while everything it uses stays.
    void RequestQuit();
    // True from the start until the worker routine has returned.
    bool WorkerRunning() const { return m_bWorkerRunning.load(); }

    // What the worker posts; the dialog forwards it to its window.
    virtual void PostToDialog(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

    // The port path, rewritten by the worker when the drive comes back under another name.
    std::string GetPortName() const;
    void SetPortName(const std::string& name);

    // The label of the last record, handed over with WM_BURN_LOG 0.
    std::array<BYTE, 32> TakeOnlineLabel() const;
    void HandOverLabel(const BYTE* label);

    // Settings the worker reads while it runs (the dialog does not change them then).
    int m_nStation = 1;
    int m_nBaudIndex = 0;
    BOOL m_bRunAfterDownload = TRUE;
    QString m_strFileBox;
    BootDataList m_records;
    std::unique_ptr<CCatalogue> m_pCatalogue;
    std::unique_ptr<IPort> m_pPort;
    threadlib::CThread* m_pWorker = nullptr;
    CModbusRTU m_protocol;
    std::atomic<std::int64_t> m_curPayloadLength{0};
    QString m_strCheckError;
    WORD m_lastStatus = 0;
    Timings m_timings;
    // The system's ports, compared before and after the jump.
    std::function<std::vector<std::string>()> m_portLister;
    std::atomic<bool> m_bWorkerRunning{false};

private:
    mutable std::mutex m_mutex;
    std::string m_portName;
    std::array<BYTE, 32> m_label{};
};

// What BurnRecord returns when the quit flag stopped it between two steps (nothing reported).
constexpr int kBurnQuit = -1;

// One record: 0 on success, else the error code (also reported to the dialog), or kBurnQuit. The
// quit flag is looked at between the steps up to the YModem header (which makes the loader erase
// the flash), in every reconnect round and every baud-rate attempt and in the wait for the header's
// acknowledgement; once the header is out the current block and the end sequence are finished.
int BurnRecord(CDownloadHost* host, IPort* port, threadlib::CThread* worker, CBootData* record);

// The worker routine; its argument is the CThread whose custom data is the host.
DWORD DownloadWorker(void* param);

} // namespace fenwright
