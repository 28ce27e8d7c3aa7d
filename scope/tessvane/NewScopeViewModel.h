#pragma once
// The scope view without widgets: everything of a capture and a continuous recording that is not
// drawing. The channel table and the monitored words the slot names resolve against; the capture
// parameters and the drive's sampling record of a trigger capture; the continuous set-up and
// start; the frame queue the drive link feeds and the worker that checks and decodes its frames
// (Kovalin's stream session, with this edition's layouts) and reports them, samples included, by
// posted messages; the traces those reports extend, with the automatic save when they are full.
// The scope view widget owns one and forwards its commands and messages to it.
#include "link/tessvane/InterfaceModbusRtu.h"
#include "platform/WindowMessage.h"
#include "scope/kovalin/ScopeModel.h"
#include "scope/kovalin/StreamSession.h"
#include "scope/kovalin/TriggerSampler.h"
#include "scope/tessvane/SampleDecoding.h"
#include "scope/tessvane/ScopeModel.h"
#include "scope/tessvane/ScopeState.h"
#include "scope/tessvane/TriggerDialogModel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace tessvane {

class CSysParam;
class CProjectModule;

constexpr UINT WM_SCOPE_STREAM_FRAME = 6076;

// Controls of the scope view the model names.
enum : int
{
    IDC_SCOPE_PRESET_POSITION = 1181,
    IDC_SCOPE_PRESET_SPEED = 1182,
    IDC_SCOPE_PRESET_TORQUE = 1183,
    IDC_SCOPE_LAYOUT = 1184,
    IDC_SCOPE_CH1 = 1192,
    IDC_SCOPE_CH2 = 1203,
    IDC_SCOPE_CH3 = 1208,
    IDC_SCOPE_DI_BITS = 1215,
    IDC_SCOPE_CH4 = 1219,
    IDC_SCOPE_DO_BITS = 1226,
    IDC_SCOPE_TIME_DIV = 1231,
    IDC_SCOPE_INTERVAL = 1235,
    IDC_SCOPE_TRIGGER = 1239,
    IDC_SCOPE_SINGLE = 1240,
    IDC_SCOPE_CONTINUOUS = 1241
};

// More controls of the scope view.
enum : int
{
    IDC_SCOPE_SCROLL = 1179,
    IDC_SCOPE_CH1_AUTO = 1188,
    IDC_SCOPE_CH1_SCALE = 1189,
    IDC_SCOPE_CH2_AUTO = 1199,
    IDC_SCOPE_CH2_SCALE = 1200,
    IDC_SCOPE_CH3_AUTO = 1211,
    IDC_SCOPE_CH3_SCALE = 1212,
    IDC_SCOPE_CH4_AUTO = 1220,
    IDC_SCOPE_CH4_SCALE = 1221,
    IDC_SCOPE_TIME_BASE = 1236
};

// The six layout texts, by layout index.
extern const char* const kLayoutTexts[6];
// The per-division choices the scale combos start with.
constexpr int kScaleChoiceCount = 32;
extern const char* const kScaleChoices[kScaleChoiceCount];
// The page of the scroll bar that shows the whole record.
constexpr int kWholeRecordPage = 655350;

// The panel's width right of the plot at `dpi` (MulDiv(275, dpi, 100)) and the plot: from 10 pixels
// in at the client's left to the panel, above the scroll bar row (its height `scrollHeight` and 10
// pixels, at `dpi`), width and height cut to multiples of 10.
int ScopePanelWidth(int dpi);
RECT ScopePlotRect(const RECT& client, int dpi, int scrollHeight);

// Whether a layout enables the slot's controls (CH1 always).
bool LayoutEnablesSlot(int layout, int slot);

// The repeated sampling's file writer: the four value sequences, the two bit-word sequences (the
// CH3 and CH4 slots), the sampling record, the slots, the periods of the view and the time.
BOOL SaveRepeatSampleFile(const std::vector<double> (&values)[4], const QString& path, const QDateTime& time,
                          const ScopeSamplingRecord& record, const CChannelInfo (&channels)[4],
                          const std::vector<UINT>& di, const std::vector<UINT>& dout, double samplePeriod,
                          double basePeriod);
// The same without a message (for a worker): false with the error's text.
bool WriteRepeatSampleFile(const std::vector<double> (&values)[4], const QString& path, const QDateTime& time,
                           const ScopeSamplingRecord& record, const CChannelInfo (&channels)[4],
                           const std::vector<UINT>& di, const std::vector<UINT>& dout, double samplePeriod,
                           double basePeriod, QString* error);

