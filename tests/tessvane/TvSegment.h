#pragma once
// Drives on the in-process simulated segment for Tessvane's window tests: slaves seeded from the
// shipped model, and settings whose link is a master opened on them.
#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/SysParam.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"

#include <string>

namespace tvtest {

inline QString ShippedModel()
{
    return testenv::BinDir() + QStringLiteral("/tessvane/RoruZiza/Devices/KV620E_2.1.mdb");
}

// Every CoE slave of the line holds the model's parameters at their defaults, firmware 2.1.
inline bool SeedFromShippedModel(ecattest::InProcessLine& line, int slaves, std::string* error)
{
    sim::EcatDriveModel drive;
    if (!drive.Load(ShippedModel().toStdString(), error))
        return false;
    for (int pos = 1; pos <= slaves; ++pos)
        drive.Seed(line.segment.Slave(pos), 21);
    return true;
}

// The line as the one simulated adapter, and a master on it as the settings' link, addressing
// `slave`. SetSimulatedAdapters({}) undoes the adapter.
inline bool LinkOnSegment(tessvane::CSysParam& settings, BYTE slave)
{
    const std::string desc = "sim0 (simulated)";
    ecat::SetSimulatedAdapters({{ecattest::kSimAdapter, desc}});
    auto* master = new tessvane::CECATMaster(QString::fromStdString(desc));
    settings.SetLink(master);
    settings.m_nSlaveAddr = slave;
    return master->Open();
}

} // namespace tvtest
