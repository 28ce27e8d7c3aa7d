/*
 * Reads and writes the function and polarity of each digital terminal, and watches and forces the
 * terminals live. The setting rows work on parameter codes through the link and report the first
 * code that fails. The monitor keeps a fixed set of rows behind a mutex: a refresh publishes
 * status and function texts into them, while the force methods change their button states. Link
 * traffic is kept outside that mutex, so a slow drive doesn't block those who only want a copy of
 * the rows.
 */
#include "setup/kovalin/DigitalIO.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "params/DIDOForce.h"
#include "params/kovalin/ParamByCode.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <cstdint>

namespace kovalin {

namespace {

QString Failed(const char* text, const QString& code)
{
    return FormatText(QString::fromUtf8(text), {code});
}

} // namespace

CDIDOSettingRow::CDIDOSettingRow(const IOConfigParam& definition, CInterfaceModbusRtu* link,
                                 const CCodeResolver* codes)
    : m_strLabel(definition.m_strName), m_link(link), m_codes(codes),
      m_function(CParamValue::Combo, link, codes), m_polarity(CParamValue::Combo, link, codes)
{
    m_function.BindParameter(definition.m_strFuncName);
    m_polarity.BindParameter(definition.m_strPolarityName);
    // the lists first show the defaults, not the drive's values
    ShowDefaultValue();
}

// Stops at the first failure, so when the polarity can't be read the function list already shows
// the drive's value.
BOOL CDIDOSettingRow::ReadFromDrive(QString& error)
{
    for (CParamValue* list : {&m_function, &m_polarity}) {
        double value = 0;
        const QString code = list->BoundCode();
        if (!ReadParamByCode(m_codes, code, m_link, &value, 10)) {
            error = Failed("参数[%s]上传失败。", code);
            return FALSE;
        }
        // The cast drops any fraction, so 3.9 would select the entry for 3.
        list->SelectValue(static_cast<std::int64_t>(value));
    }
    return TRUE;
}

// The selection is tested before the value is taken, so nothing is sent for a list without a
// choice. The value goes out as a whole number.
BOOL CDIDOSettingRow::WriteToDrive(QString& error)
{
    for (CParamValue* list : {&m_function, &m_polarity}) {
        const QString code = list->BoundCode();
        // a list without a choice stops the pass with its code, as a failed write does
        if (list->Selection() < 0 ||
            !WriteParamByCode(m_codes, code, m_link,
                              static_cast<double>(static_cast<std::uint32_t>(list->GetValue())))) {
            error = Failed("参数[%s]下载失败。", code);
            return FALSE;
        }
    }
    return TRUE;
}

void CDIDOSettingRow::ShowDefaultValue()
{
    m_function.ShowDefaultValue();
    m_polarity.ShowDefaultValue();
}

const SettingPageDesc& DigitalPage()
{
    static const SettingPageDesc desc{6821,
                                      "CDigitalSettingChildDlg",
                                      SettingPageDesc::ButtonPage,
                                      "下载成功",
                                      "读取成功",
                                      {},
                                      {},
                                      PageLineDesc{6560, QRect(10, 50, 860, 2)},
                                      {}};
    return desc;
}

CDigitalPageModel::CDigitalPageModel(const IOConfigArray& inputs, const IOConfigArray& outputs,
                                     CInterfaceModbusRtu* link, const CCodeResolver* codes)
    : CParamPageModel(DigitalPage(), link, codes)
{
    for (const IOConfigArray* list : {&inputs, &outputs})
        for (const IOConfigParam& definition : *list) {
            auto row = std::make_unique<CDIDOSettingRow>(definition, link, codes);
            // The raw pointer is taken before the move. AddItem receives the ownership, so m_rows
            // only points at the rows and must not delete them.
            m_rows.push_back(row.get());
            AddItem(std::move(row));
        }
    // Marks where the outputs begin: with 5 inputs and 3 outputs, rows 0 to 4 are inputs and rows
    // 5 to 7 outputs.
    m_nInputs = static_cast<int>(inputs.size());
}

CDIDOMonitorModel::CDIDOMonitorModel(const IOConfigArray& inputs, const IOConfigArray& outputs,
                                     CInterfaceModbusRtu* link, const CCodeResolver* codes)
    : m_link(link), m_codes(codes)
{
    for (const IOConfigArray* list : {&inputs, &outputs})
        for (const IOConfigParam& d : *list) {
            Row row;
            row.input = list == &inputs;
            row.pin = d.m_strPin;
            row.name = d.m_strName;
            row.functionCode = d.m_strFuncName;
            row.bit = d.m_nForceIndex;
            m_rows.push_back(row);
        }
}

void CDIDOMonitorModel::RefreshInputStatus()
{
    Refresh(true);
}

void CDIDOMonitorModel::RefreshOutputStatus()
{
    Refresh(false);
}

// Works in three steps: copy the function codes under the lock, read the drive without it, publish
// under the lock again. The indices stay valid in between because rows are added only in the
// constructor.
void CDIDOMonitorModel::Refresh(bool inputs)
{
    UINT status = 0;
    if (!m_link || !m_link->ReadReg16(inputs ? kInputStatus : kOutputStatus, &status, 10))
        return; // the lamps keep their last state
    std::vector<std::pair<size_t, QString>> texts;
    {
        std::lock_guard lock(m_mutex);
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].input == inputs)
                texts.emplace_back(i, m_rows[i].functionCode);
    }
    // the reads outside the lock: the user-interface thread never waits for the link here
    for (auto& [row, text] : texts) {
        // The string serves twice: it brings the code in and takes the function text out. It is
        // cleared first, so an unknown code or a failed read publishes an empty text rather than
        // the code.
        CDBPARAMETER record;
        const QString code = text;
        text.clear();
        if (m_codes && m_codes->ResolveCode(code, record) && ReadParamToRecord(m_codes, &record, m_link, 10))
            text = record.m_strValue;
    }
    std::lock_guard lock(m_mutex);
    for (const auto& [row, text] : texts) {
        // Each row of the group gets the whole word and LampOn picks its bit: 0x0005 lights the
        // rows with bits 0 and 2. Only these two fields are written, so a force state set during
        // the reads survives.
        m_rows[row].status = static_cast<WORD>(status);
        m_rows[row].functionText = text;
    }
    ++m_nRefreshes;
}

