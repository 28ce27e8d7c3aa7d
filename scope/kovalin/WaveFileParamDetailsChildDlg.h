#pragma once
// The waveform-file parameters page: the drive parameters named in "RoruZiza/OscParam.ini" with
// their values, which the waveform file writer stores with each waveform.
#include "platform/TemplateList.h"
#include "setup/kovalin/GroupTune.h"
#include "shell/controls/TCard.h"

#include <QAbstractTableModel>

class QTableView;

namespace kovalin {

constexpr UINT IDD_WAVEFILE_PARAMS = 6907;
constexpr int IDC_WAVEFILE_PARAM_LIST = 1088;

using CTuneItemList = CTemplateList<QString, TuneResultItem*>;

// The list's rows: code and name, value, unit of every shown parameter.
class CWaveParamTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CWaveParamTableModel(const CTuneItemList& items, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_items(items)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void Reset();
    void Repaint();

private:
    const CTuneItemList& m_items;
};

class CWaveFileParamDetailsChildDlg : public TCard
{
    Q_OBJECT
public:
    explicit CWaveFileParamDetailsChildDlg(QWidget* parent = nullptr);
    ~CWaveFileParamDetailsChildDlg() override;
    BOOL OnInitDialog() override;
    void OnDestroy() override;

    // FALSE at once while the link is down; else reads every listed parameter ("--" when a read
    // fails) and returns TRUE.
    BOOL ReadValuesFromDrive();
    void SetValueText(const QString& code, const QString& text);
    void ClearValues();

    CTuneItemList m_Items;
    QTableView* m_List = nullptr;
    CGroupTuneList m_Groups;
    CWaveParamTableModel* m_pModel = nullptr;
};

} // namespace kovalin
