/*
 * Keeps a curve's samples and screen points in two fixed arrays and tells whether a position lies
 * on the drawn line. AddData writes round the sample array, while HitTest reads the point array
 * alone, so it answers for the points last stored there. Name, alias, flag and both ranges are
 * passed on to the linked curve as they are set; visibility is passed on under a condition.
 */
#include "trace/Curve.h"

#include <algorithm>
#include <cmath>

namespace wavrel {

namespace {
// In screen pixels; a distance of exactly 8 is a miss.
constexpr float kHitDistance = 8.0f;
}

// The float array comes uninitialised from new, so ClearData has to run before anything reads it.
CCurve::CCurve() : m_pData(new float[kMaxSamples]), m_pPoints(new CurvePoint[kMaxSamples])
{
    ClearData();
}

CCurve::~CCurve() = default;

void CCurve::Show(BOOL bShow)
{
    m_bShow = bShow;
    // Hiding reaches the linked curve in every case, but showing does so just when ShowLinked has
    // turned it on.
    if (m_pLinkCurve && (bShow == 0 || m_bLinkShow == 1))
        m_pLinkCurve->Show(bShow);
}

void CCurve::SetFlag(int flag)
{
    m_nFlag = flag;
    if (m_pLinkCurve)
        m_pLinkCurve->SetFlag(flag);
}

BOOL CCurve::SetName(const QString& name)
{
    m_strName = name;
    if (m_pLinkCurve)
        m_pLinkCurve->SetName(name);
    return 1;
}

BOOL CCurve::SetAlias(const QString& alias)
{
    m_strAlias = alias;
    if (m_pLinkCurve)
        m_pLinkCurve->SetAlias(alias);
    return 1;
}

float CCurve::CalcDistance(const POINT* a, const POINT* b)
{
    // Converting before subtracting keeps far apart coordinates from overflowing an integer.
    const double dx = double(a->x) - double(b->x);
    const double dy = double(a->y) - double(b->y);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

void CCurve::AddData(float value)
{
    // Tested before the write: value 12000 fills entry 11999, and the next one wraps to entry 0
    // and replaces the oldest.
    if (m_nWritePos > kMaxSamples - 1)
        m_nWritePos = 0;
    m_pData[m_nWritePos++] = value;
}

void CCurve::ShowLinked(BOOL bShow)
{
    if (!m_pLinkCurve)
        return;
    if (bShow) {
        m_bLinkShow = 1;
        // A hidden curve keeps its linked curve hidden too; the flag set above lets a later
        // Show(1) bring both back.
        m_pLinkCurve->Show(m_bShow ? 1 : 0);
    } else {
        m_bLinkShow = 0;
        m_pLinkCurve->Show(0);
    }
}

void CCurve::SetDefaultRange(float top, float bottom)
{
    m_defaultRange = {top, bottom};
    if (m_pLinkCurve)
        m_pLinkCurve->SetDefaultRange(top, bottom);
}

void CCurve::SetRange(float top, float bottom)
{
    m_range = {top, bottom};
    if (m_pLinkCurve)
        m_pLinkCurve->SetRange(top, bottom);
}

// Finds the drawn points on either side of the position and measures against them. The scan stops
// at the first valid point further right, so x must not decrease along the range.
BOOL CCurve::HitTest(int first, int last, const POINT* point)
{
    if (first >= kMaxSamples || last >= kMaxSamples || first >= last || first < 0 || !point)
        return FALSE;
    const CurvePoint* cache = m_pPoints.get();
    int left = first;
    bool haveLeft = false;
    int right = -1;
    for (int i = first; i <= last; ++i) {
        if (!cache[i].valid)
            continue;
        if (cache[i].x > point->x) {
            right = i;
            break;
        }
        left = i;
        haveLeft = true;
    }
    auto distanceTo = [&](int i) {
        const POINT p{cache[i].x, cache[i].y};
        return CalcDistance(point, &p);
    };
    if (right >= 0 && !haveLeft)
        return distanceTo(right) < kHitDistance;
    if (right < 0)
        return distanceTo(left) < kHitDistance;
    if (distanceTo(right) < kHitDistance || distanceTo(left) < kHitDistance)
        return TRUE;
    // The entry drawn just before the right one is the left one: thinned samples in between were
    // not drawn and hold no point.
    const CurvePoint& l = cache[left];
    const CurvePoint& r = cache[right];
    if (r.x - l.x >= 8) {
        // Points far apart: distance to the straight segment at the point's x.
        const float xl = float(l.x), yl = float(l.y), xr = float(r.x), yr = float(r.y);
        // The line through both points, taken at the position's x. For (10,20), (30,40) and x 20
        // this gives 10 + 20 = 30, so a position at y 35 is a hit.
        const float y = (xr * yl - xl * yr) / (xr - xl) + (yr - yl) / (xr - xl) * float(point->x);
        const int dy = static_cast<int>(y - float(point->y));
        return std::abs(dy) < 8 ? TRUE : FALSE;
    }
    // Points close together (a steep step): inside the vertical run between them.
    return (point->y > std::min(l.y, r.y) && point->y < std::max(l.y, r.y)) ? TRUE : FALSE;
}

// Both ends are included, and a bad range changes nothing. Clearing valid is enough to make
// HitTest's scan skip an entry.
void CCurve::ResetPoints(int first, int last)
{
    if (first < 0 || last > kMaxSamples - 1 || last < first)
        return;
    for (int i = first; i <= last; ++i)
        m_pPoints[i].valid = 0;
}

// Attributes, ranges and the link stay as they are; the next AddData starts at entry 0.
void CCurve::ClearData()
{
    for (int i = 0; i < kMaxSamples; ++i) {
        m_pData[i] = 0.0f;
        m_pPoints[i] = CurvePoint{};
    }
    m_nWritePos = 0;
}

} // namespace wavrel
