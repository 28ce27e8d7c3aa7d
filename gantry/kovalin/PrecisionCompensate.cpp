/*
 * Backs a compensation page: it holds one table of compensation points and its settings, and moves
 * them between a file, the drive and the page. The table is shared under a lock, and readers work
 * on copies, while a version number rises with each change. Drive exchanges run through a busy
 * wrapper, and their outcome is shown as a message or put back into the fields the page displays.
 * A separate watch runs from dialog start to destruction and delivers the live position and error.
 * Ball screws differ from direct drives in their texts, in backlash handling and in the mode
 * written.
 */
#include "gantry/kovalin/PrecisionCompensate.h"

#include "link/kovalin/InterfaceModbusRtu.h"
#include "motion/kovalin/ServoReady.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <QFileInfo>

namespace kovalin {

namespace {

// The direct drives' pages show fixed texts where the ball screw's take the string table's.
const char* FixedText(UINT id)
{
    switch (id) {
    case 38514:
        return "伺服使能状态下无法下载！";
    case 38515:
        return "伺服使能状态下无法读取补偿参数！";
    case 38516:
        return "上传补偿参数失败！";
    case 38517:
        return "上传补偿参数成功！";
    case 38518:
        return "下载补偿参数失败！";
    case 38519:
        return "下载补偿参数成功，软件将执行复位操作！";
    case 38520:
        return "纠正点数设置超范围[2, 2000]";
    case 6277:
        return "设备不在线";
    // An id that is not listed gives an empty text, so a new message for the direct drives needs
    // an entry here as well as in the string table.
    default:
        return "";
    }
}

} // namespace

// The watch is built from m_env because env has already been moved from.
CPrecisionCompensate::CPrecisionCompensate(CompensationAxis axis, MotionEnv env)
    : m_axis(axis), m_env(std::move(env)), m_watch(m_env, axis)
{
}

CPrecisionCompensate::~CPrecisionCompensate()
{
    // Covers an object that goes away without OnDestroy having run.
    m_watch.Stop();
}

QString CPrecisionCompensate::Text(UINT id) const
{
    return IsBallScrew() ? LoadResString(id) : QString::fromUtf8(FixedText(id));
}

QString CPrecisionCompensate::DefaultSaveName()
{
    return gantry::DefaultCompensationFileName(QDateTime::currentDateTime());
}

void CPrecisionCompensate::Say(const QString& text) const
{
    platform::MessageBox(m_env.owner, text);
}

// Callers capture their result variables by reference and read them on the next line, so m_runBusy
// has to finish the work before it returns. Without a wrapper the work runs directly.
void CPrecisionCompensate::Busy(const std::function<void()>& work)
{
    if (m_runBusy)
        m_runBusy(work);
    else
        work();
}

bool CPrecisionCompensate::IsCtrlEnabled(int id) const
{
    auto it = m_ctrl.find(id);
    // A control without an entry counts as enabled; entries appear only once a control's state has
    // been set.
    return it == m_ctrl.end() || it->second;
}

// Returns a copy, so the lock is not held during slow work such as a file write or a transfer to
// the drive.
gantry::CompensationTable CPrecisionCompensate::Table() const
{
    std::lock_guard g(m_tableLock);
    return m_table;
}

void CPrecisionCompensate::SetTable(gantry::CompensationTable table)
{
    {
        std::lock_guard g(m_tableLock);
        m_table = std::move(table);
    }
    // Raised after the new table is in place, so whoever notices the new number and then asks for
    // the table does not get the old one.
    ++m_nTableVersion;
}

void CPrecisionCompensate::OnInitDialog()
{
    m_nLamp = kIconInactive;
    m_nPitchEntry = 0;
    m_nBacklashEntry = 0;
    UINT mode = 0;
    // When the mode cannot be read, m_bActive keeps the value it had.
    if (ReadCompensationMode(m_env.link, &mode))
        m_bActive = mode > 0;
    m_strPosition = m_strError = QStringLiteral("--");
    m_watch.Start();
}

void CPrecisionCompensate::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    m_watch.Stop();
}

// A file brings only the table, so the settings are worked out from its points. An upload does not
// come through here because the drive supplies them itself.
void CPrecisionCompensate::AfterTableRead()
{
    const gantry::CompensationTable table = Table();
    gantry::DeriveTableSettings(table, ShapeOf(m_axis), m_settings);
    if (IsBallScrew())
        m_settings.backlash = gantry::ComputeBacklashError(table);
}

bool CPrecisionCompensate::Load(const QString& path)
{
    // Read into a local table first, so a file that fails to open or holds no points leaves the
    // current table and settings untouched.
    gantry::CompensationTable table;
    if (!gantry::LoadCompensationFile(path, ShapeOf(m_axis), table)) {
        Say(IsBallScrew() ? Tr("无法打开文件！", "The file cannot be opened!")
                          : QString::fromUtf8("无法打开文件！"));
        return false;
    }
    if (table.empty()) {
        Say(IsBallScrew() ? Tr("文件中没有可读取的补偿点！", "The file holds no compensation point!")
                          : QString::fromUtf8("文件中没有可读取的补偿点！"));
        return false;
    }
    SetTable(std::move(table));
    AfterTableRead();
    return true;
}

bool CPrecisionCompensate::Save(const QString& path)
{
    QString file = path;
    // Only a name without any suffix is extended: "table" becomes "table.cps", while "table.txt"
    // is kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".cps");
    if (gantry::WriteCompensationFile(file, Table()))
        return true;
    Say(IsBallScrew() ? Tr("无法保存文件！", "The file cannot be saved!")
                      : QString::fromUtf8("无法保存文件！"));
    return false;
}

