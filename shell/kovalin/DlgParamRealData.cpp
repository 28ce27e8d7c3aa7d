/*
 * Builds the monitor dialog, picks the three parameters it starts with and keeps their digits
 * current. Each timer tick asks the reader for a pass over the codes in m_arrShown; the reader
 * reports with WM_REALDATA_READ, and OnMessage copies its texts into the labels. A place is the
 * same number, 0 to 2, in the lists, the labels and m_arrShown. Choosing another list entry only
 * replaces the record in m_arrShown, so the new parameter is read from the next accepted request
 * on.
 */
#include "shell/kovalin/DlgParamRealData.h"

#include "params/kovalin/RealDataReader.h"
#include "params/kovalin/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kovalin {

CDlgParamRealData::CDlgParamRealData(CSysParam& settings, QWidget* parent)
    : QDialog(parent), platform::MessageReceiver(this), m_settings(settings)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(
        QString::fromUtf8(GetUILanguage() == LANG_CHINESE_SIMPLIFIED ? "实时监控" : "Real time monitor"));
    auto* layout = new QGridLayout(this);
    const int valueIds[] = {1170, 1171, 1179};
    const int frameIds[] = {1172, 1173, 1174};
    const int listIds[] = {1176, 1177, 1178};
    QFont digits(QString::fromUtf8("黑体"));
    digits.setPointSize(26);
    for (int p = 0; p < 3; ++p) {
        auto* frame = new QGroupBox(this);
        frame->setObjectName(QString::number(frameIds[p]));
        auto* inner = new QVBoxLayout(frame);
        m_lists[p] = new QComboBox(frame);
        m_lists[p]->setObjectName(QString::number(listIds[p]));
        m_values[p] = new QLabel(frame);
        m_values[p]->setObjectName(QString::number(valueIds[p]));
        m_values[p]->setFont(digits);
        m_values[p]->setAlignment(Qt::AlignCenter);
        m_values[p]->setMinimumHeight(60);
        QPalette palette = m_values[p]->palette();
        // A COLORREF holds blue, green, red from the high byte down, so 0x808000 is red 0 with
        // green and blue 0x80.
        palette.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x80)); // COLORREF 0x808000
        m_values[p]->setPalette(palette);
        inner->addWidget(m_lists[p]);
        inner->addWidget(m_values[p]);
        layout->addWidget(frame, 0, p);
    }
    resize(760, 200);
    // Filled before the signals are connected, so setting the first selection does not run
    // OnPlaceChanged.
    Fill();
    for (int p = 0; p < 3; ++p)
        connect(m_lists[p], &QComboBox::currentIndexChanged, this, [this, p] { OnPlaceChanged(p); });
    m_reader = std::make_unique<CRealDataReader>(&m_settings, &m_settings.m_ModbusOper, GetSafeHwnd(),
                                                 WM_REALDATA_READ);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    m_timer->start();
}

CDlgParamRealData::~CDlgParamRealData()
{
    Stop();
    DetachReceiver();
}

// The unit follows the motor type: a record "Speed" in rpm reads "Speed[mm/s]" on a linear motor,
// and one in mm/s reads rpm on a rotary motor. Other units stay as they are, and no value is
// converted here.
QString CDlgParamRealData::EntryText(const CDBPARAMETER& record, bool linear)
{
    QString unit = record.GetPlainUnit();
    if (linear && unit.compare(QLatin1String("rpm"), Qt::CaseInsensitive) == 0)
        unit = QStringLiteral("mm/s");
    else if (!linear && unit.compare(QLatin1String("mm/s"), Qt::CaseInsensitive) == 0)
        unit = QStringLiteral("rpm");
    return QStringLiteral("%1[%2]").arg(record.m_strName, unit);
}

void CDlgParamRealData::Fill()
{
    m_arrShown.clear();
    m_arrAll.clear();
    for (QComboBox* list : m_lists)
        list->clear();
    // Codes the settings object does not find are left out, so m_arrAll can be shorter than the
    // candidate list.
    for (const QString& code : RealDataCandidateCodes()) {
        CDBPARAMETER record;
        if (m_settings.FindParamInArray(code, record))
            m_arrAll.append(record);
    }
    // The order of these codes decides the starting places: P0918 goes to place 0, P0936 to 1,
    // P0912 to 2. The break takes one record per code, so a size of 3 means that each was found.
    for (const char* code : {"P0918", "P0936", "P0912"})
        for (const CDBPARAMETER& record : m_arrAll)
            if (record.m_strCode == QLatin1String(code)) {
                m_arrShown.append(record);
                break;
            }
    if (m_arrShown.size() != 3) {
        m_arrShown.clear(); // nothing to read
        platform::MessageBox(this, GetLangString(QStringLiteral("IDS_DlgParamRealData_1")));
        return;
    }
    const bool linear = m_settings.m_bLinearMotor.load();
    for (int p = 0; p < 3; ++p) {
        const QSignalBlocker block(m_lists[p]);
        for (const CDBPARAMETER& record : m_arrAll)
            m_lists[p]->addItem(EntryText(record, linear));
        // Entry i of each list is record i of m_arrAll; OnPlaceChanged turns an index back into a
        // record by that rule.
        for (int i = 0; i < m_arrAll.size(); ++i)
            if (m_arrAll[i].m_strCode == m_arrShown[p].m_strCode)
                m_lists[p]->setCurrentIndex(i);
        m_lists[p]->view()->setMinimumWidth(m_lists[p]->sizeHint().width() + 30);
    }
}

void CDlgParamRealData::OnPlaceChanged(int place)
{
    const int i = m_lists[static_cast<size_t>(place)]->currentIndex();
    if (i >= 0 && i < m_arrAll.size() && place < m_arrShown.size())
        m_arrShown[place] = m_arrAll[i];
}

void CDlgParamRealData::OnTimer()
{
    if (m_arrShown.size() != 3 || !m_reader)
        return;
    // A pass still running (a silent drive) is not queued behind: the next tick asks again.
    m_reader->RequestPass({m_arrShown[0].m_strCode, m_arrShown[1].m_strCode, m_arrShown[2].m_strCode});
}

LRESULT CDlgParamRealData::OnMessage(UINT msg, WPARAM, LPARAM)
{
    // After Stop the reader is null, so a message that arrives late is dropped here.
    if (msg != WM_REALDATA_READ || !m_reader)
        return 0;
    const CRealDataReader::Codes texts = m_reader->Texts();
    for (size_t p = 0; p < 3; ++p)
        m_values[p]->setText(texts[p]);
    return 0;
}

// Runs on close and again in the destructor; the second run finds a stopped timer and an empty
// pointer and does nothing.
void CDlgParamRealData::Stop()
{
    if (m_timer)
        m_timer->stop();
    m_reader.reset(); // joins the worker
}

void CDlgParamRealData::closeEvent(QCloseEvent* event)
{
    Stop();
    QDialog::closeEvent(event);
}

} // namespace kovalin
