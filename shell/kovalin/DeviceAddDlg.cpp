/*
 * Lets the user choose the serial line settings and a drive model, and writes both to the shared
 * CSysParam. The lists form a chain: a change of family refills the models, and a change of model
 * refills the versions, so code that selects an entry must work in that order. OnScan stores the
 * line settings, opens the port, reads three registers and selects the model they name. OnConfirm
 * stores the line settings again, then the model and its motor flags, and closes the dialog.
 * Settings stored by a scan stay changed even if the dialog is then cancelled.
 */
#include "shell/kovalin/DeviceAddDlg.h"

#include "link/kovalin/ModbusRTU2.h"
#include "link/kovalin/ModbusRTUOper.h"
#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/IniHelpers.h"
#include "params/kovalin/SysParam.h"
#include "platform/SerialPorts.h"
#include "platform/UserPrompt.h"
#include "platform/kovalin/LangText.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <mutex>

namespace kovalin {
namespace {

bool Chinese()
{
    return GetUILanguage() == LANG_CHINESE_SIMPLIFIED;
}

QComboBox* MakeCombo(QWidget* parent, int id)
{
    auto* combo = new QComboBox(parent);
    // The control id in decimal serves as the object name, so IDC_PORT gives a combo named "1046".
    combo->setObjectName(QString::number(id));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

// Parity and stop bits of a line format such as "8-E-1"; short texts give the defaults.
void ParseLineFormat(const QString& format, int& parity, int& stopBits)
{
    // Reads by fixed position: in "8-E-1" index 2 is 'E' and index 4 is '1', which gives
    // EVENPARITY and ONESTOPBIT. The leading digit is not looked at. A text of three or four
    // characters still sets the parity and takes two stop bits.
    const QChar p = format.size() > 2 ? format[2] : QChar(u'N');
    parity = p == u'E' ? EVENPARITY : p == u'O' ? ODDPARITY : NOPARITY;
    const QChar s = format.size() > 4 ? format[4] : QChar(u'2');
    stopBits = s == u'1' ? ONESTOPBIT : TWOSTOPBITS;
}

QString ModelText(const DeviceModel* model)
{
    // The English name is used only outside a Chinese interface and only if the catalogue has one.
    return Chinese() || model->m_strEnName.isEmpty() ? model->m_strName : model->m_strEnName;
}

} // namespace

DeviceModel* MatchScannedModel(CSysParam& settings, unsigned identity, unsigned /*version*/,
                               unsigned /*special*/)
{
    // An identity of 1234 gives mapping id 34, so ids outside 0 to 99 are never matched. The
    // search runs in catalogue order and the first model with the id wins.
    const int mapping = static_cast<int>(identity % 100);
    for (int s = 0; s < settings.m_Catalogue.m_SeriesList.GetCount(); ++s) {
        Series* series = settings.m_Catalogue.m_SeriesList.GetAt(s);
        for (int m = 0; m < series->m_Models.GetCount(); ++m) {
            DeviceModel* model = series->m_Models.GetAt(m);
            if (model->m_nMappingID == mapping)
                return model;
        }
    }
    return nullptr;
}

CDeviceAddDlg::CDeviceAddDlg(CSysParam& settings, QWidget* parent) : QDialog(parent), m_settings(settings)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Chinese() ? QString::fromUtf8("设备添加") : QStringLiteral("Device Add"));

