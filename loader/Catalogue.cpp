#include "loader/Catalogue.h"

#include "loader/Names.h"

#include <QFile>

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace fenwright {

BOOL CProductModel::AddChild(CModuleType* model)
{
    if (!model)
        return FALSE;
    if (FindModel(model->GetModelId(), model->GetMCUId(), model->GetFPGAId())) {
        delete model;
        return FALSE;
    }
    model->SetParent(this);
    model->SetSeriesId(m_id);
    if (m_parent) {
        model->SetLineId(m_parent->GetId());
        if (m_parent->GetParent())
            model->SetCompanyId(m_parent->GetParent()->GetId());
    }
    return m_children.Add(model, model);
}

BOOL CProductModel::RemoveChild(CModuleType* model)
{
    return m_children.Remove(model);
}

CModuleType* CProductModel::FindChildById(DWORD modelId) const
{
    for (CModuleType* m : m_children)
        if (m->GetModelId() == modelId)
            return m;
    return nullptr;
}

CModuleType* CProductModel::FindChildByName(const QString& name) const
{
    for (CModuleType* m : m_children)
        if (m->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return m;
    return nullptr;
}

CModuleType* CProductModel::FindModel(DWORD modelId, DWORD mcuId, DWORD fpgaId) const
{
    for (CModuleType* m : m_children)
        if (m->GetModelId() == modelId && m->GetMCUId() == mcuId && m->GetFPGAId() == fpgaId)
            return m;
    return nullptr;
}

BOOL CProductLine::AddChild(CProductModel* series)
{
    if (!series)
        return FALSE;
    series->SetParent(this);
    if (!m_children.Add(series->GetId(), series)) {
        delete series;
        return FALSE;
    }
    return TRUE;
}

CProductModel* CProductLine::FindChildByName(const QString& name) const
{
    for (CProductModel* s : m_children)
        if (s->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return s;
    return nullptr;
}

CModuleType* CProductLine::FindModelByLabel(const BYTE* label, int length) const
{
    if (!label || length < 32)
        return nullptr;
    const DWORD series = static_cast<DWORD>(label[4] | (label[5] << 8));
    const DWORD model = static_cast<DWORD>(label[6] | (label[7] << 8));
    CProductModel* s = FindChildById(series);
    return s ? s->FindChildById(model) : nullptr;
}

BOOL CManufacturer::AddChild(CProductLine* line)
{
    if (!line)
        return FALSE;
    line->SetParent(this);
    if (!m_children.Add(line->GetId(), line)) {
        delete line;
        return FALSE;
    }
    return TRUE;
}

CProductLine* CManufacturer::FindChildByName(const QString& name) const
{
    for (CProductLine* l : m_children)
        if (l->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

CCatalogue::~CCatalogue()
{
    fpgas.RemoveAll(TRUE);
    mcus.RemoveAll(TRUE);
}

long ParseCatalogueNumber(const char* text)
{
    if (!text)
        return 0;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return static_cast<long>(std::strtoul(text + 2, nullptr, 16));
    return std::strtol(text, nullptr, 10);
}

namespace {

DWORD Number(const pugi::xml_node& n, const char* attr)
{
    return static_cast<DWORD>(ParseCatalogueNumber(n.attribute(attr).value()));
}

QString Text(const pugi::xml_node& n, const char* attr)
{
    return QString::fromUtf8(n.attribute(attr).value());
}

// The first sibling named `name` from `from` on.
pugi::xml_node FindFrom(pugi::xml_node from, const char* name)
{
    for (; from; from = from.next_sibling())
        if (from.type() == pugi::node_element && std::strcmp(from.name(), name) == 0)
            return from;
    return {};
}

} // namespace

BOOL LoadCatalogue(const QString& path, CManufacturer* company, FPGAList* fpgas, MCUList* mcus)
{
    if (!company || !fpgas || !mcus)
        return FALSE;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TRUE;
    return ParseCatalogue(file.readAll(), company, fpgas, mcus);
}

BOOL ParseCatalogue(const QByteArray& bytes, CManufacturer* company, FPGAList* fpgas, MCUList* mcus)
{
    if (!company || !fpgas || !mcus)
        return FALSE;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
        return TRUE;
    pugi::xml_node version = doc.child(names::kVersion);
    if (!version || ParseCatalogueNumber(version.attribute(names::kValue).value()) < 0)
        return TRUE;

    pugi::xml_node cursor = version.first_child();
    if (pugi::xml_node list = FindFrom(cursor, names::kMCUs)) {
        for (pugi::xml_node m : list.children(names::kMCU)) {
            auto* mcu = new CMCU(Number(m, names::kId), Text(m, names::kName));
            if (!mcus->Add(mcu->GetId(), mcu))
                delete mcu;
        }
        cursor = list;
    }
    if (pugi::xml_node list = FindFrom(cursor, names::kFPGAs)) {
        for (pugi::xml_node f : list.children(names::kFPGA)) {
            auto* fpga = new CFPGA(Number(f, names::kId), Text(f, names::kName));
            if (!fpgas->Add(fpga->GetId(), fpga))
                delete fpga;
        }
        cursor = list;
    }
    if (pugi::xml_node c = FindFrom(cursor, names::kCompany)) {
        company->SetName(Text(c, names::kName));
        company->SetId(Number(c, names::kId));
        for (pugi::xml_node l : c.children(names::kProductline)) {
            CProductLine* line = company->CreateChild();
            line->SetId(Number(l, names::kId));
            line->SetName(Text(l, names::kName));
            for (pugi::xml_node s : l.children(names::kProductSeries)) {
                CProductModel* series = line->CreateChild();
                series->SetId(Number(s, names::kId));
                series->SetName(Text(s, names::kName));
                for (pugi::xml_node d : s.children(names::kDevice)) {
                    CModuleType* model = series->CreateChild();
                    model->SetSeriesId(series->GetId());
                    model->SetLineId(line->GetId());
                    model->SetModelId(Number(d, names::kId));
                    model->SetName(Text(d, names::kName));
                    model->SetMCUId(Number(d, names::kMCUId));
                    model->SetFPGAId(Number(d, names::kFPGAId));
                    if (pugi::xml_node boot = d.child(names::kBoot))
                        model->SetBootName(Text(boot, names::kName));
                    series->AddChild(model);
                }
                line->AddChild(series);
            }
            company->AddChild(line);
        }
    }
    return TRUE;
}

} // namespace fenwright
