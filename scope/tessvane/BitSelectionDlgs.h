#pragma once
// The bit choices of a bit-word channel: CChBitDlg (183) for a monitored word with its own bit
// names, CDISelecDlg (181) and CDOSelecDlg (182) for the drive's inputs and outputs labelled with
// their functions. After OK the caller reads the mask, the names and the colours.
#include "scope/tessvane/BitSelection.h"

#include <QDialog>

class QCheckBox;

namespace tessvane {

constexpr int IDD_DI_SELECT = 181;
constexpr int IDD_DO_SELECT = 182;
constexpr int IDD_CHBIT_SELECT = 183;
constexpr int IDC_DI_FIRST = 1243;    // 1243..1251
constexpr int IDC_DO_FIRST = 1253;    // 1253..1257
constexpr int IDC_CHBIT_FIRST = 1263; // 1263..1278

// The check boxes of one dialog and its OK: mask, names and colours of the checked entries.
class CBitChoiceDlg : public QDialog
{
    Q_OBJECT
public:
    int m_nMask = 0;
    QStringList m_arrNames;
    QList<COLORREF> m_arrColors;
    QList<QCheckBox*> m_boxes;

    void OnOK();

protected:
    CBitChoiceDlg(int dialogId, const QString& title, int firstBox, int count, const COLORREF* colors,
                  int mask, QWidget* parent);
    // The boxes take `labels` and the mask's checks.
    void ShowLabels(const QStringList& labels);

private:
    const COLORREF* m_colors;
};

class CChBitDlg : public CBitChoiceDlg
{
    Q_OBJECT
public:
    // `bitNames`: the 16 names of the word, bit 0 first (fewer is refused: the dialog shows none).
    CChBitDlg(const int& mask, const QStringList& bitNames, QWidget* parent = nullptr);
    QStringList m_BitNames;
};

class CDISelecDlg : public CBitChoiceDlg
{
    Q_OBJECT
public:
    CDISelecDlg(const int& mask, BitLabelInputs inputs, int series, QWidget* parent = nullptr);
    // The selection of the mask without showing the dialog.
    ScopeBitSelection CollectSelection() const;
    QStringList m_Labels;

private:
    BitLabelInputs m_inputs;
};

class CDOSelecDlg : public CBitChoiceDlg
{
    Q_OBJECT
public:
    CDOSelecDlg(const int& mask, BitLabelInputs inputs, int series, QWidget* parent = nullptr);
    ScopeBitSelection CollectSelection() const;
    QStringList m_Labels;

private:
    BitLabelInputs m_inputs;
};

} // namespace tessvane