    m_port = MakeCombo(this, IDC_PORT);
    m_port->setEditable(false);
    m_baud = MakeCombo(this, IDC_BAUD);
    m_protocol = MakeCombo(this, IDC_PROTOCOL);
    m_station = MakeCombo(this, IDC_STATION);
    m_family = MakeCombo(this, IDC_FAMILY);
    m_model = MakeCombo(this, IDC_MODEL);
    m_version = MakeCombo(this, IDC_VERSION);
    m_nonStandard = MakeCombo(this, IDC_NONSTANDARD);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("COM:"), m_port);
    form->addRow(QStringLiteral("baud rate:"), m_baud);
    form->addRow(QStringLiteral("Protocol:"), m_protocol);
    form->addRow(QStringLiteral("Station ID:"), m_station);
    form->addRow(QStringLiteral("Family"), m_family);
    form->addRow(QStringLiteral("Model:"), m_model);
    form->addRow(QStringLiteral("version:"), m_version);
    form->addRow(QStringLiteral("Non-standard: "), m_nonStandard);

    auto* scan = new QPushButton(Chinese() ? QString::fromUtf8("在线识别") : QStringLiteral("Scan"), this);
    scan->setObjectName(QString::number(IDC_SCAN));
    auto* confirm = new QPushButton(QStringLiteral("Confirm"), this);
    confirm->setObjectName(QString::number(IDC_CONFIRM));
    confirm->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(IDCANCEL));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(scan);
    buttons->addStretch();
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(scan, &QPushButton::clicked, this, &CDeviceAddDlg::OnScan);
    connect(confirm, &QPushButton::clicked, this, &CDeviceAddDlg::OnConfirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the lists are filled, because SelectModel relies on these signals to refill
    // the dependent lists at once. The fill methods block them while they add items.
    connect(m_family, &QComboBox::currentIndexChanged, this, [this] { FillModels(); });
    connect(m_model, &QComboBox::currentIndexChanged, this, [this] { FillVersions(); });

    // Set-up: ports, line settings, then the models of the current database.
    FillPorts();
    for (const char* baud : {"19200", "38400", "57600", "115200"})
        m_baud->addItem(QString::fromLatin1(baud));
    // A configured value that is not in the list falls back to the first entry: for 9600, findText
    // returns -1 and qMax turns that into index 0, "19200". The station and protocol lists below
    // do the same.
    m_baud->setCurrentIndex(qMax(0, m_baud->findText(QString::number(m_settings.m_nBaud))));
    for (int address = 1; address <= 247; ++address)
        m_station->addItem(QString::number(address));
    m_station->setCurrentIndex(qMax(0, m_station->findText(QString::number(m_settings.m_nSlaveAddr))));
    for (const char* format : {"8-N-2", "8-E-1", "8-O-1", "8-N-1"})
        m_protocol->addItem(QString::fromLatin1(format));
    m_protocol->setCurrentIndex(qMax(0, m_protocol->findText(m_settings.m_strProtocol)));
    // The data -1 marks the entry for no device; the others carry the device's m_nID.
    m_nonStandard->addItem(QStringLiteral("--"), -1);
    for (int i = 0; i < m_settings.m_Catalogue.m_NoStandardDevices.GetCount(); ++i) {
        const NoStandardDevice* device = m_settings.m_Catalogue.m_NoStandardDevices.GetAt(i);
        m_nonStandard->addItem(Chinese() || device->m_strEnName.isEmpty() ? device->m_strName
                                                                          : device->m_strEnName,
                               device->m_nID);
    }
    // The families must be in place before the search below, since SelectModel looks for its
    // entries in the combos.
    FillFamilies();
    const QString current = StripFileExtension(m_settings.m_strDatabase);
    if (!current.isEmpty()) {
        for (int s = 0; s < m_settings.m_Catalogue.m_SeriesList.GetCount(); ++s) {
            Series* series = m_settings.m_Catalogue.m_SeriesList.GetAt(s);
            for (int m = 0; m < series->m_Models.GetCount(); ++m) {
                DeviceModel* model = series->m_Models.GetAt(m);
                // Both names are compared without extension and without regard to case, so the
                // database "abc.mdb" selects the model "ABC". The loops run on after a hit, so of
                // several models with the same name the last one stays selected.
                if (model->m_strName.compare(current, Qt::CaseInsensitive) == 0)
                    SelectModel(model);
            }
        }
    }
}

