#include "params/kovalin/IOConfigParam.h"

#include <QDir>
#include <QFile>

#include "params/kovalin/DeviceCatalog.h"
#include "params/kovalin/XmlFile.h"

namespace kovalin {

namespace {

void ReadTerminals(const pugi::xml_node& group, const char* name, IOConfigArray& out)
{
    for (pugi::xml_node n = FindElementFrom(group.first_child(), name); n;
         n = FindElementFrom(n.next_sibling(), name)) {
        IOConfigParam p;
        p.m_strName = TextAttribute(n, "Name");
        p.m_strPin = TextAttribute(n, "Pin");
        p.m_strFuncName = TextAttribute(n, "FuncName");
        p.m_strPolarityName = TextAttribute(n, "PolarityName");
        p.m_nForceIndex = DecimalAttribute(n, "ForceIndex");
        out.push_back(p);
    }
}

} // namespace

bool LoadIOConfigFile(const QString& path, IOConfigArray& arrDIs, IOConfigArray& arrDOs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ParseIOConfig(file.readAll(), arrDIs, arrDOs);
}

bool ParseIOConfig(const QByteArray& bytes, IOConfigArray& arrDIs, IOConfigArray& arrDOs)
{
    pugi::xml_document doc;
    pugi::xml_node version = ParseVersionElement(bytes, doc);
    if (!version)
        return false;
    pugi::xml_node position = version.first_child();
    pugi::xml_node dis = FindElementFrom(position, "DIs");
    if (dis) {
        ReadTerminals(dis, "DI", arrDIs);
        position = dis.next_sibling();
    }
    pugi::xml_node dos = FindElementFrom(position, "DOs");
    if (dos)
        ReadTerminals(dos, "DO", arrDOs);
    return true;
}

QString IOConfigPath(const QString& programDir, const DeviceModel& model)
{
    return QDir(programDir).filePath(QStringLiteral("RoruZiza/IOConfig/%1.xml").arg(model.m_nModelID));
}

const IOConfigParam* FindDIDefinition(const QString& code, const IOConfigArray& inputs)
{
    for (const IOConfigParam& input : inputs)
        if (code.compare(input.m_strPolarityName, Qt::CaseInsensitive) == 0)
            return &input;
    return nullptr;
}

bool LoadModelIOConfig(const QString& programDir, const DeviceModel* model, IOConfigArray& arrDIs,
                       IOConfigArray& arrDOs)
{
    arrDIs.clear();
    arrDOs.clear();
    if (model == nullptr)
        return false;
    return LoadIOConfigFile(IOConfigPath(programDir, *model), arrDIs, arrDOs);
}

} // namespace kovalin
