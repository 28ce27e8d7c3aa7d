#pragma once
// The gantry's motor parameter step without its window: the motor parameters of master and slave
// side by side, read from both, and the master's copied to the slave, which then restarts.
#include "gantry/kovalin/GantryParamList.h"
#include "gantry/kovalin/GantryWizard.h"

namespace kovalin {

class CGantryMotorSetting
{
public:
    enum Ctrl
    {
        IDC_LIST = 6695,
        IDC_SELECT_ALL = 6271,
        IDC_UPLOAD = 6893,
        IDC_COPY = 6894,
        IDC_MOTOR = 6923,
    };

    explicit CGantryMotorSetting(CGantryWizard& wizard);

    // One row per motor parameter of the model, in database order, both values its default.
    void BuildRows();
    // The access code to both, then every row from the master and the slave; FALSE at the first
    // failure (41005 master, 41006 slave), the rows read before keeping their values.
    BOOL Upload();
    // Every row's master value to the slave, then the wait for the slave to take them and the
    // restart question. Only after a complete Upload: the rows hold database defaults before.
    BOOL Copy();
    bool CopyEnabled() const { return m_bUploaded; }
    void SelectAll(bool marked);
    void ShowMotorParams();

    CGantryParamRows m_rows;
    CGantryParamListModel* Model() { return &m_model; }

private:
    CGantryWizard& m_wizard;
    CGantryParamListModel m_model;
    bool m_bUploaded = false;
};

} // namespace kovalin
