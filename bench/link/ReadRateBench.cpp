// 16-bit parameter reads through the drive link against the simulated drive: the read rate at
// 115200 baud 8-N-2 as a ratio to the wire limit, and the software overhead per read with the
// simulator's pacing off.
#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/SysParam.h"
#include "sim/drive/DriveSim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace kovalin;
using Clock = std::chrono::steady_clock;

namespace {

bool Connect(sim::DriveSim& drive)
{
    CModbusRTU2& master = *GetSysParam().m_pModbus;
    master.ClosePort();
    if (!drive.Start())
        return false;
    drive.SeedStatusRegisters();
    drive.SetRegister(0x0902, 1234);
    if (!master.OpenPort(QString::fromStdString(drive.SlavePath()), 115200, 0, 2))
        return false;
    GetSysParam().m_nSlaveAddr = 1;
    return true;
}

} // namespace

int main()
{
    CModbusRTUOper& link = GetSysParam().m_ModbusOper;
    {
        sim::DriveSim drive;
        if (!Connect(drive))
            return 1;
        auto pacing = sim::Pacing::FromFormat(115200, "8-N-2");
        drive.SetPacing(*pacing);
        const int reads = 1000;
        UINT v = 0;
        int failed = 0;
        auto t0 = Clock::now();
        for (int i = 0; i < reads; ++i)
            if (!link.ReadReg16(0x0902, &v, 1))
                ++failed;
        const double perRead = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / reads;
        // Request 8 + reply 7 characters of 11 bits, and one 1.75 ms silence per frame.
        const double wire = (8 + 7) * 11 * 1000.0 / 115200 + 2 * 1.75;
        std::printf("read_ratio_115200 %.3f\n", wire / perRead);
        std::printf("read_ms_115200 %.3f\n", perRead);
        std::printf("read_failures_115200 %d\n", failed);
    }
    {
        sim::DriveSim drive;
        if (!Connect(drive))
            return 1;
        std::vector<double> ms;
        UINT v = 0;
        for (int i = 0; i < 3000; ++i) {
            auto t0 = Clock::now();
            link.ReadReg16(0x0902, &v, 1);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("read_overhead_median_ms %.4f\n", ms[ms.size() / 2]);
        std::printf("read_overhead_p99_ms %.4f\n", ms[ms.size() * 99 / 100]);
    }
    return 0;
}
