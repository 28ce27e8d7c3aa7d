#include "link/tessvane/ECATMaster.h"

#include "link/ethercat/Master.h"
#include "link/tessvane/LinkSettings.h"
#include "platform/Sync.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace tessvane {

namespace {
using Guard = std::lock_guard<std::recursive_mutex>;

std::int64_t Widen(UINT raw, int width, int sign)
{
    if (width == 16)
        return sign ? std::int64_t(std::int16_t(raw & 0xFFFF)) : std::int64_t(raw & 0xFFFF);
    return sign ? std::int64_t(std::int32_t(raw)) : std::int64_t(std::uint32_t(raw));
}
} // namespace

CECATMaster::CECATMaster(const QString& adapterDescription) : m_strAdapterDesc(adapterDescription) {}

CECATMaster::~CECATMaster()
{
    ecat::ec_close();
}

QString CECATMaster::AdapterName() const
{
    Guard lock(m_Lock);
    return m_strAdapterName;
}

BOOL CECATMaster::Open()
{
    const QString name = FindAdapterName(m_strAdapterDesc);
    Guard lock(m_Lock);
    m_strAdapterName = name;
    m_bOpen = 0;
    if (ecat::ec_init(name.toLocal8Bit().constData()) <= 0)
        return FALSE;
    if (ecat::ec_config_init(false) < 1) {
        ecat::ec_close();
        return FALSE;
    }
    ecat::ec_readstate();
    m_bOpen = 1;
    return TRUE;
}

int CECATMaster::ScanSlaves(std::vector<std::pair<int, int>>& out)
{
    out.clear();
    if (!IsLinkOpen())
        return 0;
    Guard lock(m_Lock);
    for (int pos = 1; pos <= ecat::ec_slavecount; ++pos) {
        UINT v = 0;
        int value = -1;
        if (!ecat::ec_getslave(pos).configerror.empty())
            value = kScanConfigFailed; // our drive may well be there: not a foreign device
        else if (ReadReg16(BYTE(pos), 0x0200, &v, 10))
            value = int(v);
        out.emplace_back(pos, value);
    }
    return 1;
}

QString CECATMaster::ConfigFailure(int position) const
{
    Guard lock(m_Lock);
    return QString::fromStdString(ecat::ec_getslave(position).configerror);
}

bool CECATMaster::SlaveOk(BYTE slave) const
{
    // Position 0 would address no slave; refused like a position past the end.
    return m_bOpen && slave >= 1 && int(slave) <= ecat::ec_slavecount;
}

