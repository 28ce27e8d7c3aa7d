/*
 * Holds the samples of one curve, the pixel positions where they were last drawn, and the test
 * whether a click lands on the drawn line. Drawing code fills the point cache through GetPoints,
 * and HitTest works from that cache alone, so it answers for the last painted picture. Several
 * setters pass their value on to the link curve.
 */
#include "FFTCurve.h"

#include <algorithm>
#include <cmath>

namespace scope {

CFFTCurve::CFFTCurve()
{
    ClearData();
}

CFFTCurve::~CFFTCurve() = default;

// Hiding always reaches the link curve, but showing does so only while ShowLinked is on, so a link
// that was not asked for stays hidden.
void CFFTCurve::Show(BOOL show)
{
    m_bShow = show;
    if (!m_pLinkCurve)
        return;
    if (m_bShowLinked)
        m_pLinkCurve->Show(show);
    else if (!show)
        m_pLinkCurve->Show(FALSE);
}

void CFFTCurve::SetFlag(int flag)
{
    m_nFlag = flag;
    if (m_pLinkCurve)
        m_pLinkCurve->SetFlag(flag);
}

BOOL CFFTCurve::SetName(const QString& name)
{
    m_strCurveName = name;
    if (m_pLinkCurve)
        m_pLinkCurve->SetName(name);
    return TRUE;
}

float CFFTCurve::CalcDistance(const POINT* a, const POINT* b)
{
    // Widened before subtracting, so that coordinates far apart don't overflow an int.
    const long long dx = static_cast<long long>(a->x) - b->x;
    const long long dy = static_cast<long long>(a->y) - b->y;
    return std::sqrt(float(dx * dx + dy * dy));
}

// Returns the index written. When the ring is full the next value goes to index 0 and the count
// becomes 1, so the count is the next write position and older values remain behind it.
int CFFTCurve::AddData(float value)
{
    if (m_nDataCount >= kCurveCapacity)
        m_nDataCount = 0;
    GetData()[m_nDataCount] = value;
    return m_nDataCount++;
}

void CFFTCurve::ShowLinked(BOOL show)
{
    if (!m_pLinkCurve)
        return;
    if (show) {
        m_bShowLinked = TRUE;
        m_pLinkCurve->Show(m_bShow != 0);
    } else {
        m_bShowLinked = FALSE;
        m_pLinkCurve->Show(FALSE);
    }
}

BOOL CFFTCurve::SetAlias(const QString& alias)
{
    m_strAlias = alias;
    if (m_pLinkCurve)
        m_pLinkCurve->SetAlias(alias);
    return TRUE;
}

float* CFFTCurve::GetData()
{
    if (!m_pData)
        m_pData.reset(new float[kCurveCapacity]());
    return m_pData.get();
}

CurvePoint* CFFTCurve::GetPoints()
{
    if (!m_pPoints)
        m_pPoints.reset(new CurvePoint[kCurveCapacity]());
    return m_pPoints.get();
}

void CFFTCurve::SetDefaultRange(float top, float bottom)
{
    m_fDefTop = top;
    m_fDefBottom = bottom;
    if (m_pLinkCurve)
        m_pLinkCurve->SetDefaultRange(top, bottom);
}

void CFFTCurve::GetDefaultRange(float& top, float& bottom)
{
    top = m_fDefTop;
    bottom = m_fDefBottom;
}

void CFFTCurve::SetRange(float top, float bottom)
{
    m_fTop = top;
    m_fBottom = bottom;
    if (m_pLinkCurve)
        m_pLinkCurve->SetRange(top, bottom);
}

void CFFTCurve::GetRange(float& top, float& bottom)
{
    top = m_fTop;
    bottom = m_fBottom;
}

// Unlike SetRange, this leaves the link curve's range alone.
void CFFTCurve::RestoreRange()
{
    m_fTop = m_fDefTop;
    m_fBottom = m_fDefBottom;
}

// Finds the valid cached points on either side of the mouse column, then accepts a mouse position
// within 8 pixels of one of them or of the line between them. The cached x values must ascend,
// because the scan stops at the first one beyond the mouse.
BOOL CFFTCurve::HitTest(int first, int last, const POINT* p)
{
    if (!p || first < 0 || first >= kCurveCapacity || last >= kCurveCapacity || first >= last)
        return FALSE;
    // A cache never drawn into holds only invalid (0, 0) entries.
    static const CurvePoint kEmpty;
    const CurvePoint* cache = m_pPoints ? m_pPoints.get() : nullptr;
    auto at = [&](int i) -> const CurvePoint& { return cache ? cache[i] : kEmpty; };
    auto near = [&](int i) {
        const POINT q{at(i).x, at(i).y};
        return CalcDistance(p, &q) < 8;
    };
    int left = first;
    // Stays -1 when no valid point lies to the right of the mouse.
    int right = -1;
    for (int i = first; i <= last; ++i) {
        const CurvePoint& c = at(i);
        if (!c.valid)
            continue;
        if (c.x > p->x) {
            right = i;
            break;
        }
        left = i;
    }
    if (right == first)
        return near(first);
    if (right < 0)
        return near(left);
    if (near(right) || near(left))
        return TRUE;
    const CurvePoint& l = at(left);
    const CurvePoint& r = at(right);
    if (std::abs(r.x - at(right - 1).x) < 8) // a near-vertical step
        return (p->y > std::min(l.y, r.y) && p->y < std::max(l.y, r.y)) ? TRUE : FALSE;
    const float x1 = float(l.x), y1 = float(l.y), x2 = float(r.x), y2 = float(r.y);
    // Line through both points: from (0, 0) to (100, 50), k is 0.5 and b is 0, so a mouse at (40,
    // 25) is 5 pixels off vertically and hits.
    const float k = (y2 - y1) / (x2 - x1);
    const float b = (x2 * y1 - y2 * x1) / (x2 - x1);
    return std::abs(std::trunc(k * float(p->x) + b - float(p->y))) < 8 ? TRUE : FALSE;
}

void CFFTCurve::ResetPoints(int first, int last)
{
    if (first < 0 || first > last || last >= kCurveCapacity || !m_pPoints)
        return;
    // Just the flag is cleared; the old coordinates stay in the entry.
    for (int i = first; i <= last; ++i)
        m_pPoints[i].valid = FALSE;
}

void CFFTCurve::ClearData()
{
    // The buffers are wiped but kept, so pointers handed out by GetData and GetPoints remain
    // valid.
    if (m_pData)
        std::fill(m_pData.get(), m_pData.get() + kCurveCapacity, 0.0f);
    if (m_pPoints)
        std::fill(m_pPoints.get(), m_pPoints.get() + kCurveCapacity, CurvePoint{});
    m_nDataCount = 0;
}

} // namespace scope
