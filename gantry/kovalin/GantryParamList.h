#pragma once
// The master/slave parameter lists of the gantry steps: rows of a code with the raw values of both
// axes and a check mark, shown as check, code, name, master, slave and unit on alternating row
// colours; the motor step greys the two value cells of a row whose axes differ.
#include "params/kovalin/ParamViewModel.h"
#include "platform/TemplateList.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace kovalin {

class CCodeResolver;

struct GantryMotorParam
{
    QString strCode;
    std::int64_t nMaster = 0; // raw
    std::int64_t nSlave = 0;  // raw
    int nFlag = 1;            // 1 marked
};

// Who keeps the values of a gantry list: the list control hands it an accepted raw value.
class InterfaceListValueUpdate
{
public:
    virtual ~InterfaceListValueUpdate() = default;
    virtual void OnListValueUpdate(int row, int column, std::int64_t value) = 0;
};

// The rows in insertion order, keyed by code; a code already present is refused. Owns its rows
// unless made as a view of rows kept elsewhere.
class CGantryParamRows
{
public:
    explicit CGantryParamRows(bool owns = true) : m_owns(owns) {}
    ~CGantryParamRows() { Clear(); }
    CGantryParamRows(const CGantryParamRows&) = delete;
    CGantryParamRows& operator=(const CGantryParamRows&) = delete;

    bool Add(const QString& code, std::int64_t master, std::int64_t slave, int flag = 1);
    // A row kept elsewhere (a view's rows); false when its code is present already.
    bool Insert(GantryMotorParam* row) { return m_rows.Add(row->strCode, row) != FALSE; }
    int Count() const { return m_rows.GetCount(); }
    GantryMotorParam* At(int i) const { return m_rows.GetAt(i); }
    GantryMotorParam* Find(const QString& code) const { return m_rows.Find(code); }
    void Clear() { m_rows.RemoveAll(m_owns ? TRUE : FALSE); }

private:
    bool m_owns;
    CTemplateList<QString, GantryMotorParam*> m_rows;
};

class CGantryParamListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColCheck,
        ColCode,
        ColName,
        ColMaster,
        ColSlave,
        ColUnit,
        ColCount
    };
    struct Options
    {
        bool greyDiffering = false; // master and slave cells grey when their raws differ
        QColor even = QColor(228, 250, 245);
        QColor odd = QColor(200, 240, 240);
        QColor grey = QColor(168, 168, 168);
        std::function<QString(UINT)> titles; // the column titles by string id; unset: the table
    };

    // `unit`: the map and motor kind of the unit rule; everything pointed to outlives the model.
    CGantryParamListModel(const CGantryParamRows& rows, const CCodeResolver* codes, CellContext unit,
                          Options options, QObject* parent = nullptr);

    // The row count and every cell anew.
    void Refresh();

    QString CellText(int row, int column) const;
    QColor CellBackground(int row, int column) const;
    // Column widths in pixels and alignments of the columns.
    static int ColumnWidth(int column);
    static Qt::Alignment ColumnAlignment(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const CGantryParamRows& m_rows;
    const CCodeResolver* m_codes;
    CellContext m_unit;
    Options m_options;
};

} // namespace kovalin
