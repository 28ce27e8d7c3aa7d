#pragma once
// The digital inputs and outputs without windows: the function page's rows (function and polarity
// of one terminal), and the live monitor with forcing — the refresh cycle a worker runs, the force
// mode and force words, and the release that ends forcing.
#include "params/kovalin/IOConfigParam.h"
#include "setup/kovalin/ParamPage.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace kovalin {

// One terminal's row of the function page: two lists bound to its function and polarity codes.
class CDIDOSettingRow : public IPageItem
{
public:
    CDIDOSettingRow(const IOConfigParam& definition, CInterfaceModbusRtu* link, const CCodeResolver* codes);

    QString Label() const { return m_strLabel; }
    CParamValue& Function() { return m_function; }
    CParamValue& Polarity() { return m_polarity; }

    // Read by code, the value truncated; texts name the code. Write: the function first, then the
    // polarity (a failed polarity leaves the new function written). Defaults: no drive access.
    BOOL ReadFromDrive(QString& error) override;
    BOOL WriteToDrive(QString& error) override;
    void ShowDefaultValue() override;

private:
    const QString m_strLabel;
    CInterfaceModbusRtu* const m_link;
    const CCodeResolver* const m_codes;
    CParamValue m_function;
    CParamValue m_polarity;
};

// The function page: one row per DI, then one per DO, in definition order.
class CDigitalPageModel : public CParamPageModel
{
public:
    CDigitalPageModel(const IOConfigArray& inputs, const IOConfigArray& outputs, CInterfaceModbusRtu* link,
                      const CCodeResolver* codes);
    const std::vector<CDIDOSettingRow*>& Rows() const { return m_rows; }
    int InputRows() const { return m_nInputs; }

private:
    std::vector<CDIDOSettingRow*> m_rows;
    int m_nInputs = 0;
};

const SettingPageDesc& DigitalPage(); // 6821

// The monitor's drive side.
class CDIDOMonitorModel
{
public:
    static constexpr UINT kInputStatus = 2322;
    static constexpr UINT kOutputStatus = 2324;
    enum ForceMode
    {
        ForceOff = 0,
        ForceInputs = 1,
        ForceOutputs = 2,
        ForceBoth = 3,
    };

    struct Row
    {
        bool input = true;
        QString pin;
        QString name;
        QString functionCode;
        int bit = 0; // force and status bit; outside 0-15 the row cannot be forced
        // what the refresh found (a copy the worker publishes)
        WORD status = 0;
        QString functionText;
        // the force button
        bool forceEnabled = false;
        bool forceChecked = false;
        bool forceHigh = false; // the button reads "强制-H"
        bool LampOn() const { return bit >= 0 && bit < 16 && ((status >> bit) & 1); }
    };

    CDIDOMonitorModel(const IOConfigArray& inputs, const IOConfigArray& outputs, CInterfaceModbusRtu* link,
                      const CCodeResolver* codes);

    // --- the worker's side (any thread) ---
    // One status read and one function read per row; a failed status read changes nothing.
    void RefreshInputStatus();
    void RefreshOutputStatus();
    // Incremented after every refresh that changed the published rows.
    int Refreshes() const { return m_nRefreshes.load(); }

    // --- the user-interface thread ---
    // Copies of the rows as last published.
    std::vector<Row> Rows() const;
    ForceMode Mode() const { return m_mode; }
    // Button 6687 / 6689 / 6691 clicked to `checked`: the warning (answered in the prompt), then the
    // force mode. False when forcing did not start (declined, or the write failed: 6277 shown).
    bool EnableForce(ForceMode mode, bool checked, QWidget* owner);
    // Button 6688: 798 = 0 (6277 on failure), then the release; the rows' buttons go off.
    bool CloseForce(QWidget* owner);
    // A row's force button now `checked`: read-modify-write of its bit.
    void OnForceClicked(int row, bool checked);
    // 798 = 0, 799 = P0331's default (when the model knows P0331), 800 = 0. False when a write
    // failed (forcing may still be on).
    bool Release();

private:
    void Refresh(bool inputs);
    void SetRowButtons(bool inputs, bool enabled);

    CInterfaceModbusRtu* const m_link;
    const CCodeResolver* const m_codes;
    mutable std::mutex m_mutex; // the published rows
    std::vector<Row> m_rows;
    std::atomic<int> m_nRefreshes{0};
    ForceMode m_mode = ForceOff;
};

} // namespace kovalin
