#pragma once
// The product catalogue "config.dat": MCU and FPGA types and one company with its product lines,
// series and models. Each node owns its children and knows its parent.
#include "platform/TemplateList.h"
#include "platform/WinTypes.h"

#include <QByteArray>
#include <QString>

namespace fenwright {

class CMCU
{
public:
    CMCU(DWORD id, const QString& name) : m_id(id), m_name(name) {}
    virtual ~CMCU() = default;
    DWORD GetId() const { return m_id; }
    const QString& GetName() const { return m_name; }

private:
    DWORD m_id;
    QString m_name;
};

class CFPGA
{
public:
    CFPGA(DWORD id, const QString& name) : m_id(id), m_name(name) {}
    virtual ~CFPGA() = default;
    DWORD GetId() const { return m_id; }
    const QString& GetName() const { return m_name; }

private:
    DWORD m_id;
    QString m_name;
};

using MCUList = CTemplateList<DWORD, CMCU*>;
using FPGAList = CTemplateList<DWORD, CFPGA*>;

class CProductModel;
class CProductLine;
class CManufacturer;

// A product model (a device).
class CModuleType
{
public:
    explicit CModuleType(CProductModel* parent = nullptr) : m_parent(parent) {}
    virtual ~CModuleType() = default;

    const QString& GetName() const { return m_name; }
    void SetName(const QString& v) { m_name = v; }
    DWORD GetModelId() const { return m_modelId; }
    void SetModelId(DWORD v) { m_modelId = v; }
    DWORD GetMCUId() const { return m_mcuId; }
    void SetMCUId(DWORD v) { m_mcuId = v; }
    DWORD GetFPGAId() const { return m_fpgaId; }
    void SetFPGAId(DWORD v) { m_fpgaId = v; }
    const QString& GetBootName() const { return m_bootName; }
    void SetBootName(const QString& v) { m_bootName = v; }
    DWORD GetCompanyId() const { return m_companyId; }
    void SetCompanyId(DWORD v) { m_companyId = v; }
    DWORD GetLineId() const { return m_lineId; }
    void SetLineId(DWORD v) { m_lineId = v; }
    DWORD GetSeriesId() const { return m_seriesId; }
    void SetSeriesId(DWORD v) { m_seriesId = v; }
    CProductModel* GetParent() const { return m_parent; }
    void SetParent(CProductModel* p) { m_parent = p; }

private:
    QString m_name;
    DWORD m_modelId = 0;
    DWORD m_mcuId = 0;
    DWORD m_fpgaId = 0;
    QString m_bootName;
    DWORD m_companyId = 0;
    DWORD m_lineId = 0;
    DWORD m_seriesId = 0;
    CProductModel* m_parent;
};

// A product series.
class CProductModel
{
public:
    explicit CProductModel(CProductLine* parent = nullptr) : m_parent(parent) {}
    virtual ~CProductModel() { RemoveAllChildren(); }
    CProductModel(const CProductModel&) = delete;
    CProductModel& operator=(const CProductModel&) = delete;

    DWORD GetId() const { return m_id; }
    void SetId(DWORD id) { m_id = id; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& n) { m_name = n; }
    // Fills in the company, line and series ids; refuses (and deletes) a model whose model, MCU and
    // FPGA ids all equal those of a model already here.
    BOOL AddChild(CModuleType* model);
    BOOL RemoveChild(CModuleType* model);
    void RemoveAllChildren() { m_children.RemoveAll(TRUE); }
    int GetChildCount() const { return m_children.GetCount(); }
    CModuleType* GetChildAt(int i) const { return m_children.GetAt(i); }
    // The first model with the model id, in insertion order.
    CModuleType* FindChildById(DWORD modelId) const;
    CModuleType* FindChildByName(const QString& name) const;
    CModuleType* FindModel(DWORD modelId, DWORD mcuId, DWORD fpgaId) const;
    CModuleType* CreateChild() { return new CModuleType(this); }
    CProductLine* GetParent() const { return m_parent; }
    void SetParent(CProductLine* p) { m_parent = p; }

private:
    DWORD m_id = 0xFFFFFFFFu;
    QString m_name;
    CProductLine* m_parent;
    CTemplateList<CModuleType*, CModuleType*> m_children;
};

class CProductLine
{
public:
    explicit CProductLine(CManufacturer* parent = nullptr) : m_parent(parent) {}
    virtual ~CProductLine() { RemoveAllChildren(); }
    CProductLine(const CProductLine&) = delete;
    CProductLine& operator=(const CProductLine&) = delete;

