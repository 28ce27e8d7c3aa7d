#include "trace/GraphModel.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace wavrel {

namespace {

const char* const kGridTexts[kGridTextCount] = {
    "0.01",  "0.02",  "0.05",  "0.10",   "0.20",    "0.50",     "1",         "2",
    "5",     "10",    "20",    "50",     "100",     "200",      "500",       "1000",
    "1500",  "2000",  "2500",  "3000",   "3500",    "4000",     "4500",      "5000",
    "10000", "20000", "50000", "100000", "1000000", "10000000", "100000000", "1000000000"};

const int kSampNumbs[kSampNumbCount] = {100, 200, 400, 600, 800, 1000, 2000, 4000, 6000, 8000, 10000};

// Steps of the symmetric range (per division).
const float kSymmetricSteps[] = {0.01f,   0.02f,   0.05f,    0.1f,     0.2f,     0.5f,     1.0f,
                                 2.0f,    5.0f,    10.0f,    20.0f,    50.0f,    100.0f,   200.0f,
                                 500.0f,  1000.0f, 1500.0f,  2000.0f,  2500.0f,  3000.0f,  3500.0f,
                                 4000.0f, 5000.0f, 10000.0f, 20000.0f, 50000.0f, 100000.0f};

// Per-division chain of the centred range; 200000000 is followed by 1000000000.
const float kCentredSteps[] = {
    0.01f,       0.02f,       0.05f,        0.1f,         0.2f,         0.5f,       1.0f,
    2.0f,        5.0f,        10.0f,        20.0f,        50.0f,        100.0f,     200.0f,
    500.0f,      1000.0f,     2000.0f,      5000.0f,      10000.0f,     20000.0f,   50000.0f,
    100000.0f,   200000.0f,   500000.0f,    1000000.0f,   2000000.0f,   5000000.0f, 10000000.0f,
    20000000.0f, 50000000.0f, 100000000.0f, 200000000.0f, 1000000000.0f};

constexpr float kRangeLimit = 1000000.0f;

} // namespace

int TruncToPixel(double v)
{
    if (std::isnan(v))
        return 0;
    constexpr double kFar = 1.0e8;
    if (v > kFar)
        return static_cast<int>(kFar);
    if (v < -kFar)
        return static_cast<int>(-kFar);
    return static_cast<int>(v);
}

CGraphModel::CGraphModel() : m_pTimeData(new float[kMaxSamples]()) {}

CGraphModel::~CGraphModel()
{
    for (ICurveBase* c : m_curves)
        delete c;
}

void CGraphModel::Post(platform::HWND target, UINT msg) const
{
    if (target)
        platform::PostMessage(target, msg, 0, 0);
}

// Curve list -------------------------------------------------------------------------------------

int CGraphModel::Remove(UINT index)
{
    if (index >= m_curves.size())
        return 0;
    const int i = static_cast<int>(index);
    ICurveBase* gone = m_curves[index];
    if (IsCmpIndex(i) && m_nCmpCount > 0)
        --m_nCmpCount;
    // No source may keep passing calls to a curve that is deleted.
    for (ICurveBase* c : m_curves)
        if (c != gone && c->GetLinkCurve() == gone)
            c->SetLinkCurve(nullptr);
    m_curves.erase(m_curves.begin() + i);
    delete gone;
    return 1;
}

int CGraphModel::Remove(const QString& name)
{
    for (size_t i = 0; i < m_curves.size(); ++i)
        if (m_curves[i]->GetName() == name)
            return Remove(static_cast<UINT>(i));
    return 0;
}

void CGraphModel::RemoveAll()
{
    for (ICurveBase* c : m_curves)
        delete c;
    std::vector<ICurveBase*>().swap(m_curves);
    m_nCmpCount = 0;
}

ICurveBase* CGraphModel::GetCurve(const QString& name) const
{
    for (ICurveBase* c : m_curves)
        if (c->GetName() == name)
            return c;
    return nullptr;
}

ICurveBase* CGraphModel::GetCurve(int index) const
{
    if (index < 0 || index > GetCurveCount() - 1)
        return nullptr;
    return m_curves[static_cast<size_t>(index)];
}

