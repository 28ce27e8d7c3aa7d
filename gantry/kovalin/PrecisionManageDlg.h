#pragma once
// The precision management dialogs: a tab window with the measurement page of the axis kind (tab 0,
// text 38501) and its compensation page (tab 1, 38500). Dialog 6817 for a ball screw, 6175 for a
// direct-drive rotary table and a linear motor. Closing (Esc too) destroys the pages at once: their
// workers are joined and their release written before the window goes.
#include "gantry/kovalin/PrecisionCompensateDlg.h"
#include "gantry/kovalin/PrecisionMeasureDlg.h"

#include <QDialog>

#include <functional>
#include <optional>

class QTabWidget;

namespace kovalin {

class CPrecisionManageHost : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDC_TAB_PARENT = 6737;
    static constexpr int IDC_TABS = 17404;

    using PageFactory = std::function<QDialog*(QWidget* tabs)>;
    CPrecisionManageHost(int templateId, QWidget* parent, const PageFactory& measure,
                         const PageFactory& compensate);
    ~CPrecisionManageHost() override;

    QTabWidget* Tabs() const { return m_tabs; }
    QDialog* MeasurePage() const { return m_measure; }
    QDialog* CompensatePage() const { return m_compensate; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void DestroyPages();

    QTabWidget* m_tabs = nullptr;
    QDialog* m_measure = nullptr;
    QDialog* m_compensate = nullptr;
};

class CBallScrewPrecisionManageDlg : public CPrecisionManageHost
{
    Q_OBJECT
public:
    static constexpr int IDD = 6817;
    // Without an environment the pages use the program's drive link and settings.
    explicit CBallScrewPrecisionManageDlg(QWidget* parent = nullptr,
                                          std::optional<MotionEnv> env = std::nullopt,
                                          const QString& settingsFile = QString());
};

class CDDRPrecisionManageDlg : public CPrecisionManageHost
{
    Q_OBJECT
public:
    static constexpr int IDD = 6175;
    explicit CDDRPrecisionManageDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                                    const QString& settingsFile = QString());
};

class CPrecisionManageDlg : public CPrecisionManageHost
{
    Q_OBJECT
public:
    static constexpr int IDD = 6175;
    explicit CPrecisionManageDlg(QWidget* parent = nullptr, std::optional<MotionEnv> env = std::nullopt,
                                 const QString& settingsFile = QString());
};

// The dialog of the selected model's axis: a linear direct drive, else a rotary one, else a ball
// screw.
MeasureAxis PrecisionAxisOf(bool linearMotor, bool ddrMotor);
CPrecisionManageHost* CreatePrecisionManageDialog(MeasureAxis axis, QWidget* parent,
                                                  std::optional<MotionEnv> env = std::nullopt,
                                                  const QString& settingsFile = QString());

} // namespace kovalin