// Scope registers of the continuous set-up and of the layout check.
constexpr UINT kRegScopeFrequency = 0x3109;
constexpr UINT kRegScopeCode = 0x310A;
constexpr UINT kRegScopeInterval = 0x310B;
constexpr UINT kRegScopeCh12 = 0x310C;
constexpr UINT kRegScopeCh34 = 0x310D;
constexpr UINT kRegScopeStart = 0x3114;
// A continuous recording samples every 60th base period at the most; no recording samples less
// often than 0x310B can say.
constexpr UINT kMinContinuousInterval = 60;
constexpr UINT kMaxSamplingInterval = 65535;

// A queued stream frame: 512 bytes of data and the length.
using StreamFrameRecord = kovalin::StreamRecord;
constexpr int kStreamFrameCapacity = kovalin::kStreamRecordCapacity;

// The drive the view talks to: the link, the selected slave's position, whether the drive is
// connected. Asked at every use.
struct ScopeDriveAccess
{
    std::function<CInterfaceModbusRtu*()> link;
    std::function<BYTE()> slave;
    std::function<bool()> connected;
    std::function<BOOL()> lowWordFirst; // unset: low word first
};
// The program's link, selected slave, connection flag and word order.
ScopeDriveAccess DriveAccessOf(CSysParam& settings);

// What the model needs of the view's controls.
struct ScopeViewControls
{
    std::function<bool(int id)> isEnabled;
    std::function<void(int id, BOOL enable)> enable;
    std::function<void()> focusInterval; // the interval edit, its text selected
    std::function<void()> repaint;       // the drawing control
};

// (high << 8 | low) of two channel addresses, kept to 16 bits.
std::int32_t ChannelPairWord(const CChannelInfo& high, const CChannelInfo& low);

// One stream frame checked by `decoder` and its payload decoded into `stores` (emptied first) by
// the continuous decoder code of `params`: TRUE decoded, FALSE a wrong byte sum (lost = 1).
BOOL DecodeStreamFrame(kovalin::CStreamDecoder& decoder, const ScopeCaptureParams& params, const BYTE* frame,
                       int& lost, ScopeSampleStores& stores);

class CNewScopeViewModel : public InterfaceOSCDataChang
{
public:
    // The DI (di) or DO selection logic: the names and colours of the bits of `mask`.
    using CollectSelection = std::function<ScopeBitSelection(bool di, int mask)>;
    // Writes the traces as a waveform file of kind 0 (a continuous recording).
    using SaveWave = std::function<void(const QString& path)>;

    explicit CNewScopeViewModel(ScopeProgramState& state = GetScopeProgramState());
    // Stops the stream worker.
    ~CNewScopeViewModel() override;
    CNewScopeViewModel(const CNewScopeViewModel&) = delete;
    CNewScopeViewModel& operator=(const CNewScopeViewModel&) = delete;

    // --- what the view hands over ---
    ScopeDriveAccess m_drive;
    ScopeViewControls m_controls;
    CollectSelection m_collectSelection;
    SaveWave m_saveWave;
    std::function<QDateTime()> m_now; // unset: the clock
    platform::HWND m_hWnd = 0;        // receives WM_SCOPE_STREAM_FRAME
    CScopeModel* m_pScope = nullptr;  // the drawing control; its own until set

    // --- the view's data (the controls' values as the view exchanges them) ---
    int m_nLayout = 0;
    UINT m_nInterval = 0;
    QString m_strChannel[4]; // the selected texts of the channel combos CH1..CH4
    COLORREF m_crChannel[4] = {0x0000FF, 0x00FFFF, 0xCBC0FF, 0x00FF00};
    double m_dBasePeriod = 0.125; // ms
    QString m_strTimeBase = QStringLiteral("*125us");
    int m_nSamplesPerDiv = 100;
    std::vector<CChannelInfo> m_ChannelTable; // entry 0 "NULL", 1 the DI word, 2 the DO word
    std::vector<CHBit> m_MonitoredWords;
    ScopeSamplingRecord m_Record{};
    ScopeCaptureParams m_ContinuousParams;
    QString m_strContinuousFolder;
    BOOL m_bHasData = FALSE;
    kovalin::ScopeScroll m_Scroll; // scroll bar 1179
    std::vector<WORD> m_LockedControls;
    QStringList m_TimeDivEntries; // time-per-division combo 1231
    int m_nTimeDivSelection = -1;
    // Frames longer than a record, dropped when they arrived.
    std::atomic<long long> m_nFramesDropped{0};