int CGraphModel::GetIndex(const ICurveBase* curve) const
{
    for (size_t i = 0; i < m_curves.size(); ++i)
        if (m_curves[i] == curve)
            return static_cast<int>(i);
    return -1;
}

ICurveBase* CGraphModel::CreateNewCurve(QString& name, int)
{
    if (name.isEmpty())
        name = QStringLiteral("无");
    if (m_nCmpCount == 0) {
        auto* curve = new CCurve;
        curve->SetName(name);
        m_curves.push_back(curve);
        return curve;
    }
    const int at = GetCurveCount() - m_nCmpCount;
    if (at < 0)
        return nullptr;
    auto* curve = new CCurve;
    curve->SetName(name);
    m_curves.insert(m_curves.begin() + at, curve);
    return curve;
}

ICurveBase* CGraphModel::CreateCmpCurve(int index)
{
    ICurveBase* source = GetCurve(index);
    if (!source)
        return nullptr;
    auto* curve = new CCurve;
    source->SetLinkCurve(curve);
    source->ShowLinked(1);
    curve->SetName(source->GetName());
    curve->SetAlias(source->GetAlias());
    curve->SetColor(RGB(160, 160, 160));
    m_curves.push_back(curve);
    ++m_nCmpCount;
    return curve;
}

// Time axis and span -----------------------------------------------------------------------------

void CGraphModel::SpanToDataEnd()
{
    m_fXEnd = m_nDataLen > 0 ? float(m_nDataLen - 1) * m_fSampInterval : 0.0f;
    m_fXStart = m_fXEnd - m_fSampInterval * float(m_nXSampNumb);
    m_fSavedXEnd = m_fXEnd;
    m_fSavedXStart = m_fXStart;
}

void CGraphModel::SetCurDataLen(int n)
{
    if (n > kMaxSamples || n < 0)
        n = 0;
    m_nDataLen = n;
    for (int i = 0; i < n; ++i)
        m_pTimeData[i] = float(i) * m_fSampInterval;
    SpanToDataEnd();
    Post(m_hSelf, WM_TRACE_LENGTH_CHANGED);
}

void CGraphModel::AddDataLen()
{
    if (m_nDataLen > kMaxSamples - 1)
        m_nDataLen = 0;
    m_pTimeData[m_nDataLen] = m_fSampInterval * float(m_nDataLen);
    ++m_nDataLen;
    SpanToDataEnd();
    if ((m_nDataLen - 1) % 20 == 0)
        Post(m_hSelf, WM_TRACE_LENGTH_CHANGED);
}

void CGraphModel::SetXSampNumb(int n)
{
    m_nXSampNumb = n;
    SpanToDataEnd();
    ScrollUpdateWithEnable();
    Repaint(false);
}

void CGraphModel::AutoXRange()
{
    const float half = float(m_nXSampNumb - m_nDataLen) * m_fSampInterval * 0.5f;
    m_fXEnd = (m_fXEnd - m_fXStart) - half;
    m_fXStart = -half;
    ScrollUpdateWithEnable();
    Repaint(false);
}

void CGraphModel::ScrollUpdateWithEnable()
{
    m_scroll.enabled = true;
    m_scroll.minimum = 0;
    m_scroll.maximum = (m_nDataLen - 1) / kScrollUnit;
    m_scroll.page = m_nXSampNumb / kScrollUnit;
    m_scroll.position = std::clamp(m_scroll.maximum - m_scroll.page + 1, m_scroll.minimum, m_scroll.Limit());
    if (m_pView)
        m_pView->ScrollBarChanged();
}

void CGraphModel::ScrollSync()
{
    if (!m_scroll.enabled)
        return;
    if (m_fXStart <= 0.0f) {
        m_scroll.position = 0;
    } else if (float(m_nDataLen - 1) * m_fSampInterval <= m_fXEnd) {
        m_scroll.position = m_scroll.Limit();
    } else {
        const int d = m_fSampInterval == 0.0f ? 0 : TruncToPixel(m_fXStart / m_fSampInterval);
        m_scroll.position = d / kScrollUnit + (d % kScrollUnit > 10 ? 1 : 0);
    }
    m_scroll.position = std::clamp(m_scroll.position, m_scroll.minimum, m_scroll.Limit());
    if (m_pView)
        m_pView->ScrollBarChanged();
}

