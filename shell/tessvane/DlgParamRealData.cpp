#include "shell/tessvane/DlgParamRealData.h"

#include "link/tessvane/InterfaceModbusRtu.h"
#include "params/kovalin/RealDataReader.h"
#include "params/tessvane/GlobalModule.h"
#include "params/tessvane/ProjectModule.h"
#include "params/tessvane/SysParam.h"
#include "platform/UserPrompt.h"
#include "platform/tessvane/LangText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace tessvane {

const QStringList& RealDataCodes()
{
    static const QStringList codes{"P0918", "P0920", "P0934", "P0917", "P0936", "P0922", "P0912", "P0910"};
    return codes;
}

QString RealDataText(const CGlobalVariable& d, std::int64_t value)
{
    if (d.m_strCode == QLatin1String("P0918") || d.m_strCode == QLatin1String("P0920")) {
        const std::uint32_t bits = d.m_nWidth == 16 ? std::uint32_t(value) & 0xFFFFu : std::uint32_t(value);
        return kovalin::RealDataBinaryText(bits);
    }
    return d.FormatRawValue(value);
}

QString ReadRealDataText(CSysParam& settings, const CGlobalVariable& d)
{
    CInterfaceModbusRtu* link = settings.m_pLink;
    const BYTE slave = settings.m_nSlaveAddr.load();
    UINT raw = 0;
    std::int64_t value = 0;
    if (!link)
        return {};
    if (d.m_nWidth == 16) {
        if (!link->ReadReg16(slave, UINT(d.m_nAddress), &raw, 1))
            return {};
        value = d.m_nSign ? std::int64_t(std::int16_t(raw)) : std::int64_t(raw & 0xFFFF);
    } else if (d.m_nWidth == 32) {
        if (!link->ReadReg32(slave, UINT(d.m_nAddress), &raw, settings.m_bLowWordFirst.load(), 1))
            return {};
        value = d.m_nSign ? std::int64_t(std::int32_t(raw)) : std::int64_t(raw);
    } else {
        return {};
    }
    return RealDataText(d, value);
}

CDlgParamRealData::CDlgParamRealData(CSysParam& settings, QWidget* parent)
    : QDialog(parent), platform::MessageReceiver(this), m_settings(settings)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QString::fromUtf8("实时监控"));
    auto* layout = new QGridLayout(this);
    const int fieldIds[] = {1170, 1171, 1179};
    const int groupIds[] = {1172, 1173, 1174};
    const int boxIds[] = {1176, 1177, 1178};
    QFont digits(QString::fromUtf8("黑体"));
    digits.setPointSize(26);
    for (int f = 0; f < 3; ++f) {
        auto* group = new QGroupBox(this);
        group->setObjectName(QString::number(groupIds[f]));
        auto* inner = new QVBoxLayout(group);
        m_boxes[f] = new QComboBox(group);
        m_boxes[f]->setObjectName(QString::number(boxIds[f]));
        m_fields[f] = new QLabel(group);
        m_fields[f]->setObjectName(QString::number(fieldIds[f]));
        m_fields[f]->setFont(digits);
        m_fields[f]->setAlignment(Qt::AlignCenter);
        m_fields[f]->setMinimumHeight(60);
        m_fields[f]->setAttribute(Qt::WA_TranslucentBackground);
        QPalette palette = m_fields[f]->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 128, 128));
        m_fields[f]->setPalette(palette);
        inner->addWidget(m_boxes[f]);
        inner->addWidget(m_fields[f]);
        layout->addWidget(group, 0, f);
    }
    resize(760, 200);
    Fill();
    for (int f = 0; f < 3; ++f)
        connect(m_boxes[f], &QComboBox::currentIndexChanged, this, [this, f] { OnSelChange(f); });
    CSysParam* s = &m_settings;
    m_reader = std::make_unique<kovalin::CRealDataReader>(
        [s](const QString& code) -> QString {
            const CProjectModule* module = s->m_pCurModule;
            const CGlobalVariable* d =
                module && module->m_pGlobal ? module->m_pGlobal->FindVariable(code) : nullptr;
            return d ? ReadRealDataText(*s, *d) : QString();
        },
        GetSafeHwnd(), WM_REALDATA_READ);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    m_timer->start();
}

CDlgParamRealData::~CDlgParamRealData()
{
    m_timer->stop();
    m_reader.reset(); // joins the worker; its reads are single attempts
    DetachReceiver();
}

void CDlgParamRealData::Fill()
{
    m_Candidates.clear();
    m_Shown.clear();
    for (QComboBox* box : m_boxes)
        box->clear();
    const CProjectModule* module = m_settings.m_pCurModule;
    const CGlobalModule* global = module ? module->m_pGlobal : nullptr;
    for (const QString& code : RealDataCodes())
        if (CGlobalVariable* d = global ? global->FindVariable(code) : nullptr)
            if (!m_Candidates.contains(d))
                m_Candidates.append(d);
    for (CGlobalVariable* d : m_Candidates)
        if (d->m_strCode == QLatin1String("P0918") || d->m_strCode == QLatin1String("P0936") ||
            d->m_strCode == QLatin1String("P0912"))
            m_Shown.append(d);
    if (m_Shown.size() != 3) {
        m_Shown.clear(); // nothing is read
        platform::MessageBox(this, GetLangString(QStringLiteral("IDS_DlgParamRealData_1")), QString());
        return;
    }
    for (int f = 0; f < 3; ++f) {
        const QSignalBlocker block(m_boxes[f]);
        for (const CGlobalVariable* d : m_Candidates)
            m_boxes[f]->addItem(QStringLiteral("%1[%2]").arg(d->m_strName, d->GetPlainUnit()));
        m_boxes[f]->setCurrentIndex(static_cast<int>(m_Candidates.indexOf(m_Shown[f])));
        m_boxes[f]->view()->setMinimumWidth(m_boxes[f]->sizeHint().width() + 30);
    }
}

void CDlgParamRealData::OnSelChange(int field)
{
    if (field >= m_Shown.size())
        return;
    const int i = m_boxes[static_cast<size_t>(field)]->currentIndex();
    m_Shown[field] = i >= 0 && i < m_Candidates.size() ? m_Candidates[i] : nullptr;
}

void CDlgParamRealData::OnTimer()
{
    if (m_Shown.size() != 3 || !m_reader)
        return;
    kovalin::CRealDataReader::Codes codes;
    for (int f = 0; f < 3; ++f)
        codes[static_cast<size_t>(f)] = m_Shown[f] ? m_Shown[f]->m_strCode : QString();
    // A pass still running (a silent slave) is not queued behind: the next tick asks again.
    m_reader->RequestPass(codes);
}

LRESULT CDlgParamRealData::OnMessage(UINT msg, WPARAM, LPARAM)
{
    if (msg != WM_REALDATA_READ || !m_reader)
        return 0;
    const kovalin::CRealDataReader::Codes texts = m_reader->Texts();
    for (size_t f = 0; f < 3; ++f)
        if (!texts[f].isEmpty()) // a failed read keeps the last text
            m_fields[f]->setText(texts[f]);
    return 0;
}

} // namespace tessvane