void CDeviceAddDlg::FillPorts()
{
    std::vector<std::string> extra;
    // The configured port is handed to the enumeration as an extra name, unless it is empty.
    if (!m_settings.m_strPortName.isEmpty())
        extra.push_back(m_settings.m_strPortName.toStdString());
    m_portNames.clear();
    for (const std::string& port : platform::EnumerateSerialPorts(extra))
        m_portNames.append(QString::fromStdString(port));
    m_port->clear();
    m_port->addItems(m_portNames);
    const int configured = m_portNames.indexOf(m_settings.m_strPortName);
    // The configured port is preferred, then the first one found. With no ports the index is -1,
    // which OnScan tests for.
    m_port->setCurrentIndex(configured >= 0 ? configured : (m_portNames.isEmpty() ? -1 : 0));
}

void CDeviceAddDlg::FillFamilies()
{
    // Adding the first item to an empty combo changes its current index. Without the block that
    // would start FillModels in the middle of the fill; instead it is called once at the end.
    m_family->blockSignals(true);
    m_family->clear();
    for (int s = 0; s < m_settings.m_Catalogue.m_SeriesList.GetCount(); ++s)
        m_family->addItem(m_settings.m_Catalogue.m_SeriesList.GetAt(s)->m_strName, s);
    m_family->blockSignals(false);
    FillModels();
}

void CDeviceAddDlg::FillModels()
{
    m_model->blockSignals(true);
    m_model->clear();
    // An empty family list has no current data; -1 then leaves the model list empty.
    const int s = m_family->currentData().isValid() ? m_family->currentData().toInt() : -1;
    if (s >= 0 && s < m_settings.m_Catalogue.m_SeriesList.GetCount()) {
        Series* series = m_settings.m_Catalogue.m_SeriesList.GetAt(s);
        for (int m = 0; m < series->m_Models.GetCount(); ++m) {
            DeviceModel* model = series->m_Models.GetAt(m);
            // The item holds a plain pointer to the catalogue's model, not a copy, so the
            // catalogue must not be rebuilt while this list refers to it.
            m_model->addItem(model->m_strName, QVariant::fromValue(static_cast<void*>(model)));
        }
    }
    m_model->blockSignals(false);
    // Called directly because the signals were blocked, so the versions would otherwise still
    // belong to the previous model.
    FillVersions();
}