std::vector<CDIDOMonitorModel::Row> CDIDOMonitorModel::Rows() const
{
    std::lock_guard lock(m_mutex);
    return m_rows;
}

// Takes the mutex itself, and std::mutex is not recursive, so callers must not hold it. A row
// whose bit lies outside the 16-bit force word stays disabled whatever is asked.
void CDIDOMonitorModel::SetRowButtons(bool inputs, bool enabled)
{
    std::lock_guard lock(m_mutex);
    for (Row& row : m_rows)
        if (row.input == inputs)
            row.forceEnabled = enabled && row.bit >= 0 && row.bit < 16;
}

bool CDIDOMonitorModel::EnableForce(ForceMode mode, bool checked, QWidget* owner)
{
    QString warning;
    if (mode == ForceInputs)
        warning = LoadResString(38100);
    else if (mode == ForceOutputs)
        warning = LoadResString(38101);
    else
        warning = QStringLiteral("%1\n%2").arg(LoadResString(38100), LoadResString(38101));
    // Any answer but Yes goes through CloseForce, so declining also ends a force mode that was
    // already on.
    if (platform::MessageBox(owner, warning, QString(), MB_YESNO | MB_ICONWARNING) != IDYES) {
        CloseForce(owner);
        return false;
    }
    if (!m_link || !params::WriteForceMode(*m_link, static_cast<UINT>(mode))) {
        platform::MessageBox(owner, LoadResString(6277));
        return false;
    }
    // Reached only after the drive took the mode; a failed write leaves the old mode and buttons
    // as they were.
    m_mode = mode;
    // Both groups are set on every change, so going from ForceInputs to ForceOutputs also disables
    // the input rows' buttons.
    SetRowButtons(true, (mode == ForceInputs || mode == ForceBoth) && checked);
    SetRowButtons(false, (mode == ForceOutputs || mode == ForceBoth) && checked);
    return true;
}

bool CDIDOMonitorModel::CloseForce(QWidget* owner)
{
    if (!m_link || !params::WriteForceMode(*m_link, params::kForceOff)) {
        platform::MessageBox(owner, LoadResString(6277));
        return false;
    }
    Release();
    m_mode = ForceOff;
    // Locked only after the writes to the drive, so a refresh in progress is not held up by them.
    std::lock_guard lock(m_mutex);
    for (Row& row : m_rows) {
        row.forceEnabled = false;
        row.forceChecked = false;
        row.forceHigh = false;
    }
    return true;
}

// The row is copied under the lock and the drive is accessed without it. The bit is usable as a
// shift count because SetRowButtons enables a button only for bits 0 to 15.
void CDIDOMonitorModel::OnForceClicked(int index, bool checked)
{
    Row row;
    {
        std::lock_guard lock(m_mutex);
        if (index < 0 || index >= static_cast<int>(m_rows.size()))
            return;
        row = m_rows[static_cast<size_t>(index)];
    }
    if (!m_link)
        return;
    const auto group = row.input ? params::ForceGroup::Inputs : params::ForceGroup::Outputs;
    const params::ForceLevelResult result = params::SetForceLevel(*m_link, group, row.bit, checked);
    if (!result.read)
        return; // nothing written, the button's text stays
    std::lock_guard lock(m_mutex);
    m_rows[static_cast<size_t>(index)].forceChecked = checked;
    // The level is taken from the resulting word, not from the click: with word 0x0004 and bit 2,
    // (4 >> 2) & 1 gives 1 and the button reads high.
    m_rows[static_cast<size_t>(index)].forceHigh = (result.word >> row.bit) & 1;
}

bool CDIDOMonitorModel::Release()
{
    if (!m_link)
        return false;
    // Stays empty when P0331 can't be resolved, which tells ReleaseForce that there is no default
    // for the input word. Otherwise the low 16 bits of the default are passed.
    std::optional<WORD> inputs;
    CDBPARAMETER p0331;
    if (m_codes && m_codes->ResolveCode(QStringLiteral("P0331"), p0331))
        inputs = static_cast<WORD>(p0331.m_nDefault & 0xFFFF);
    return params::ReleaseForce(*m_link, inputs);
}

} // namespace kovalin