    QString m_strChannelFolder;        // "NewScopeChannelFilePath"
    QDateTime m_tCaptureStart;         // the recording time of the shown waveform
    int m_nTriggerIndex = 0;           // the shown capture's trigger index
    std::vector<int> m_TimeDivSamples; // samples per division of each time-per-division entry
    std::vector<WORD> m_DataControls;

    // --- start-up and settings ---
    // The scope channels of the slave's parameter database; FALSE, the table unchanged, without a
    // module.
    BOOL BuildChannelTable(const CProjectModule* module);
    // The monitored words of the language's file below the program folder; FALSE, the list
    // unchanged, for another language or a file that cannot be read.
    BOOL LoadMonitoredWords(const QString& exeDir, int languageId);
    // The texts of a slot's channel combo: the table less "DI" and "DO" (CH1, CH2), less "DO" and
    // with the monitored words (CH3), less "DI" and with them (CH4).
    QStringList ChannelComboEntries(int slot) const;
    // "config/scope.ini": colours, interval, layout, selections and points into the view and the
    // program's settings, the background white, the save folders.
    void LoadScopeSettings(const QString& exeDir);
    void SaveScopeSettings(const QString& exeDir) const;
    // The controls' choices into the program's settings.
    void CollectChannelSelection(const std::array<int, 4>& selections);
    void LoadChannelBitMasks(const QString& exeDir);
    void SaveChannelBitMasks(const QString& exeDir) const;
    // The layout setting; a change clears the six trigger settings. -1 changes nothing.
    void SetLayout(int layout);

    // --- lookups ---
    int FindChannelIndex(const QString& name) const;
    int FindMonitoredWord(const QString& name) const;
    // The address of the named table entry, else the id of the named monitored word, else 0.
    int GetChannelAddress(const QString& name) const;
    // The four combo texts, "NULL" for the slots the layout does not carry.
    std::array<QString, 4> LayoutChannelNames() const;
    // The table's name of the address, replaced by a monitored word's of that id; "NULL" for none.
    QString GetChannelNameByAddress(int address) const;
    // The table's name of the address, empty for none.
    QString GetTableChannelName(int address) const;
    // The display decimals of the named table entry, 0 when it is not there.
    int GetChannelDecimals(const QString& name) const;

    // --- scales, time base and scrolling ---
    // Every value trace -10000..10000, aligned to zero.
    void InitScaleRanges();
    // Ten divisions of `perDivision` around the trace's centre; aligned to zero when the maximum is
    // not negative.
    void ApplyScaleChoice(int channel, double perDivision);
    // The entries of the time-per-division combo for the shown record (the whole-record entry,
    // then k x period x m / 10 for k from 100 or 99 down to 1), the whole record shown.
    void FillTimeDivCombo();
    // Entry `index` of the combo: the whole record, or the last 10 x s samples with the scroll bar
    // at their start.
    void SelectTimeDiv(int index);
    // The scroll bar 1179; true when the window moved.
    bool HScroll(int code, int trackPosition);
    // The interval edit left: 0 becomes 1 ("IDS_NewScopeView_110"), above 9999 (a negative entry
    // too) 9999 ("IDS_NewScopeView_111"), each with its message.
    UINT CheckIntervalEdit(long long value);
    void CollectDataControls();
    void EnableDataControls(BOOL enable);

    // --- trigger capture ---
    // The eleven set-up writes in register order (levels as 32 bits); the first failure stops them
    // with its message.
    BOOL WriteCaptureSetup(const ScopeSamplingRecord& record);
    // Starts the upload worker on the trigger capture's parameters; false, nothing started, while
    // the previous run is still ending. The events reach `sink` on the worker's thread.
    using CaptureSink = std::function<void(kovalin::CTriggerSampler::Event)>;
    bool StartCaptureWorker(int runId, CaptureSink sink);
    bool IsCaptureBusy() const { return m_sampler.IsBusy(); }
    void JoinCaptureWorker() { m_sampler.Join(); }
    // The stop of a trigger capture or a recording: 0x3114 = 2, its result not looked at.
    void WriteCaptureStop();
    // What a failed upload says (empty for a drive that went offline).
    QString CaptureFailureText(int failure, int linkError) const;
    // Points per channel a capture binds: trunc(N / 4000) x 1000, x4 in layout 3, x2 in layout 4.
    static int PointsPerChannel(int points, int layout);
    // The decoded capture into the traces from `firstValid` on; which slots took values.
    std::array<bool, 4> BindCapturedTraces(int firstValid, const ScopeSampleStores& stores);
    // The controls 1180..1239 enabled now, and their enabling.
    void SaveEnabledControls();
    void EnableSavedControls(BOOL enable);
    std::vector<WORD> m_SavedControls;