BOOL CECATMaster::ReadReg16(BYTE slave, UINT reg, UINT* value, int retries)
{
    Guard lock(m_Lock);
    if (!SlaveOk(slave))
        return FALSE;
    for (int i = 0; i < retries && !platform::CCancelScope::IsCancelled(); ++i) {
        uint8_t buf[9];
        std::memset(buf, 0, sizeof buf);
        int size = sizeof buf;
        if (ecat::ec_SDOread(slave, RegisterIndex(reg), RegisterSubindex(reg), false, &size, buf,
                             kSdoTimeoutUs) > 0) {
            if (value)
                *value = UINT(buf[0] | (buf[1] << 8));
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CECATMaster::ReadReg32(BYTE slave, UINT reg, UINT* value, BOOL /*lowWordFirst*/, int /*retries*/)
{
    Guard lock(m_Lock);
    // A caller that stops (its cancel scope) starts no exchange, as on the serial link.
    if (!SlaveOk(slave) || platform::CCancelScope::IsCancelled())
        return FALSE;
    uint8_t buf[9];
    std::memset(buf, 0, sizeof buf);
    int size = sizeof buf;
    const int wkc =
        ecat::ec_SDOread(slave, RegisterIndex(reg), RegisterSubindex(reg), false, &size, buf, kSdoTimeoutUs);
    if (value)
        *value = UINT(buf[0]) | (UINT(buf[1]) << 8) | (UINT(buf[2]) << 16) | (UINT(buf[3]) << 24);
    return wkc > 0;
}

BOOL CECATMaster::WriteReg16(BYTE slave, UINT reg, UINT value, int /*retries*/)
{
    Guard lock(m_Lock);
    // A caller that stops (its cancel scope) starts no exchange, as on the serial link.
    if (!SlaveOk(slave) || platform::CCancelScope::IsCancelled())
        return FALSE;
    const uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
    return ecat::ec_SDOwrite(slave, RegisterIndex(reg), RegisterSubindex(reg), false, 2, b, kSdoTimeoutUs) >
           0;
}

BOOL CECATMaster::WriteReg32(BYTE slave, UINT reg, UINT value, BOOL /*lowWordFirst*/, int /*retries*/)
{
    Guard lock(m_Lock);
    // A caller that stops (its cancel scope) starts no exchange, as on the serial link.
    if (!SlaveOk(slave) || platform::CCancelScope::IsCancelled())
        return FALSE;
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return ecat::ec_SDOwrite(slave, RegisterIndex(reg), RegisterSubindex(reg), false, 4, b, kSdoTimeoutUs) >
           0;
}

bool CECATMaster::ReadRaw(BYTE slave, int address, int width, int sign, int attempts16, int retries32,
                          std::int64_t* raw)
{
    UINT v = 0;
    CLinkSettings* s = GetLinkSettings();
    const BOOL ok = width == 16
                        ? ReadReg16(slave, UINT(address), &v, attempts16)
                        : ReadReg32(slave, UINT(address), &v, s ? s->LinkLowWordFirst() : FALSE, retries32);
    if (ok)
        *raw = Widen(v, width, sign);
    return ok;
}

BOOL CECATMaster::ReadParamByCode(BYTE slave, const QString& code, double* value, int retries)
{
    CLinkSettings* s = GetLinkSettings();
    const CLinkParamDef* def = s ? s->LinkFindParam(slave, code) : nullptr;
    if (!def)
        return FALSE;
    std::int64_t raw = 0;
    if (!ReadRaw(slave, def->LinkAddress(), def->LinkWidth(), def->LinkSign(), retries, retries, &raw))
        return FALSE;
    if (value)
        *value = def->RawToValue(raw);
    return TRUE;
}

BOOL CECATMaster::ReadParamTextByCode(BYTE slave, const QString& code, QString* text, int retries)
{
    CLinkSettings* s = GetLinkSettings();
    const CLinkParamDef* def = s ? s->LinkFindParam(slave, code) : nullptr;
    if (!def)
        return FALSE;
    std::int64_t raw = 0;
    if (!ReadRaw(slave, def->LinkAddress(), def->LinkWidth(), def->LinkSign(), 10, retries, &raw))
        return FALSE;
    if (text)
        *text = def->FormatValue(def->RawToValue(raw));
    return TRUE;
}

BOOL CECATMaster::WriteParamByCode(BYTE slave, const QString& code, double value, int retries)
{
    CLinkSettings* s = GetLinkSettings();
    const CLinkParamDef* def = s ? s->LinkFindParam(slave, code) : nullptr;
    if (!def)
        return FALSE;
    const UINT raw = UINT(std::uint64_t(def->ValueToRaw(value)) & 0xFFFFFFFFu);
    if (def->LinkWidth() == 16)
        return WriteReg16(slave, UINT(def->LinkAddress()), raw, 10);
    return WriteReg32(slave, UINT(def->LinkAddress()), raw, s->LinkLowWordFirst(), retries);
}

BOOL CECATMaster::ReadParamToRecord(BYTE slave, const QString& code, int retries)
{
    CLinkSettings* s = GetLinkSettings();
    CLinkValueRecord* record = s ? s->LinkFindRecord(slave, code) : nullptr;
    const CLinkParamDef* def = record ? record->LinkDefinition() : nullptr;
    if (!def)
        return FALSE;
    // Link lock first, then the record's own lock (inside SetValueText).
    Guard lock(m_Lock);
    BOOL result = FALSE;
    for (int i = 0; i < retries && !platform::CCancelScope::IsCancelled(); ++i) {
        std::int64_t raw = 0;
        result = ReadRaw(slave, def->LinkAddress(), def->LinkWidth(), def->LinkSign(), 10, 10, &raw);
        if (result) {
            record->SetValueText(def->GetValueText(raw));
            return TRUE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (retries > 0)
        record->SetValueText(QStringLiteral("--"));
    return result;
}

BOOL CECATMaster::ReadScopeBlock(BYTE slave, WORD block, BYTE* out)
{
    Guard lock(m_Lock);
    if (!SlaveOk(slave) || !out || block >= kScopeBlockLimit)
        return FALSE;
    // The upload writes into its buffer before it can fail: the caller's buffer is filled only
    // when a whole block came.
    uint8_t data[kScopeBlockBytes];
    int size = sizeof data;
    if (ecat::ec_SDOread(slave, WORD(kScopeBlockObject + block), kScopeBlockSubindex, false, &size, data,
                         kSdoTimeoutUs) <= 0 ||
        size != kScopeBlockBytes)
        return FALSE;
    std::memcpy(out, data, sizeof data);
    return TRUE;
}
BOOL CECATMaster::ReadRegisters(BYTE, UINT, UINT, BYTE*, int*)
{
    return FALSE;
}
BOOL CECATMaster::WriteRegisters(BYTE, UINT, const WORD*, int)
{
    return FALSE;
}
BOOL CECATMaster::WriteRegisterBytes(BYTE, UINT, int, const BYTE*)
{
    return TRUE;
}
void CECATMaster::StopContinuousUpload(BYTE) {}
void CECATMaster::SetStreamConsumer(InterfaceOSCDataChang*) {}
void CECATMaster::ClearStreamConsumer() {}
BOOL CECATMaster::IsContinuousUpload()
{
    return m_bContinuous;
}
int CECATMaster::GetLastLinkError()
{
    return m_nLastError;
}

BOOL CECATMaster::IsLinearMotor()
{
    CLinkSettings* s = GetLinkSettings();
    return s ? s->LinkLinearMotor() : FALSE;
}

BOOL CECATMaster::CheckPoleIdentify()
{
    CLinkSettings* s = GetLinkSettings();
    return s ? CInterfaceModbusRtu::CheckPoleIdentify(s->LinkSlaveAddress()) : FALSE;
}

BOOL CECATMaster::IsLinkOpen()
{
    // No lock: the question must not wait behind another thread's transfer.
    return m_bOpen.load();
}

void CECATMaster::CloseLink()
{
    Guard lock(m_Lock);
    ecat::ec_close();
    m_bOpen = 0;
    ecat::ec_slavecount = 0;
}

BOOL CECATMaster::Reconnect()
{
    if (IsLinkOpen())
        CloseLink();
    return Open();
}

void ListAdapterDescriptions(QStringList& out)
{
    out.clear();
    ecat::ec_adaptert* list = ecat::ec_find_adapters();
    for (ecat::ec_adaptert* a = list; a; a = a->next)
        out.append(QString::fromLocal8Bit(a->desc));
    ecat::ec_free_adapters(list);
}

QString FindAdapterName(const QString& description)
{
    QString name;
    ecat::ec_adaptert* list = ecat::ec_find_adapters();
    for (ecat::ec_adaptert* a = list; a; a = a->next) {
        if (QString::fromLocal8Bit(a->desc) == description) {
            name = QString::fromLocal8Bit(a->name);
            break;
        }
    }
    ecat::ec_free_adapters(list);
    return name;
}

} // namespace tessvane
