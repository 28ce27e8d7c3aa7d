#pragma once
// Drives on the in-process simulated segment for Tessvane's window tests: slaves seeded from the
// shipped model, and settings whose link is a master opened on them.
#include "link/ethercat/Adapters.h"
#include "link/tessvane/ECATMaster.h"
#include "params/tessvane/ParamDatabase.h"
#include "params/tessvane/SysParam.h"
#include "sim/ethercat/EcatDriveModel.h"
#include "tests/ethercat/EcatTestUtil.h"
#include "tests/support/TestEnv.h"

#include <QFile>

#include <sqlite3.h>

#include <functional>
#include <memory>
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

// The end of a test on the segment: the settings (whose link closes the master), the line, the
// adapter.
inline void CloseSegment(std::unique_ptr<tessvane::CSysParam>& settings,
                         std::unique_ptr<ecattest::InProcessLine>& line)
{
    settings.reset();
    line.reset();
    ecat::SetSimulatedAdapters({});
}

// The fixture database (tests/tessvane/data/Test_2.1.sql) as dir/name; empty when it cannot be made.
inline QString MakeFixtureDatabase(const QString& dir, const QString& name)
{
    QFile sql(testenv::SourceDir() + QStringLiteral("/tests/tessvane/data/Test_2.1.sql"));
    if (!sql.open(QIODevice::ReadOnly))
        return QString();
    const QString path = dir + QLatin1Char('/') + name;
    QFile::remove(path);
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok ? path : QString();
}

// One project module per position on `model` (added to the settings, which own both).
inline void AddModules(tessvane::CSysParam& settings, tessvane::CGlobalModule* model,
                       std::initializer_list<int> positions)
{
    settings.m_pGlobalModuleAgent->AddModule(model);
    for (int pos : positions) {
        tessvane::CProjectModule* m = tessvane::CreateProjectModule(model, QString::number(pos));
        settings.m_pProjectModuleAgent->m_Modules.Add(m, m);
    }
}

// Every parameter of the module's database as an object of the slave, holding raw(definition).
inline void SeedObjects(sim::EcatSlave& slave, const tessvane::CGlobalModule& model,
                        const std::function<std::int64_t(const tessvane::CGlobalVariable&)>& raw)
{
    for (const tessvane::CGlobalVariable* v : model.m_Variables) {
        const auto reg = uint16_t(v->m_nAddress);
        if (v->m_nWidth == 16)
            slave.SetObject16(sim::EcatDriveModel::ObjectIndex(reg), sim::EcatDriveModel::ObjectSubindex(reg),
                              uint16_t(raw(*v)));
        else
            slave.SetObject32(sim::EcatDriveModel::ObjectIndex(reg), sim::EcatDriveModel::ObjectSubindex(reg),
                              uint32_t(raw(*v)));
    }
}

} // namespace tvtest
