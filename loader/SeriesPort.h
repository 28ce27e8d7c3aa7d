#pragma once
// Fenwright's serial port over termios, logging every read and write to "log.txt".
#include "loader/MemoryFile.h"
#include "loader/Port.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>

namespace fenwright {

// One traffic-log line: "<time> writeData:len:<n>:" or " readData:", each byte "%02X ", LF.
QByteArray FormatTrafficLine(const QDateTime& when, bool write, const BYTE* data, int count);

// "log.txt" in Fenwright's writable data folder ($XDG_DATA_HOME/Fenwright); the folder is created.
QString DefaultTrafficLogPath();

class CSeriesPort : public IPort
{
public:
    enum OpenError
    {
        None = 0,
        NotFound = 1,
        AccessDenied = 2,
        OtherOpenFailure = 3,
        SettingFailed = 4
    };
    static constexpr std::int64_t kLogRotateBytes = 10 * 1024 * 1024;

    CSeriesPort();
    // A log at another place, rotated to "<path>.1" before it would pass `rotateBytes`.
    explicit CSeriesPort(const QString& logPath, std::int64_t rotateBytes = kLogRotateBytes);
    ~CSeriesPort() override;

    BOOL Open(const std::string& device, int baud, int dataBits, int parity, int stopBits) override;
    BOOL Close() override;
    BOOL IsOpen() override { return m_bOpen; }
    int Write(const BYTE* data, int count) override;
    int Read(BYTE* buffer, int maxCount) override;
    int Queued() override;
    void WaitReadable(int timeoutMs) override;

    int GetOpenError() const { return m_openError; }
    int GetBaudRate() const { return m_baud; }
    const std::string& GetDevice() const { return m_device; }
    BOOL LastWriteSucceeded() const { return m_bLastWrite; }

private:
    void Log(bool write, const BYTE* data, int count);

    std::string m_device;
    int m_baud = 0;
    int m_dataBits = 8;
    int m_parity = 0;
    int m_stopBits = 2;
    int m_fd = -1;
    BOOL m_bOpen = FALSE;
    BOOL m_bLastWrite = FALSE;
    int m_openError = None;
    QString m_logPath;
    std::int64_t m_rotateBytes;
    CMemoryFile m_log;
};

} // namespace fenwright