void CGraphModel::ClearAllData()
{
    SetCurDataLen(0);
    for (int i = 0; i < kMaxSamples; ++i)
        m_pTimeData[i] = 0.0f;
    for (ICurveBase* c : m_curves)
        c->ClearData();
    Repaint();
}

void CGraphModel::Restore()
{
    SpanToDataEnd();
    for (ICurveBase* c : m_curves) {
        if (!c)
            return;
        c->RestoreRange();
    }
    Repaint();
}

// Y ranges ---------------------------------------------------------------------------------------

int CGraphModel::OffsetY(int pixels, int index)
{
    if (index >= GetCurveCount() - m_nCmpCount)
        return 1;
    ICurveBase* curve = GetCurve(index);
    if (!curve)
        return 0;
    const CurveRange r = curve->GetRange();
    const float shift = float(pixels) * ValuePerPixel(curve);
    const float top = r.top + shift;
    const float bottom = r.bottom + shift;
    if (top > kRangeLimit || bottom < -kRangeLimit)
        return 0;
    curve->SetRange(top, bottom);
    Repaint();
    return 1;
}

void CGraphModel::SetYRange(int index, float perDivision)
{
    ICurveBase* curve = GetCurve(index);
    if (!curve)
        return;
    const CurveRange r = curve->GetRange();
    const float centre = (r.top + r.bottom) * 0.5f;
    const float top = centre + 5.0f * perDivision;
    const float bottom = centre - 5.0f * perDivision;
    curve->SetRange(top, bottom);
    curve->SetDefaultRange(top, bottom);
    Repaint();
}

void CGraphModel::GetGridArray(QStringList& texts, int)
{
    texts.clear();
    for (const char* t : kGridTexts)
        texts.append(QString::fromLatin1(t));
}

void CGraphModel::GetSampNumbArray(int* counts)
{
    if (!counts)
        return;
    for (int i = 0; i < kSampNumbCount; ++i)
        counts[i] = kSampNumbs[i];
}

int CGraphModel::GetYGridIndex(int index, int& position)
{
    ICurveBase* curve = GetCurve(index);
    if (!curve)
        return 0;
    const CurveRange r = curve->GetRange();
    const float perDivision = (r.top - r.bottom) / 10.0f;
    bool matched = false;
    for (int i = 0; i < kGridTextCount; ++i) {
        if (std::fabs(perDivision - std::strtof(kGridTexts[i], nullptr)) < 0.000001f) {
            position = i;
            matched = true;
        }
    }
    if (matched)
        return 1;
    position = 15;
    curve->SetRange(5000.0f, -5000.0f);
    curve->SetDefaultRange(5000.0f, -5000.0f);
    Repaint();
    return 1;
}

void CGraphModel::AutoRangeSymmetric(int index, int)
{
    ICurveBase* curve = GetCurve(index);
    if (m_nDataLen < 1 || !curve)
        return;
    float minimum = 0, maximum = 0;
    MinMax(curve, minimum, maximum);
    const float peak = std::max(std::fabs(maximum), std::fabs(minimum));
    const float x = peak / 0.8f * 2.0f / 10.0f;
    float step = 1.0f;
    constexpr int n = int(sizeof kSymmetricSteps / sizeof kSymmetricSteps[0]);
    for (int k = 0; k + 1 < n; ++k)
        if (x >= kSymmetricSteps[k] && x <= kSymmetricSteps[k + 1])
            step = kSymmetricSteps[k + 1];
    curve->SetRange(5.0f * step, -5.0f * step);
    curve->SetDefaultRange(5.0f * step, -5.0f * step);
    Repaint();
}

void CGraphModel::AutoRange(ICurveBase* curve)
{
    if (!curve)
        return;
    float minimum = 0, maximum = 0;
    MinMax(curve, minimum, maximum);
    const float e = (maximum - minimum) * 2.0f / 10.0f;
    float g = 1.0f;
    if (e > 0.0f && e <= 1000000000.0f) {
        for (float step : kCentredSteps)
            if (!(step < e)) {
                g = step;
                break;
            }
    }
    const double h = std::floor(double(maximum + minimum) * 0.5 / double(g));
    const int hi =
        h > double(std::numeric_limits<int>::max() - 5) || h < double(std::numeric_limits<int>::min() + 5)
            ? 0
            : static_cast<int>(h);
    const float top = float(hi + 5) * g;
    const float bottom = float(hi - 5) * g;
    curve->SetRange(top, bottom);
    curve->SetDefaultRange(top, bottom);
    Repaint();
}

