/*
 * Lets the user set how many units one division of CH1 to CH4 covers and move a channel's range by
 * one division at a time. A shown range spans ten divisions, so a combo value is always (max -
 * min) / 10. The page holds no ranges itself: it writes them into the scope's channels and then
 * has the plot redrawn. Without a scope the handlers do nothing.
 */
#include "scope/kovalin/OperateChildDlg.h"

#include "scope/kovalin/Channel.h"
#include "scope/kovalin/VScope.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace kovalin {

QStringList OperateScaleTexts()
{
    QStringList texts;
    for (int i = 0; i < 32; ++i)
        texts.append(ScaleStepText(i));
    return texts;
}

COperateChildDlg::COperateChildDlg(CVScope* scope, QWidget* parent) : TCard(parent), m_pScope(scope)
{
    auto* grid = new QGridLayout(this);
    for (int ch = 0; ch < 4; ++ch) {
        grid->addWidget(new QLabel(QStringLiteral("CH%1").arg(ch + 1), this), ch, 0);
        m_cmbScale[ch] = new QComboBox(this);
        m_cmbScale[ch]->setObjectName(QString::number(kScaleComboIds[ch]));
        grid->addWidget(m_cmbScale[ch], ch, 1);
        m_btnDown[ch] = new QToolButton(this);
        m_btnDown[ch]->setObjectName(QString::number(kRangeDownIds[ch]));
        grid->addWidget(m_btnDown[ch], ch, 2);
        m_btnUp[ch] = new QToolButton(this);
        m_btnUp[ch]->setObjectName(QString::number(kRangeUpIds[ch]));
        grid->addWidget(m_btnUp[ch], ch, 3);
        // QComboBox emits activated only for a choice by the user, so the setCurrentIndex calls in
        // the fill methods below do not come back through OnScaleSelected and change the ranges.
        connect(m_cmbScale[ch], qOverload<int>(&QComboBox::activated), this,
                [this, ch] { OnScaleSelected(ch); });
        connect(m_btnDown[ch], &QToolButton::clicked, this, [this, ch] { OnRangeDown(ch); });
        connect(m_btnUp[ch], &QToolButton::clicked, this, [this, ch] { OnRangeUp(ch); });
    }
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(4, 1);
}

BOOL COperateChildDlg::OnInitDialog()
{
    if (!TCard::OnInitDialog())
        return FALSE;
    for (int ch = 0; ch < 4; ++ch) {
        m_btnDown[ch]->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
        m_btnUp[ch]->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
        m_cmbScale[ch]->setMinimumWidth(m_cmbScale[ch]->sizeHint().width() + 50);
    }
    InitScaleCombos();
    return TRUE;
}

void COperateChildDlg::InitScaleCombos()
{
    const QStringList texts = OperateScaleTexts();
    for (int ch = 0; ch < 4; ++ch) {
        m_cmbScale[ch]->clear();
        m_cmbScale[ch]->addItems(texts);
        // Entry 16 has to agree with the range set below: (10000 - -10000) / 10 = 2000 per
        // division.
        m_cmbScale[ch]->setCurrentIndex(16); // "2000.000"
        if (m_pScope) {
            m_pScope->m_Channels[ch].m_dMin = -10000;
            m_pScope->m_Channels[ch].m_dMax = 10000;
        }
    }
}

void COperateChildDlg::FillScaleCombos()
{
    if (!m_pScope)
        return;
    for (int ch = 0; ch < 4; ++ch) {
        const CChannel& c = m_pScope->m_Channels[ch];
        const double d = (c.m_dMax - c.m_dMin) / 10;
        QStringList choices;
        c.GetScaleChoices(choices);
        m_cmbScale[ch]->clear();
        m_cmbScale[ch]->addItems(choices);
        // The texts are compared as numbers with a small tolerance. If none fits, the combo stays
        // on its first entry, which Qt selects when items go into an empty list.
        for (int i = 0; i < choices.size(); ++i)
            if (std::fabs(choices[i].toDouble() - d) < 0.000001)
                m_cmbScale[ch]->setCurrentIndex(i);
    }
}

void COperateChildDlg::ShowChannelScales()
{
    if (!m_pScope)
        return;
    for (int ch = 0; ch < 4; ++ch) {
        CChannel& c = m_pScope->m_Channels[ch];
        // A channel without samples keeps both its range and its combo entry.
        if (c.m_nCount == 0)
            continue;
        c.AutoScale();
        // The list is searched by text, so the format must have the same three decimals: a range
        // of -500 to 500 looks for "100.000". Without a match the old selection stays.
        const QString text = QString::asprintf("%.3f", (c.m_dMax - c.m_dMin) / 10);
        for (int i = 0; i < m_cmbScale[ch]->count(); ++i)
            if (m_cmbScale[ch]->itemText(i).startsWith(text)) {
                m_cmbScale[ch]->setCurrentIndex(i);
                break;
            }
    }
    m_pScope->InvalidatePlot();
}

void COperateChildDlg::EnableChannelScales(BOOL enable)
{
    for (QComboBox* combo : m_cmbScale)
        combo->setEnabled(enable);
}

void COperateChildDlg::OnScaleSelected(int channel)
{
    if (!m_pScope || channel < 0 || channel > 3)
        return;
    bool ok = false;
    const double d = m_cmbScale[channel]->currentText().toDouble(&ok);
    if (!ok)
        return;
    CChannel& c = m_pScope->m_Channels[channel];
    // AutoScale comes first because the new range is built around the middle of its result. With a
    // middle of 500 and 2000 per division the range becomes -9500 to 10500.
    c.AutoScale();
    const double centre = (c.m_dMin + c.m_dMax) * 0.5;
    c.m_dMin = centre - 5 * d;
    c.m_dMax = centre + 5 * d;
    m_pScope->InvalidatePlot();
}

void COperateChildDlg::Shift(int channel, bool up)
{
    if (!m_pScope || channel < 0 || channel > 3)
        return;
    CChannel& c = m_pScope->m_Channels[channel];
    double& lo = m_pScope->m_bZoomMode ? c.m_dZoomMin : c.m_dMin;
    double& hi = m_pScope->m_bZoomMode ? c.m_dZoomMax : c.m_dMax;
    // The step is taken before either edge moves, so both shift by the same amount and the span
    // stays: -10000 to 10000 moved up gives -8000 to 12000. In zoom mode only the zoom range
    // moves.
    const double s = (hi - lo) / 10 * (up ? 1 : -1);
    lo += s;
    hi += s;
    m_pScope->InvalidatePlot();
    if (m_pScope->m_bCompare) {
        if (up)
            m_pScope->ScrollChannelUp(channel);
        else
            m_pScope->ScrollChannelDown(channel);
    }
}

void COperateChildDlg::OnRangeUp(int channel)
{
    Shift(channel, true);
}

void COperateChildDlg::OnRangeDown(int channel)
{
    Shift(channel, false);
}

} // namespace kovalin
