/*
 * Offers a device list, the faults of the chosen device and the details of the chosen fault. A
 * device change reloads m_entries and the fault list, then OnFaultSelected hands the matching
 * entry to the embedded detail form. Each fault item carries its index in m_entries, so the two
 * must be rebuilt together.
 */
#include "shell/kovalin/ErrorDictionaryDlg.h"

#include "platform/kovalin/LangText.h"
#include "shell/kovalin/ErrorDetailChildDlg.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace kovalin {

CErrorDictionaryDlg::CErrorDictionaryDlg(const CDeviceErrorTable& errors, QWidget* parent)
    : QDialog(parent), m_errors(errors)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(
        QString::fromUtf8(GetUILanguage() == LANG_CHINESE_SIMPLIFIED ? "故障字典" : "Fault Dictionary"));
    auto* layout = new QVBoxLayout(this);
    m_devices = new QComboBox(this);
    m_devices->setObjectName(QStringLiteral("6350"));
    m_faults = new QComboBox(this);
    m_faults->setObjectName(QStringLiteral("6360"));
    layout->addWidget(m_devices);
    layout->addWidget(m_faults);
    m_pDetail = new CErrorDetailChildDlg(this);
    layout->addWidget(m_pDetail);
    resize(560, 420);

    QStringList devices;
    m_errors.GetDeviceList(devices);
    m_devices->addItems(devices);
    if (m_devices->count() > 0)
        m_devices->setCurrentIndex(0);
    // Called directly because the signals are connected only below; with no devices the index is
    // -1 and it returns at once.
    OnDeviceSelected();
    connect(m_devices, &QComboBox::currentIndexChanged, this, [this] { OnDeviceSelected(); });
    connect(m_faults, &QComboBox::currentIndexChanged, this, [this] { OnFaultSelected(); });
}

void CErrorDictionaryDlg::OnDeviceSelected()
{
    if (m_devices->currentIndex() < 0)
        return;
    m_entries.clear();
    m_errors.GetDeviceFaults(m_devices->currentText(), m_entries);
    // Clearing and refilling move the current index, which would run OnFaultSelected halfway
    // through; the single call at the end replaces those signals.
    const QSignalBlocker block(m_faults);
    m_faults->clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_faults->addItem(QStringLiteral("[%1][%2]").arg(m_entries[i].m_strKey, m_entries[i].m_strText1),
                          static_cast<int>(i));
    if (m_faults->count() > 0)
        m_faults->setCurrentIndex(0);
    OnFaultSelected();
}

void CErrorDictionaryDlg::OnFaultSelected()
{
    if (m_faults->currentIndex() < 0 || !m_pDetail)
        return;
    const int i = m_faults->currentData().toInt();
    // The index comes from item data, so it is checked against m_entries before use.
    if (i >= 0 && i < static_cast<int>(m_entries.size()))
        m_pDetail->ShowFault(m_entries[static_cast<size_t>(i)]);
}

} // namespace kovalin