void CGraphModel::AutoRange(int index)
{
    if (m_nDataLen > 0)
        AutoRange(GetCurve(index));
}

// Geometry ---------------------------------------------------------------------------------------

RECT CGraphModel::PlotRect() const
{
    return RECT{m_rcClient.left + m_nLeftMargin, m_rcClient.top + m_nTopMargin,
                m_rcClient.right - m_nRightMargin, m_rcClient.bottom - kBottomMargin};
}

int CGraphModel::PlotWidth() const
{
    return m_rcClient.right - m_nRightMargin - m_nLeftMargin - m_rcClient.left;
}

int CGraphModel::PlotHeight() const
{
    return m_rcClient.bottom - m_nTopMargin - m_rcClient.top - kBottomMargin;
}

float CGraphModel::TimePerPixel() const
{
    const int w = PlotWidth();
    return w == 0 ? 0.0f : (m_fXEnd - m_fXStart) / float(w);
}

int CGraphModel::XOfTime(float t) const
{
    const float tpp = TimePerPixel();
    if (tpp == 0.0f)
        return m_nLeftMargin;
    return m_nLeftMargin + TruncToPixel((t - m_fXStart) / tpp);
}

float CGraphModel::TimeAtX(int x) const
{
    return m_fXStart + float(x - m_nLeftMargin) * TimePerPixel();
}

float CGraphModel::ValuePerPixel(const CurveRange& range, int plotHeight)
{
    return plotHeight == 0 ? 0.0f : (range.top - range.bottom) / float(plotHeight);
}

float CGraphModel::ValuePerPixel(ICurveBase* curve) const
{
    return ValuePerPixel(curve->GetRange(), PlotHeight());
}

int CGraphModel::YOfValue(ICurveBase* curve, float v) const
{
    const CurveRange r = curve->GetRange();
    const float vpp = ValuePerPixel(r, PlotHeight());
    // A plot without height (or a range without extent) puts every value on its top edge.
    if (vpp == 0.0f)
        return m_nTopMargin;
    return m_nTopMargin + TruncToPixel((r.top - v) / vpp);
}

POINT CGraphModel::PointOf(ICurveBase* curve, int index) const
{
    return POINT{XOfTime(m_pTimeData[index]), YOfValue(curve, curve->GetData()[index])};
}

bool CGraphModel::InPlot(const POINT& p) const
{
    const RECT r = PlotRect();
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Samples ----------------------------------------------------------------------------------------

int CGraphModel::NearestSample(float t) const
{
    const int n = m_nDataLen;
    const float* T = m_pTimeData.get();
    int i = 0;
    while (i < n && !(t < T[i]))
        ++i;
    if (i == n)
        return n > 0 ? n - 1 : 0;
    if (i > 0)
        return (t - T[i - 1]) < (T[i] - t) ? i - 1 : i;
    return 0;
}

float CGraphModel::Interpolate(ICurveBase* curve, float t) const
{
    const int n = m_nDataLen;
    const float* T = m_pTimeData.get();
    const float* S = curve->GetData();
    if (n <= 0 || t <= T[0])
        return S[0];
    if (t >= T[n - 1])
        return S[n - 1];
    int i = 1;
    while (i < n && !(t < T[i]))
        ++i;
    const float dt = T[i] - T[i - 1];
    if (dt == 0.0f)
        return S[i];
    return S[i - 1] + (S[i] - S[i - 1]) * (t - T[i - 1]) / dt;
}

void CGraphModel::MinMax(ICurveBase* curve, float& minimum, float& maximum) const
{
    const float* S = curve->GetData();
    minimum = maximum = S[0];
    for (int i = 1; i < m_nDataLen; ++i) {
        minimum = std::min(minimum, S[i]);
        maximum = std::max(maximum, S[i]);
    }
}

} // namespace wavrel