void CPrecisionCompensate::OnRecomputePositions()
{
    {
        // The table is changed in place, so the lock covers the whole calculation and no reader
        // can copy a half-updated table.
        std::lock_guard g(m_tableLock);
        gantry::RecomputePositions(m_table, ShapeOf(m_axis), m_settings);
    }
    ++m_nTableVersion;
}

void CPrecisionCompensate::Download()
{
    // Checked before the drive is contacted, so a bad count costs no exchange on the link.
    if (m_settings.count < MinCount() || m_settings.count > MaxCount()) {
        Say(Text(38520));
        return;
    }
    CInterfaceModbusRtu* link = m_env.link;
    int state = 0;
    Busy([&] { state = ReadServoState(link, 10); });
    if (state == 2) {
        Say(Text(38514));
        return;
    }
    // The transfer works on a snapshot, so a table change during it cannot mix old and new points
    // in the drive.
    const gantry::CompensationTable table = Table();
    DownloadResult result = DownloadResult::Failed;
    Busy([&] { result = DownloadCompensation(link, m_env.lowWordFirst, m_axis, table, m_settings); });
    switch (result) {
    case DownloadResult::Done:
        Say(Text(38519));
        Busy([&] { link->WriteReg16(0x2004, 1, 10); }); // only once the user has read it
        break;
    case DownloadResult::ShortTable:
        Say(Text(38520));
        break;
    case DownloadResult::Failed:
        Say(Text(38518));
        break;
    }
}

void CPrecisionCompensate::Upload()
{
    CInterfaceModbusRtu* link = m_env.link;
    int state = 0;
    Busy([&] { state = ReadServoState(link, 10); });
    if (state == 2) {
        Say(Text(38515));
        return;
    }
    gantry::CompensationTable table;
    // Upload fills this copy and a local table. If the transfer fails halfway, the page still has
    // its former table and settings.
    CompensationSettings settings = m_settings;
    BOOL ok = FALSE;
    Busy([&] { ok = UploadCompensation(link, m_env.lowWordFirst, m_axis, table, settings); });
    if (!ok) {
        Say(Text(38516));
        return;
    }
    SetTable(std::move(table));
    m_settings.start = settings.start;
    m_settings.count = settings.count;
    m_settings.interval = settings.interval;
    // Table() is asked again because the local table was moved into the member above.
    if (IsBallScrew())
        m_settings.backlash = gantry::ComputeBacklashError(Table());
    Say(Text(38517));
}

// Direct drives have a single mode, 1; for a ball screw the pitch and backlash entries together
// decide the value.
UINT CPrecisionCompensate::ModeToWrite() const
{
    return IsBallScrew() ? CompensationModeOf(m_nPitchEntry, m_nBacklashEntry) : 1;
}

void CPrecisionCompensate::OnActivate(bool checked)
{
    CInterfaceModbusRtu* link = m_env.link;
    if (checked) {
        DriveWriteResult r = DriveWriteResult::Failed;
        const UINT mode = ModeToWrite();
        Busy([&] {
            // Only the checked path can answer ServoOn. The direct write knows just success or
            // failure, so the servo message below depends on this flag.
            if (m_bActivateChecksServo)
                r = WriteCompensationMode(link, mode);
            else
                r = link->WriteReg16(0x1A48, mode, 10) ? DriveWriteResult::Done : DriveWriteResult::Failed;
        });
        if (r == DriveWriteResult::Done) {
            m_bActive = true;
            // Both mode selectors are locked while compensation is active, because their entries
            // went into the mode the drive now holds.
            if (IsBallScrew())
                m_ctrl[IDC_PITCH_MODE] = m_ctrl[IDC_BACKLASH_MODE] = false;
            return;
        }
        m_bActive = false;
        if (r == DriveWriteResult::ServoOn)
            Say(Text(38514));
        return;
    }
    BOOL ok = FALSE;
    Busy([&] { ok = link->WriteReg16(0x1A48, 0, 10); });
    // If the 0 could not be written, the drive is taken to be still compensating and the page
    // stays active.
    m_bActive = !ok;
    if (!ok)
        Say(Text(6277));
    if (IsBallScrew())
        m_ctrl[IDC_PITCH_MODE] = m_ctrl[IDC_BACKLASH_MODE] = true;
}

void CPrecisionCompensate::OnBacklashOption(int id, bool checked)
{
    if (!IsBallScrew() || (id != IDC_INVERT && id != IDC_SWAP))
        return;
    // A reference to the member behind the clicked box, so success and failure below serve both
    // options.
    bool& box = id == IDC_INVERT ? m_bInvert : m_bSwap;
    DriveWriteResult r = DriveWriteResult::Failed;
    Busy([&] { r = WriteBacklashOption(m_env.link, id == IDC_INVERT ? 0x1A53 : 0x1A54, checked); });
    if (r == DriveWriteResult::Done) {
        box = checked;
        return;
    }
    // The click has already toggled the box on screen, so the opposite of checked is the state it
    // had before.
    box = !checked;
    Say(Text(r == DriveWriteResult::ServoOn ? 38514 : 6277));
}

void CPrecisionCompensate::OnStatus(WPARAM active, LPARAM number)
{
    // The message carries only a number, and the content is fetched from the watch by it. A number
    // that yields no report is ignored.
    const auto report = m_watch.Take(number);
    if (!report)
        return;
    m_nLamp = active ? kIconActive : kIconInactive;
    // An inactive report changes the lamp only, so the last position and error stay on display.
    if (report->active) {
        m_strPosition = report->position;
        m_strError = report->error;
    }
}

} // namespace kovalin
