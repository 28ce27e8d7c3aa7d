#pragma once
// Shared fixtures of Fenwright's tests: records, containers and a download host that records
// what the worker posts.
#include "loader/BootData.h"
#include "loader/DownloadHost.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace fwtest {

// Ports made by the tests keep their traffic logs under the build tree, not in the user's home.
inline const bool kLogsInBuildTree = [] {
    qputenv("XDG_DATA_HOME",
            testenv::ScratchDir(QStringLiteral("fw_xdg_%1").arg(QCoreApplication::applicationPid()))
                .toLocal8Bit());
    return true;
}();

// A scratch folder of the running test case (ctest runs the cases of one binary in parallel).
inline QString TestDir()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    static QString dir;
    static std::string owner;
    const std::string me = std::string(info->test_suite_name()) + "_" + info->name();
    if (owner != me) {
        owner = me;
        dir = testenv::ScratchDir(QString::fromStdString("fw_" + me));
    }
    return dir;
}

inline fenwright::CBootData Record(WORD company, WORD line, WORD series, WORD model, WORD mcu, WORD fpga,
                                   WORD chip, std::vector<BYTE> payload, DWORD value = 0)
{
    fenwright::CBootData r;
    r.company = company;
    r.productLine = line;
    r.series = series;
    r.model = model;
    r.mcu = mcu;
    r.fpga = fpga;
    r.chipType = chip;
    r.payloadLength = static_cast<std::int64_t>(payload.size());
    r.payload = std::move(payload);
    r.payloadValue = value;
    return r;
}

inline std::vector<BYTE> Pattern(std::size_t n, unsigned seed = 1)
{
    std::vector<BYTE> v(n);
    unsigned x = seed * 2654435761u + 1;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = static_cast<BYTE>(x >> 16);
    }
    return v;
}

inline QString WriteFile(const QString& dir, const QString& name, const std::vector<BYTE>& bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

inline std::vector<BYTE> Concat(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The catalogue of the tests: line 2 "Line-2" with series 3 "Series-3" (model 4 "Model-4"), MCU 5,
// FPGA 6.
inline const char* kCatalogueXml = R"(<?xml version="1.0" encoding="utf-8"?>
<Version Value="1">
  <MCUs><MCU Id="5" Name="MCU-A"/><MCU Id="0x10" Name="MCU-B"/></MCUs>
  <FPGAs><FPGA Id="6" Name="FPGA-A"/></FPGAs>
  <Company Name="Maker" Id="1">
    <Productline Id="2" Name="Line-2">
      <ProductSeries Id="3" Name="Series-3">
        <Device Id="4" Name="Model-4" MCUId="5" FPGAId="6"><Boot Name="boot-4"/></Device>
        <Device Id="4" Name="Dup" MCUId="5" FPGAId="6"/>
        <Device Id="4" Name="Model-4b" MCUId="5" FPGAId="7"/>
      </ProductSeries>
    </Productline>
  </Company>
</Version>
)";

struct Posted
{
    UINT msg;
    WPARAM w;
    LPARAM l;
};

class RecordingHost : public fenwright::CDownloadHost
{
public:
    RecordingHost()
    {
        m_timings.reconnectPauseMs = 50;
        m_timings.baudPauseMs = 20;
    }
    ~RecordingHost() override { StopWorker(); }

    void PostToDialog(UINT msg, WPARAM w, LPARAM l) override
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        m_posted.push_back({msg, w, l});
    }
    std::vector<Posted> Posts() const
    {
        std::lock_guard<std::mutex> lock(m_postMutex);
        return m_posted;
    }
    // The step (1, and 4 as step 17) and error (2) codes in order, errors negative.
    std::vector<int> LogCodes() const
    {
        std::vector<int> out;
        for (const auto& p : Posts())
            if (p.msg == fenwright::WM_BURN_LOG && (p.w == 1 || p.w == 2 || p.w == 4))
                out.push_back(p.w == 4 ? 17 : p.w == 1 ? static_cast<int>(p.l) : -static_cast<int>(p.l));
        return out;
    }
    // The payload lengths step 17 carried, in order.
    std::vector<std::int64_t> DataLengths() const
    {
        std::vector<std::int64_t> out;
        for (const auto& p : Posts())
            if (p.msg == fenwright::WM_BURN_LOG && p.w == 4)
                out.push_back(static_cast<std::int64_t>(p.l));
        return out;
    }
    bool WaitDone(int timeoutMs) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            for (const auto& p : Posts())
                if (p.msg == fenwright::WM_BURN_DONE)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    mutable std::mutex m_postMutex;
    std::vector<Posted> m_posted;
};

} // namespace fwtest
