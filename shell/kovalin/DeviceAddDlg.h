#pragma once
// The add-device dialog: serial port, baud rate, line format, station address and drive model,
// or "Scan" to let the connected drive tell which model it is.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace kovalin {

class CSysParam;
class DeviceModel;

class CDeviceAddDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 6146;
    static constexpr int IDC_PORT = 1046;
    static constexpr int IDC_BAUD = 1047;
    static constexpr int IDC_PROTOCOL = 1049;
    static constexpr int IDC_VERSION = 1050;
    static constexpr int IDC_FAMILY = 1051;
    static constexpr int IDC_STATION = 1052;
    static constexpr int IDC_NONSTANDARD = 1053;
    static constexpr int IDC_MODEL = 6359;
    static constexpr int IDC_SCAN = 6753;
    static constexpr int IDC_CONFIRM = 6754;

    explicit CDeviceAddDlg(CSysParam& settings, QWidget* parent = nullptr);

    // The chosen model's database file name: the model text followed by ".mdb".
    QString GetModelDatabase() const;
    // The selected catalogue model, or null.
    DeviceModel* GetSelectedModel() const;
    QStringList PortNames() const { return m_portNames; }

    void OnScan();
    void OnConfirm();

private:
    void FillPorts();
    void FillFamilies();
    void FillModels();
    void FillVersions();
    void SelectModel(const DeviceModel* model);
    void StoreLineSettings();

    CSysParam& m_settings;
    QStringList m_portNames;
    QString m_strDatabase;
    QComboBox* m_port;
    QComboBox* m_baud;
    QComboBox* m_protocol;
    QComboBox* m_model;
    QComboBox* m_version;
    QComboBox* m_family;
    QComboBox* m_station;
    QComboBox* m_nonStandard;
};

// The catalogue model that the identification registers name (0x0100: its last two decimal digits
// are the model's mapping id), or null.
DeviceModel* MatchScannedModel(CSysParam& settings, unsigned identity, unsigned version, unsigned special);

} // namespace kovalin
