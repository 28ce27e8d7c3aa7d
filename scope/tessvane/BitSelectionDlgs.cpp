/*
 * Shows the bits of a mask as check boxes and turns the checked boxes back into a mask with names
 * and colours. CBitChoiceDlg builds the boxes and handles OK; the derived constructors supply
 * labels, set each box's "name" property and call ShowLabels to apply the mask. A box's position
 * in m_boxes is its bit number and its index into the colour table. The drive dialogs can also
 * collect a selection without being shown.
 */
#include "scope/tessvane/BitSelectionDlgs.h"

#include "shell/tessvane/DialogLangText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessvane {

// The mask is copied, so the caller's variable does not change and the result is read from
// m_nMask. The colour table is kept by pointer: it must outlive the dialog and hold at least count
// entries.
CBitChoiceDlg::CBitChoiceDlg(int dialogId, const QString& title, int firstBox, int count,
                             const COLORREF* colors, int mask, QWidget* parent)
    : QDialog(parent), m_nMask(mask), m_colors(colors)
{
    setObjectName(QString::number(dialogId));
    setWindowTitle(title);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const int columns = count > 9 ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::number(firstBox + i));
        // Boxes fill column by column with the row count rounded up: 16 boxes make two columns of
        // 8, so box 9 lands in row 1, column 1.
        grid->addWidget(box, i % ((count + columns - 1) / columns), i / ((count + columns - 1) / columns));
        m_boxes << box;
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CBitChoiceDlg::OnOK);
    // Cancel goes straight to reject, leaving m_nMask and the result lists untouched.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CBitChoiceDlg::ShowLabels(const QStringList& labels)
{
    for (int i = 0; i < m_boxes.size(); ++i) {
        m_boxes[i]->setText(labels.value(i));
        m_boxes[i]->setChecked((m_nMask >> i) & 1);
    }
}

// Only bits that have a box are changed; higher bits of the mask pass through. Names come from the
// "name" property because the visible text may carry more, such as the "bit3: " prefix.
void CBitChoiceDlg::OnOK()
{
    for (int i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i]->isChecked()) {
            m_nMask |= 1 << i;
            m_arrNames << m_boxes[i]->property("name").toString();
            m_arrColors << m_colors[i];
        } else {
            m_nMask &= ~(1 << i);
        }
    }
    accept();
}

CChBitDlg::CChBitDlg(const int& mask, const QStringList& bitNames, QWidget* parent)
    : CBitChoiceDlg(IDD_CHBIT_SELECT, QString::fromUtf8("通道比特位选择"), IDC_CHBIT_FIRST, 16, kChBitColors,
                    mask, parent),
      m_BitNames(bitNames)
{
    QStringList labels;
    for (int n = 0; n < 16; ++n) {
        // Past the end of bitNames the name is empty, and the box shows only its prefix, such as
        // "bit12: ".
        labels << QStringLiteral("bit%1: ").arg(n) + bitNames.value(n);
        m_boxes[n]->setProperty("name", bitNames.value(n));
    }
    ShowLabels(labels);
    ApplyDialogLangText(this, IDD_CHBIT_SELECT);
}

namespace {
void DisableReduced(const QList<QCheckBox*>& boxes, std::initializer_list<int> entries, bool reduced)
{
    for (int i : entries) {
        boxes[i]->setEnabled(!reduced);
        if (reduced)
            boxes[i]->setChecked(false);
    }
}
} // namespace

CDISelecDlg::CDISelecDlg(const int& mask, BitLabelInputs inputs, int series, QWidget* parent)
    : CBitChoiceDlg(IDD_DI_SELECT, QString::fromUtf8("DI通道选择"), IDC_DI_FIRST, kDIEntries, kDIColors, mask,
                    parent),
      m_inputs(std::move(inputs))
{
    // Labels are loaded from m_inputs because the parameter has been moved from by now.
    m_Labels = LoadBitLabels(false, m_inputs);
    // Entry 6 is the one labelled DI7.
    DisableReduced(m_boxes, {6}, IsReducedIoVariant(series));
    // The mask's checks apply to a disabled box too.
    ShowLabels(m_Labels);
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setProperty("name", m_Labels.value(i));
    ApplyDialogLangText(this, IDD_DI_SELECT);
}

// Loads the labels again through m_inputs, so while connected this reads the registers anew; it
// uses m_nMask and not the lists OnOK fills.
ScopeBitSelection CDISelecDlg::CollectSelection() const
{
    return CollectBitSelection(false, m_nMask, m_inputs);
}

CDOSelecDlg::CDOSelecDlg(const int& mask, BitLabelInputs inputs, int series, QWidget* parent)
    : CBitChoiceDlg(IDD_DO_SELECT, QString::fromUtf8("DO通道选择"), IDC_DO_FIRST, kDOEntries, kDOColors, mask,
                    parent),
      m_inputs(std::move(inputs))
{
    m_Labels = LoadBitLabels(true, m_inputs);
    // Entries 3 and 4 are DO4 and DO5. ShowLabels follows and sets the checks from the mask, so
    // the mask has the last word on them.
    DisableReduced(m_boxes, {3, 4}, IsReducedIoVariant(series));
    ShowLabels(m_Labels);
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setProperty("name", m_Labels.value(i));
    ApplyDialogLangText(this, IDD_DO_SELECT);
}

ScopeBitSelection CDOSelecDlg::CollectSelection() const
{
    return CollectBitSelection(true, m_nMask, m_inputs);
}

} // namespace tessvane
