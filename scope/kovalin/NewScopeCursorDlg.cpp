#include "scope/kovalin/NewScopeCursorDlg.h"

#include "platform/kovalin/LangText.h"
#include "scope/kovalin/NewScopeView.h"
#include "scope/kovalin/VScope.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kovalin {

namespace {

QString Num(double v)
{
    return QString::asprintf("%.5f", v);
}

} // namespace

QList<QStringList> TimeReadoutRows(const CScopeModel& scope)
{
    QList<QStringList> rows;
    int a = -1, b = -1;
    scope.GetCursorSamples(a, b);
    if (a < 0 || b < 0)
        return rows;
    const double period = scope.m_dSamplePeriod;
    rows.append({LoadResString(37138), Num(period * a), Num(period * b), Num(period * (b - a)),
                 QStringLiteral("--"), QStringLiteral("--"), QStringLiteral("--")});
    const int lo = std::min(a, b), hi = std::max(a, b);
    for (const CChannel& trace : scope.m_Channels) {
        if (trace.m_nCount < 1)
            continue;
        const double va = trace.m_arrSamples[a], vb = trace.m_arrSamples[b];
        rows.append({trace.GetName(), Num(va), Num(vb), Num(vb - va), Num(trace.GetRms(lo, hi)),
                     Num(trace.GetMin(lo, hi)), Num(trace.GetMax(lo, hi))});
    }
    return rows;
}

QList<QStringList> ValueReadoutRows(const CScopeModel& scope)
{
    QList<QStringList> rows;
    for (int ch = 0; ch < 4; ++ch) {
        const CChannel& trace = scope.m_Channels[ch];
        if (trace.m_nCount < 1)
            continue;
        double va = 0, vb = 0;
        scope.GetCursorValues(ch, va, vb);
        rows.append({trace.GetName(), Num(va), Num(vb), Num(vb - va)});
    }
    return rows;
}

CNewScopeCursorDlg::CNewScopeCursorDlg(CVScope* scope, QWidget* view)
    : QDialog(view), MessageReceiver(this), m_pScope(scope)
{
    if (auto* receiver = dynamic_cast<platform::MessageReceiver*>(view))
        m_hWndView = receiver->GetSafeHwnd();
    setObjectName(QString::number(IDD_SCOPE_CURSOR));
    setWindowTitle(Tr("游标", "Cursor Setting"));
    auto* top = new QVBoxLayout(this);
    auto* group = new QGroupBox(Tr("游标方向", "CursorType"), this);
    group->setObjectName(QString::number(IDC_CURSOR_GROUP));
    auto* radios = new QHBoxLayout(group);
    m_rdoVertical = new QRadioButton(Tr("垂直", "Vertical"), group);
    m_rdoVertical->setObjectName(QString::number(IDC_CURSOR_VERTICAL));
    m_rdoHorizontal = new QRadioButton(Tr("水平", "Horizontal"), group);
    m_rdoHorizontal->setObjectName(QString::number(IDC_CURSOR_HORIZONTAL));
    radios->addWidget(m_rdoVertical);
    radios->addWidget(m_rdoHorizontal);
    radios->addStretch();
    top->addWidget(group);
    m_List = new QTableWidget(this);
    m_List->setObjectName(QString::number(IDC_CURSOR_LIST));
    m_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List->setShowGrid(true);
    m_List->verticalHeader()->hide();
    m_List->setMinimumSize(880, 160);
    top->addWidget(m_List);
    auto* bottom = new QHBoxLayout;
    m_btnFixDistance = new QCheckBox(Tr("固定A到B", "Fix the distance between A to B"), this);
    m_btnFixDistance->setObjectName(QString::number(IDC_CURSOR_FIX));
    bottom->addWidget(m_btnFixDistance);
    bottom->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    top->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &CNewScopeCursorDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CNewScopeCursorDlg::reject);
    connect(m_rdoVertical, &QRadioButton::clicked, this, &CNewScopeCursorDlg::OnVerticalCursors);
    connect(m_rdoHorizontal, &QRadioButton::clicked, this, &CNewScopeCursorDlg::OnHorizontalCursors);
    connect(m_btnFixDistance, &QCheckBox::clicked, this, &CNewScopeCursorDlg::OnFixDistance);
}

LRESULT CNewScopeCursorDlg::OnMessage(UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_SCOPE_CURSOR_REFRESH)
        OnCursorRefresh();
    return 0;
}

void CNewScopeCursorDlg::Create()
{
    m_bHasWindow = true;
    OnInitDialog();
}

void CNewScopeCursorDlg::OnInitDialog()
{
    m_rdoVertical->setChecked(true);
    SetupTimeReadout();
}

void CNewScopeCursorDlg::OnVerticalCursors()
{
    SetupTimeReadout();
}

void CNewScopeCursorDlg::OnHorizontalCursors()
{
    SetupValueReadout();
}

void CNewScopeCursorDlg::OnFixDistance()
{
    m_pScope->m_bCursorsLocked = m_btnFixDistance->isChecked();
}

void CNewScopeCursorDlg::OnCursorRefresh()
{
    if (m_rdoVertical->isChecked() && !m_rdoHorizontal->isChecked())
        FillTimeReadout();
    else if (m_rdoHorizontal->isChecked() && !m_rdoVertical->isChecked())
        FillValueReadout();
}

void CNewScopeCursorDlg::SetColumns(const QStringList& headers, int firstWidth)
{
    m_List->clear();
    m_List->setRowCount(0);
    m_List->setColumnCount(static_cast<int>(headers.size()));
    m_List->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < headers.size(); ++c) {
        m_List->setColumnWidth(c, c == 0 ? firstWidth : 120);
        m_List->horizontalHeaderItem(c)->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                 : Qt::AlignCenter);
    }
}

void CNewScopeCursorDlg::SetupTimeReadout()
{
    SetColumns({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B-A"),
                QStringLiteral("RMS"), QStringLiteral("MIN"), QStringLiteral("MAX")},
               120);
    m_pScope->m_nCursorMode = 1;
    m_pScope->ResetCursors();
    m_pScope->InvalidatePlot();
    FillTimeReadout();
}

void CNewScopeCursorDlg::SetupValueReadout()
{
    SetColumns({QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("B-A")}, 160);
    m_pScope->m_nCursorMode = 2;
    m_pScope->ResetCursors();
    m_pScope->InvalidatePlot();
    FillValueReadout();
}

void CNewScopeCursorDlg::FillRows(const QList<QStringList>& rows)
{
    m_List->setRowCount(0);
    m_List->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size() && c < m_List->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            m_List->setItem(r, c, item);
        }
    }
}

void CNewScopeCursorDlg::FillTimeReadout()
{
    FillRows(TimeReadoutRows(*m_pScope));
}

void CNewScopeCursorDlg::FillValueReadout()
{
    FillRows(ValueReadoutRows(*m_pScope));
}

void CNewScopeCursorDlg::reject()
{
    if (!m_bHasWindow)
        return;
    m_pScope->m_nCursorMode = 0;
    m_pScope->ResetCursors();
    hide();
    OnDestroy();
}

void CNewScopeCursorDlg::OnDestroy()
{
    m_bHasWindow = false;
    m_pScope->m_bCursorsLocked = FALSE;
    m_pScope->InvalidatePlot();
    if (m_hWndView)
        platform::SendMessage(m_hWndView, WM_SCOPE_CURSOR_CLOSED, 0, 0);
}

} // namespace kovalin