    // --- continuous recording ---
    // The recording's end: the worker stopped, the drive told to stop (0x3114 = 2: the link's own
    // stop does nothing on EtherCAT), the consumer taken back, the traces saved as a file of kind
    // 0 named after `now` in the continuous save folder. The file's path.
    QString StopContinuousRecording(const QDateTime& now);

    // --- view commands ---
    // The channel-table addresses a preset (0 position, 1 speed, 2 torque) puts into CH1..CH4 for
    // the layout; -1 leaves a slot.
    static std::array<int, 4> PresetAddresses(int preset, int layout);
    // The trigger sources of the slots enabled now (CH1..CH4 `channels`): the table entry of the
    // slot's text, for CH3 and CH4 only above address 127, and only analog entries (above 127).
    std::vector<TrigerObj> TriggerSources(const std::array<QString, 4>& channels,
                                          const std::array<bool, 4>& enabled) const;
    // One tenth of the range (the zoom range in zoom mode) up or down, aligned to zero when the
    // maximum is not negative.
    void ShiftChannel(int channel, bool up);

    // --- waveform files ---
    // Writes the traces as a file of `kind`; FALSE after a file error (shown under
    // "IDS_NewScopeView_90").
    BOOL SaveWaveFile(const QString& path, int kind);
    // Replaces the record, the layout, the slots and the traces with the file's; FALSE, nothing
    // changed, when it is refused (with its message).
    BOOL LoadWaveFile(const QString& path);
    // Lays the file's values over the traces as the comparison waveform.
    BOOL LoadCompareWaveFile(const QString& path);

    // --- capture parameters ---
    // Register 0x3109 (8000 Hz when the read fails) gives the base period and its label; only while
    // connected. A drive reporting 0 Hz keeps the base period.
    void RefreshTimeBase();
    // Refuses an interval outside 1..65535 (what 0x310B holds) as well as 0, with the interval
    // edit focused.
    BOOL PrepareCapture(ScopeCaptureParams& params, double& samplingPeriodMs, ScopeSamplingRecord& record);
    // FALSE, `out` unchanged, when a name is neither a table entry nor (CH3, CH4) a monitored word.
    BOOL BuildCaptureParams(const std::array<QString, 4>& names, ScopeCaptureParams& out);
    BOOL BuildContinuousParams(ScopeCaptureParams& out);
    BOOL SupportsFourWideChannels();
    void CopyBitSelection(QList<COLORREF>& colors, QStringList& names, BOOL di, int& mask) const;

    // --- continuous recording set-up ---
    // Nothing is written for an interval 0x310B cannot hold.
    BOOL StartContinuousUpload(const ScopeCaptureParams& params);
    // The link's thread: queues the frame (one over 512 bytes is dropped and counted).
    void OnOSCDataChange(const BYTE* data, int length) override;
    void TakeQueuedFrames(std::vector<StreamFrameRecord>& out);
    void ClearFrameQueue();
    void FillContinuousTimeDivCombo(int interval);
    void CollectRecordingLockedControls();
    void EnableRecordingLockedControls(BOOL enable);

    // --- stream decoding ---
    // 0 when a worker runs already; else starts one on the continuous parameters and returns 1.
    int StartStreamWorker();
    // Quit flag, then join; the worker never waits for the view.
    void StopStreamWorker();
    BOOL HasStreamWorker() const { return m_stream.HasStreamWorker(); }
    // WM_SCOPE_STREAM_FRAME: appends every report the worker queued so far.
    LRESULT OnStreamFrame(WPARAM decoded, LPARAM lost);
    void AppendStreamSamples(BOOL decoded, int lost, const kovalin::ScopeSamples& stores);
    void ClearTraces();
    // Frames the worker handled, rejected and counted as lost (for the tests and benchmarks).
    const kovalin::CStreamSession& StreamSession() const { return m_stream; }

private:
    // The channels of four slot names and their table indexes (-1 for a monitored word); false when
    // a name is neither a table entry nor (CH3, CH4) a monitored word.
    // 1..65535, else the interval message and the edit focused.
    bool CheckSamplingInterval();
    bool LookupSlots(const std::array<QString, 4>& names, CChannelInfo (&out)[4], int (&tableIndex)[4]) const;
    CInterfaceModbusRtu* Link() const;
    BYTE Slave() const;
    bool Connected() const;
    void Message(const char* textKey, const char* captionKey, const QStringList& args = {}) const;

    ScopeProgramState& m_state;
    CScopeModel m_ownTraces;
    kovalin::CTriggerSampler m_sampler;
    kovalin::CStreamSession m_stream;
};

} // namespace tessvane
