#pragma once
// Page 6882 of the function view: the drive's 16 preset speed segments, the four acc-dec pairs
// P1603-P1610, the run mode, the end segment and the run-time unit; loaded from the drive or a
// ".smultitask" file, saved and downloaded.
#include "motion/kovalin/SpeedTask.h"
#include "shell/controls/TCard.h"

#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kovalin {

class CBaseControlEditControl;

class CMultiPreSpeedChildDialog : public TCard
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6882;
    static constexpr const char* kFileFilter = "Multi Speed Task File(*.smultitask);;All Files(*.*)";
    static constexpr const char* kAccCodes[8] = {"P1603", "P1604", "P1605", "P1606",
                                                 "P1607", "P1608", "P1609", "P1610"};

    explicit CMultiPreSpeedChildDialog(QWidget* parent = nullptr,
                                       std::optional<MotionEnv> env = std::nullopt);
    ~CMultiPreSpeedChildDialog() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;

    void OnBnClickedRestore();
    void OnBnClickedLoadFromDrive();
    void OnBnClickedDownload();
    void OnBnClickedApply();
    void OnBnClickedLoadFile();
    void OnBnClickedSaveFile();
    void OnCbnSelchangeUnit();
    BOOL LoadFile(const QString& path);
    BOOL WriteSpeedTaskFile(const QString& path) const;

    CSpeedTaskTable& Table() { return *m_table; }
    CBaseControlEditControl* AccControl(int i) const { return m_acc[static_cast<size_t>(i)]; }
    bool UpdateData();
    void Refresh();

private:
    void CreateAccControls();
    QComboBox* Combo(int id, const QStringList& items);

    std::optional<MotionEnv> m_env;
    std::unique_ptr<CSpeedTaskTable> m_table;
    std::array<CBaseControlEditControl*, 8> m_acc{};
    std::map<int, QWidget*> m_ctrls;
    QTableWidget* m_list = nullptr;
    QLineEdit* m_speed = nullptr;
    QLineEdit* m_runTime = nullptr;
    QLabel* m_speedRange = nullptr;
};

} // namespace kovalin