void CDeviceAddDlg::FillVersions()
{
    // The model databases of the selected model present in the database folder ("*.mdb", any case).
    m_version->clear();
    const QString model = m_model->currentText();
    // Without a model the list stays empty; a model without a matching file gets the "--" entry
    // instead.
    if (model.isEmpty())
        return;
    const QStringList files =
        QDir(m_settings.m_strDatabaseDir)
            .entryList(QStringList{QStringLiteral("*.mdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        // The file name only has to begin with the model text: for a model "ABC", both "ABC.mdb"
        // and "abc_2.mdb" are listed, as "ABC" and "abc_2".
        if (file.startsWith(model, Qt::CaseInsensitive))
            m_version->addItem(StripFileExtension(file));
    }
    if (m_version->count() == 0)
        m_version->addItem(QStringLiteral("--"));
}

void CDeviceAddDlg::SelectModel(const DeviceModel* model)
{
    // Null comes from a scan that matched no model; the current selection then stays as it is.
    if (!model)
        return;
    for (int s = 0; s < m_family->count(); ++s) {
        Series* series = m_settings.m_Catalogue.m_SeriesList.GetAt(m_family->itemData(s).toInt());
        if (series == model->m_pSeries) {
            // If the index changes, the signal runs FillModels before this call returns, so the
            // model list searched below already belongs to the new family.
            m_family->setCurrentIndex(s);
            break;
        }
    }
    // Found by pointer, not by name, so the argument must be the catalogue's own object. The const
    // is cast away only to match the type stored in FillModels.
    const int m = m_model->findData(QVariant::fromValue(static_cast<void*>(const_cast<DeviceModel*>(model))));
    if (m >= 0)
        m_model->setCurrentIndex(m);
}

DeviceModel* CDeviceAddDlg::GetSelectedModel() const
{
    // With an empty list the data is invalid and converts to a null pointer.
    return static_cast<DeviceModel*>(m_model->currentData().value<void*>());
}

QString CDeviceAddDlg::GetModelDatabase() const
{
    return m_model->currentText().isEmpty() ? QString() : m_model->currentText() + QStringLiteral(".mdb");
}

void CDeviceAddDlg::StoreLineSettings()
{
    m_settings.m_strPortName = m_port->currentText();
    m_settings.m_nBaud = m_baud->currentText().toInt();
    // The list offers 1 to 247, so the number fits in a BYTE.
    m_settings.m_nSlaveAddr = static_cast<BYTE>(m_station->currentText().toInt());
    m_settings.m_strProtocol = m_protocol->currentText();
}

void CDeviceAddDlg::OnScan()
{
    if (m_port->currentIndex() < 0) {
        platform::MessageBox(this, LoadResString(37002));
        return;
    }
    StoreLineSettings();
    CModbusRTUOper& link = m_settings.m_ModbusOper;
    // An open link still runs with the earlier port and line format, so it is closed before the
    // port is opened with the new ones.
    if (IsLinkOpen(&link))
        CloseLink(&link);

    int parity = NOPARITY;
    int stopBits = TWOSTOPBITS;
    ParseLineFormat(m_settings.m_strProtocol, parity, stopBits);
    BOOL opened = FALSE;
    {
        // The lock is held for the opening alone and is released before the registers are read.
        std::lock_guard guard(link.m_Lock);
        opened =
            m_settings.m_pModbus->OpenPort(m_settings.m_strPortName, m_settings.m_nBaud, parity, stopBits);
    }
    UINT version = 0;
    UINT identity = 0;
    UINT special = 0;
    // The chain stops at the first failure: a port that did not open is not read, and one
    // unanswered register skips the rest. The identification is used only when all three reads
    // succeed.
    const bool answered = opened && link.ReadReg16(0x0200, &version, 10) &&
                          link.ReadReg16(0x0100, &identity, 10) && link.ReadReg16(0x0202, &special, 10);
    if (!answered) {
        // Only the failure path closes the link; after a successful scan it is left open.
        CloseLink(&link);
        platform::MessageBox(this, LoadResString(37001));
        return;
    }
    DeviceModel* model = MatchScannedModel(m_settings, identity, version, special);
    SelectModel(model);
    // The raw register values are shown even when no model matches, with "--" in place of the
    // name.
    const QString identification = QStringLiteral("%1 (0x0100=%2, 0x0200=%3, 0x0202=%4)")
                                       .arg(model ? ModelText(model) : QStringLiteral("--"))
                                       .arg(identity)
                                       .arg(version)
                                       .arg(special);
    platform::MessageBox(this, FormatText(LoadResString(37000), {identification}));
}

void CDeviceAddDlg::OnConfirm()
{
    StoreLineSettings();
    m_strDatabase = GetModelDatabase();
    // With no model selected, the previous device and its motor flags stay in the settings.
    if (DeviceModel* model = GetSelectedModel()) {
        m_settings.m_pDeviceModel = model;
        // Both flags are written each time, so those of an earlier model do not linger: a
        // DRIVE_TYPE_DDR model clears the first and sets the second, and a model of neither type
        // clears both.
        m_settings.m_bLinearMotor = model->m_nDriveType == DRIVE_TYPE_DDL;
        m_settings.m_bDDRMotor = model->m_nDriveType == DRIVE_TYPE_DDR;
    }
    // Last, so that a caller returning from the dialog finds the settings already updated.
    accept();
}

} // namespace kovalin
