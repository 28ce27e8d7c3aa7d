#pragma once
// The precision compensation page without its window, for a ball screw (two-way table, two
// compensation selections, backlash), a linear direct drive and a rotary table (one-way tables):
// the table and its settings, loading and saving files, download and upload, the compensation
// switch, the backlash options, and the status watch's lamp and texts. The window mirrors the
// fields, texts and enabled controls this object keeps.
#include "gantry/kovalin/CompensationTransfer.h"

#include <QString>

#include <functional>
#include <map>
#include <mutex>

namespace kovalin {

class CPrecisionCompensate
{
public:
    enum Ctrl
    {
        IDC_LIST = 1088,
        IDC_CHART = 6621,
        IDC_LOAD = 6703,
        IDC_SAVE = 6661,
        IDC_ACTIVATE = 6270,
        IDC_START = 6626,
        IDC_COUNT = 6627,
        IDC_INTERVAL = 6628,
        IDC_DOWNLOAD = 6623,
        IDC_UPLOAD = 6630,
        IDC_LAMP = 6796,
        IDC_POSITION = 6638,
        IDC_ERROR = 6639,
        IDC_PITCH_MODE = 6350,
        IDC_BACKLASH_MODE = 6351,
        IDC_BACKLASH = 6629,
        IDC_INVERT = 6271,
        IDC_SWAP = 6272,
    };
    static constexpr int kIconActive = 217;
    static constexpr int kIconInactive = 218;

    CPrecisionCompensate(CompensationAxis axis, MotionEnv env);
    ~CPrecisionCompensate();
    CPrecisionCompensate(const CPrecisionCompensate&) = delete;
    CPrecisionCompensate& operator=(const CPrecisionCompensate&) = delete;

    // Drive work that would block: the window runs it off its thread while it stays responsive.
    void SetBusyRunner(std::function<void(const std::function<void()>&)> runner)
    {
        m_runBusy = std::move(runner);
    }

    // Page start: the drive's mode for the activate box, the texts, the status watch.
    void OnInitDialog();
    void OnDestroy();

    // A file the user chose: the table it holds replaces the page's, else a message and the table
    // stays.
    bool Load(const QString& path);
    // ".cps" appended when the name has no extension.
    bool Save(const QString& path);
    // Enter or focus loss in the start or interval field (after the fields were taken).
    void OnRecomputePositions();
    void Download();
    void Upload();
    // After the click toggled the box.
    void OnActivate(bool checked);
    // 0x1A53 (6271) or 0x1A54 (6272), after the click toggled it.
    void OnBacklashOption(int id, bool checked);
    void OnStatus(WPARAM active, LPARAM number);

    bool IsCtrlEnabled(int id) const;
    gantry::CompensationTable Table() const;
    CompensationAxis Axis() const { return m_axis; }
    bool IsBallScrew() const { return m_axis == CompensationAxis::BallScrew; }
    // The count range of a download, of points per direction on a ball screw.
    int MinCount() const { return IsBallScrew() ? 1 : 2; }
    int MaxCount() const { return IsBallScrew() ? 1000 : 2000; }
    QString Text(UINT id) const;
    static QString DefaultSaveName();

    // Fields.
    CompensationSettings m_settings;
    bool m_bActive = false; // the activate box
    int m_nPitchEntry = 0;
    int m_nBacklashEntry = 0;
    bool m_bInvert = false;
    bool m_bSwap = false;
    // Switching on asks the servo state first (off: the switch is written as it is and a failure
    // only clears the box, as the EtherCAT edition's page does).
    bool m_bActivateChecksServo = true;

    // Texts of the window.
    QString m_strPosition = QStringLiteral("--");
    QString m_strError = QStringLiteral("--");
    int m_nLamp = kIconInactive;
    // Bumped whenever the table changes (the window redraws the list and chart).
    int m_nTableVersion = 0;

private:
    void Say(const QString& text) const;
    void Busy(const std::function<void()>& work);
    void SetTable(gantry::CompensationTable table);
    void AfterTableRead(); // settings and backlash from a file or the drive
    UINT ModeToWrite() const;

    CompensationAxis m_axis;
    MotionEnv m_env;
    CCompensationWatch m_watch;
    mutable std::mutex m_tableLock;
    gantry::CompensationTable m_table;
    std::map<int, bool> m_ctrl;
    std::function<void(const std::function<void()>&)> m_runBusy;
    bool m_bDestroyed = false;
};

} // namespace kovalin