    DWORD GetId() const { return m_id; }
    void SetId(DWORD id) { m_id = id; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& n) { m_name = n; }
    // Refuses (and deletes) a series whose id is already present.
    BOOL AddChild(CProductModel* series);
    BOOL RemoveChild(DWORD id) { return m_children.Remove(id); }
    void RemoveAllChildren() { m_children.RemoveAll(TRUE); }
    int GetChildCount() const { return m_children.GetCount(); }
    CProductModel* GetChildAt(int i) const { return m_children.GetAt(i); }
    CProductModel* FindChildById(DWORD id) const { return m_children.Find(id); }
    CProductModel* FindChildByName(const QString& name) const;
    CProductModel* CreateChild() { return new CProductModel(this); }
    CManufacturer* GetParent() const { return m_parent; }
    void SetParent(CManufacturer* p) { m_parent = p; }
    // The model whose series id and model id are the label's words at bytes 4 and 6.
    CModuleType* FindModelByLabel(const BYTE* label, int length) const;

private:
    DWORD m_id = 0xFFFFFFFFu;
    QString m_name;
    CManufacturer* m_parent;
    CTemplateList<DWORD, CProductModel*> m_children;
};

class CManufacturer
{
public:
    CManufacturer() = default;
    virtual ~CManufacturer() { RemoveAllChildren(); }
    CManufacturer(const CManufacturer&) = delete;
    CManufacturer& operator=(const CManufacturer&) = delete;

    DWORD GetId() const { return m_id; }
    void SetId(DWORD id) { m_id = id; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& n) { m_name = n; }
    BOOL AddChild(CProductLine* line);
    BOOL RemoveChild(DWORD id) { return m_children.Remove(id); }
    void RemoveAllChildren() { m_children.RemoveAll(TRUE); }
    int GetChildCount() const { return m_children.GetCount(); }
    CProductLine* GetChildAt(int i) const { return m_children.GetAt(i); }
    CProductLine* FindChildById(DWORD id) const { return m_children.Find(id); }
    CProductLine* FindChildByName(const QString& name) const;
    CProductLine* CreateChild() { return new CProductLine(this); }

private:
    DWORD m_id = 1;
    QString m_name;
    CTemplateList<DWORD, CProductLine*> m_children;
};

// The catalogue object of the download dialog: the company and the two type lists.
struct CCatalogue
{
    CCatalogue() = default;
    ~CCatalogue();
    CCatalogue(const CCatalogue&) = delete;
    CCatalogue& operator=(const CCatalogue&) = delete;

    CManufacturer company;
    FPGAList fpgas;
    MCUList mcus;
};

// "0x"/"0X" prefix: hexadecimal; otherwise the leading decimal digits (none: 0).
long ParseCatalogueNumber(const char* text);

// FALSE only when a target is missing. An unreadable file, no `Version` or a negative version leave
// the catalogue as it was. Loading again adds only entries with new ids.
BOOL LoadCatalogue(const QString& path, CManufacturer* company, FPGAList* fpgas, MCUList* mcus);
inline BOOL LoadCatalogue(const QString& path, CCatalogue& c)
{
    return LoadCatalogue(path, &c.company, &c.fpgas, &c.mcus);
}
// The same from the file's bytes in memory; LoadCatalogue reads the file and calls it.
BOOL ParseCatalogue(const QByteArray& bytes, CManufacturer* company, FPGAList* fpgas, MCUList* mcus);
inline BOOL ParseCatalogue(const QByteArray& bytes, CCatalogue& c)
{
    return ParseCatalogue(bytes, &c.company, &c.fpgas, &c.mcus);
}

} // namespace fenwright
