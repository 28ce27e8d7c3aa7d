#include "params/kovalin/DeviceCatalog.h"

#include "params/kovalin/XmlFile.h"

#include <QFile>

namespace kovalin {

namespace {

int DriveTypeFromText(const QString& text)
{
    if (text.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0)
        return DRIVE_TYPE_NORMAL;
    if (text.compare(QLatin1String("DDL"), Qt::CaseInsensitive) == 0)
        return DRIVE_TYPE_DDL;
    if (text.compare(QLatin1String("DDR"), Qt::CaseInsensitive) == 0)
        return DRIVE_TYPE_DDR;
    return DRIVE_TYPE_UNKNOWN;
}

int CommTypeFromText(const QString& text)
{
    static const struct
    {
        const char* text;
        int value;
    } kTypes[] = {{"ECAT", COMM_TYPE_ECAT},
                  {"PN", COMM_TYPE_PN},
                  {"485", COMM_TYPE_485},
                  {"Pulse", COMM_TYPE_PULSE},
                  {"CANopen", COMM_TYPE_CANOPEN}};
    for (const auto& t : kTypes) {
        if (text.compare(QLatin1String(t.text), Qt::CaseInsensitive) == 0)
            return t.value;
    }
    return COMM_TYPE_UNKNOWN;
}

DeviceModel* ReadModel(const pugi::xml_node& node, Series* series)
{
    auto* model = new DeviceModel;
    model->m_strName = TextAttribute(node, "Name");
    model->m_strEnName = TextAttribute(node, "enName");
    model->m_nModelID = DecimalAttribute(node, "ModelID");
    model->m_nMappingID = DecimalAttribute(node, "MappingID");
    model->m_nDriveType = DriveTypeFromText(TextAttribute(node, "DriveType"));
    model->m_nCommType = CommTypeFromText(TextAttribute(node, "CommunicationType"));
    model->m_bAI = DecimalAttribute(node, "AI") == 1 ? TRUE : FALSE;
    model->m_bAO = DecimalAttribute(node, "AO") == 1 ? TRUE : FALSE;
    model->m_pSeries = series;
    return model;
}

} // namespace

void CDeviceCatalog::Clear()
{
    m_SeriesList.RemoveAll(TRUE);
    m_NoStandardDevices.RemoveAll(TRUE);
}

bool CDeviceCatalog::Load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        return false;
    }
    return Parse(file.readAll());
}

bool CDeviceCatalog::Parse(const QByteArray& bytes)
{
    Clear();
    pugi::xml_document doc;
    pugi::xml_node version = ParseVersionElement(bytes, doc);
    if (!version)
        return false;

    // Elements are searched forward from the current position, so "ServoSeries" is looked for
    // only after "NonStandard" when that was present.
    pugi::xml_node position = version.first_child();
    pugi::xml_node nonStandard = FindElementFrom(position, "NonStandard");
    if (nonStandard) {
        for (pugi::xml_node m = FindElementFrom(nonStandard.first_child(), "Model"); m;
             m = FindElementFrom(m.next_sibling(), "Model")) {
            auto* device = new NoStandardDevice;
            device->m_strName = TextAttribute(m, "Name");
            device->m_strEnName = TextAttribute(m, "enName");
            device->m_nID = DecimalAttribute(m, "ID");
            m_NoStandardDevices.Add(device, device);
        }
        position = nonStandard.next_sibling();
    }

    pugi::xml_node servoSeries = FindElementFrom(position, "ServoSeries");
    if (!servoSeries)
        return true;
    for (pugi::xml_node s = servoSeries.first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element)
            continue;
        auto* series = new Series;
        series->m_strName = TextAttribute(s, "Name");
        for (pugi::xml_node m = FindElementFrom(s.first_child(), "Model"); m;
             m = FindElementFrom(m.next_sibling(), "Model")) {
            DeviceModel* model = ReadModel(m, series);
            series->m_Models.Add(model, model);
        }
        m_SeriesList.Add(series, series);
    }
    return true;
}

DeviceModel* CDeviceCatalog::FindModel(int nModelID) const
{
    for (Series* s : m_SeriesList) {
        for (DeviceModel* m : s->m_Models) {
            if (m->m_nModelID == nModelID)
                return m;
        }
    }
    return nullptr;
}

DeviceModel* CDeviceCatalog::FindModelByName(const QString& name) const
{
    for (Series* s : m_SeriesList) {
        for (DeviceModel* m : s->m_Models) {
            if (m->m_strName == name)
                return m;
        }
    }
    return nullptr;
}

} // namespace kovalin
