#pragma once
// Page 6881 of the function view: the drive's 16 preset position segments as in the task editor,
// downloaded to the drive without running them.
#include "motion/kovalin/MultiTask.h"
#include "shell/controls/TCard.h"

#include <memory>
#include <optional>

namespace kovalin {

class CMultiTaskWidgets;

class CMultiPrePositionChildDialog : public TCard
{
    Q_OBJECT
public:
    static constexpr UINT IDD = 6881;
    static constexpr int IDC_DOWNLOAD = 6623;

    explicit CMultiPrePositionChildDialog(QWidget* parent = nullptr,
                                          std::optional<MotionEnv> env = std::nullopt);
    ~CMultiPrePositionChildDialog() override;

    BOOL OnInitDialog() override;
    void OnBnClickedDownload();
    CMultiTaskTable& Table() { return *m_table; }

private:
    std::optional<MotionEnv> m_env;
    std::unique_ptr<CMultiTaskTable> m_table;
    CMultiTaskWidgets* m_widgets = nullptr;
};

} // namespace kovalin
