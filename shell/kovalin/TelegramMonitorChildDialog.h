#pragma once
// The PN Telegram Monitoring page: the words of a chosen telegram, control words on the right and
// status words on the left, each with its bits and its live value read from the drive.
#include "platform/WindowMessage.h"
#include "shell/controls/TCard.h"
#include "shell/kovalin/Telegram.h"

#include <mutex>

class QComboBox;
class QTableView;

namespace kovalin {

class CThread;
class TelegramListModel;

constexpr UINT WM_TELEGRAM_REFRESH = platform::WM_USER + 2; // 1026

class CTelegramMonitorChildDialog : public TCard, public platform::MessageReceiver
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6814;
    enum Direction
    {
        Send = 0,   // control words, list 1000
        Receive = 1 // status words, list 1001
    };

    explicit CTelegramMonitorChildDialog(QWidget* parent = nullptr);
    ~CTelegramMonitorChildDialog() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void OnTelegramChanged();
    void OnWordChanged(int direction);
    QString CellText(int direction, int row, int column) const;
    int ItemCount(int direction) const;
    CControlWord* SelectedWord(int direction) const;
    int LastValue(int direction) const;
    bool IsWorkerRunning() const;
    int RefreshCount() const { return m_nRefreshes; }

    CTelegramTable m_Telegrams;
    QComboBox* m_telegramBox = nullptr;  // 1005
    QComboBox* m_sendBox = nullptr;      // 1002
    QComboBox* m_receiveBox = nullptr;   // 1003
    QTableView* m_sendList = nullptr;    // 1000
    QTableView* m_receiveList = nullptr; // 1001

private:
    void ReadDirection(int direction);
    void StopWorker();
    static DWORD Worker(void* param);

    mutable std::mutex m_locks[2];
    CControlWord* m_selected[2] = {nullptr, nullptr};
    int m_lastValue[2] = {0x1234, 0x1234};
    TelegramListModel* m_models[2] = {nullptr, nullptr};
    CThread* m_pThread = nullptr;
    int m_nRefreshes = 0;
};

} // namespace kovalin
