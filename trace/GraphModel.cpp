/*
 * Holds the state and arithmetic of a trace plot, apart from the drawing. It owns the curves and
 * one shared time array whose entries run parallel to each curve's samples. Changes of data length
 * rebuild the time span, mouse and scroll input then move that span, the curves' Y ranges or the
 * cursors, and the view is told through Repaint and ScrollBarChanged. Compare curves form the tail
 * of the curve list, counted by m_nCmpCount, and many loops stop short of them. A second, saved
 * span remembers where a right click returns to after a zoom.
 */
#include "trace/GraphModel.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace wavrel {

namespace {

// GetYGridIndex hands out positions in this array, and its fallback depends on entry 15 being
// "1000". Inserting or reordering entries therefore changes what that fallback means.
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

// Bound on either end of a Y range when OffsetY shifts it.
constexpr float kRangeLimit = 1000000.0f;

} // namespace

// Casting NaN or an out-of-range double to int is undefined, so NaN becomes 0 and the rest is held
// within 100000000 either way, which also leaves room to add a margin without overflow. The cast
// cuts toward zero: 3.9 gives 3 and -0.7 gives 0.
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

// The trailing parentheses zero the array. Its size is fixed at kMaxSamples, so the length
// functions must keep m_nDataLen within that.
CGraphModel::CGraphModel() : m_pTimeData(new float[kMaxSamples]()) {}

CGraphModel::~CGraphModel()
{
    for (ICurveBase* c : m_curves)
        delete c;
}

void CGraphModel::Post(platform::HWND target, UINT msg) const
{
    // A null handle means that nobody listens, and the message is dropped.
    if (target)
        platform::PostMessage(target, msg, 0, 0);
}

// Curve list -------------------------------------------------------------------------------------

int CGraphModel::Remove(UINT index)
{
    // A negative index arrives here as a large unsigned value and is refused by the same test.
    if (index >= m_curves.size())
        return 0;
    const int i = static_cast<int>(index);
    ICurveBase* gone = m_curves[index];
    // Tested before the erase, while the index still refers to the curve that goes. The count has
    // to shrink with the tail, or CreateNewCurve would insert at the wrong place.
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
    // Names may repeat, since a compare curve takes the name of its source. The first match is
    // removed, and one call removes one curve at most.
    for (size_t i = 0; i < m_curves.size(); ++i)
        if (m_curves[i]->GetName() == name)
            return Remove(static_cast<UINT>(i));
    return 0;
}

void CGraphModel::RemoveAll()
{
    for (ICurveBase* c : m_curves)
        delete c;
    // Swapping with an empty vector also gives back the storage, which clear() would keep.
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
    // Index checks of the other methods rest on this one: with an empty list the upper bound is
    // -1, so index 0 gives nullptr too.
    if (index < 0 || index > GetCurveCount() - 1)
        return nullptr;
    return m_curves[static_cast<size_t>(index)];
}

int CGraphModel::GetIndex(const ICurveBase* curve) const
{
    // Compares addresses, not names, so curves with equal names are told apart. A curve that is
    // not in the list gives -1.
    for (size_t i = 0; i < m_curves.size(); ++i)
        if (m_curves[i] == curve)
            return static_cast<int>(i);
    return -1;
}

ICurveBase* CGraphModel::CreateNewCurve(QString& name, int)
{
    // The replacement is written into the caller's string as well, so the caller sees the name
    // that was used.
    if (name.isEmpty())
        name = QStringLiteral("无");
    if (m_nCmpCount == 0) {
        auto* curve = new CCurve;
        curve->SetName(name);
        m_curves.push_back(curve);
        return curve;
    }
    // Plain curves go in just ahead of the compare tail: with five curves of which two are compare
    // curves, the new one lands at index 3 and the compare curves move to 4 and 5. Indices kept
    // from before the call may be out of date.
    const int at = GetCurveCount() - m_nCmpCount;
    if (at < 0)
        return nullptr;
    auto* curve = new CCurve;
    curve->SetName(name);
    m_curves.insert(m_curves.begin() + at, curve);
    return curve;
}

// Makes a grey curve tied to the one at the index. A bad index returns before anything is
// allocated or linked. Name and alias are copied from the source here, while samples, unit and
// range are not. Appending keeps the compare curves together at the tail, which the count relies
// on.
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
    // The span ends on the last sample, not one past it, and is m_nXSampNumb intervals wide. With
    // 1000 samples, interval 1 and 200 per screen it runs from 799 to 999. Without data it ends at
    // 0 and starts below zero.
    m_fXEnd = m_nDataLen > 0 ? float(m_nDataLen - 1) * m_fSampInterval : 0.0f;
    m_fXStart = m_fXEnd - m_fSampInterval * float(m_nXSampNumb);
    // The saved span moves along, so a right click after this comes back to the data end.
    m_fSavedXEnd = m_fXEnd;
    m_fSavedXStart = m_fXStart;
}

void CGraphModel::SetCurDataLen(int n)
{
    // A length out of range counts as no data; it is not cut down to the maximum.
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
    // A full array starts over at index 0, so the write below stays inside the buffer.
    if (m_nDataLen > kMaxSamples - 1)
        m_nDataLen = 0;
    // Computed from the index instead of adding to the previous time, so rounding errors do not
    // pile up.
    m_pTimeData[m_nDataLen] = m_fSampInterval * float(m_nDataLen);
    ++m_nDataLen;
    SpanToDataEnd();
    // Posts at lengths 1, 21, 41 and so on, to keep a fast stream of samples from flooding the
    // queue.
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
    // Centres the data in a span of unchanged width. For 600 samples at interval 1 in a span of
    // 1000, half is 200 and the span becomes -200 to 800. With more data than fits, half is
    // negative and the middle part is shown. The end is set first because it needs the old start.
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
    // The bar counts blocks of kScrollUnit samples, and its page is one screen of them. The
    // position chosen below is the far end, which matches a span placed by SpanToDataEnd.
    m_scroll.maximum = (m_nDataLen - 1) / kScrollUnit;
    m_scroll.page = m_nXSampNumb / kScrollUnit;
    m_scroll.position = std::clamp(m_scroll.maximum - m_scroll.page + 1, m_scroll.minimum, m_scroll.Limit());
    if (m_pView)
        m_pView->ScrollBarChanged();
}

void CGraphModel::ScrollSync()
{
    // After a drag zoom the bar is off and stays as it is until ScrollUpdateWithEnable turns it on
    // again.
    if (!m_scroll.enabled)
        return;
    if (m_fXStart <= 0.0f) {
        m_scroll.position = 0;
    } else if (float(m_nDataLen - 1) * m_fSampInterval <= m_fXEnd) {
        m_scroll.position = m_scroll.Limit();
    } else {
        // Works back from the span to the block holding the first visible sample. More than 10
        // samples into that block counts as the next one. The interval is tested because it is the
        // divisor.
        const int d = m_fSampInterval == 0.0f ? 0 : TruncToPixel(m_fXStart / m_fSampInterval);
        m_scroll.position = d / kScrollUnit + (d % kScrollUnit > 10 ? 1 : 0);
    }
    m_scroll.position = std::clamp(m_scroll.position, m_scroll.minimum, m_scroll.Limit());
    if (m_pView)
        m_pView->ScrollBarChanged();
}

void CGraphModel::ClearAllData()
{
    // Comes first so that the length, both spans and the length message are settled; the loop then
    // wipes the whole buffer, not just the part that was in use.
    SetCurDataLen(0);
    for (int i = 0; i < kMaxSamples; ++i)
        m_pTimeData[i] = 0.0f;
    for (ICurveBase* c : m_curves)
        c->ClearData();
    Repaint();
}

void CGraphModel::Restore()
{
    // Goes back to the end of the data, whereas OnRButtonDown goes back to the saved span.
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
    // Compare curves report success without being moved, so a pan over the whole list can pass
    // over them.
    if (index >= GetCurveCount() - m_nCmpCount)
        return 1;
    ICurveBase* curve = GetCurve(index);
    if (!curve)
        return 0;
    const CurveRange r = curve->GetRange();
    // Positive pixels mean downward, and raising the range moves the curve down with the pointer.
    // For a range of 5 to -5 on 500 pixels, 50 pixels add 1, giving 6 to -4.
    const float shift = float(pixels) * ValuePerPixel(curve);
    const float top = r.top + shift;
    const float bottom = r.bottom + shift;
    // A shift past the limit is refused as a whole; clamping one end would change the scale.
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
    // The plot has ten divisions, five on each side of the centre, and the centre is kept. A range
    // of 30 to 10 with 5 per division becomes 45 to -5.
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
    // A range of 10 to -10 gives 2 per division, which is entry 7 of the grid texts.
    const float perDivision = (r.top - r.bottom) / 10.0f;
    bool matched = false;
    for (int i = 0; i < kGridTextCount; ++i) {
        // The tolerance matters for small steps. From 16 upwards neighbouring floats lie further
        // apart than it, so the match there has to be exact.
        if (std::fabs(perDivision - std::strtof(kGridTexts[i], nullptr)) < 0.000001f) {
            position = i;
            matched = true;
        }
    }
    if (matched)
        return 1;
    // This query also writes: a range that fits no grid step, such as one left by a drag zoom, is
    // replaced by 5000 to -5000, which is 1000 per division and thus entry 15.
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
    // Aims at the peak reaching 80 percent of the half height. A peak of 100 needs 25 per
    // division, which rounds up to 50 and gives a range of 250 to -250.
    const float x = peak / 0.8f * 2.0f / 10.0f;
    float step = 1.0f;
    constexpr int n = int(sizeof kSymmetricSteps / sizeof kSymmetricSteps[0]);
    // There is no break, so a value exactly on an inner step matches two intervals and takes the
    // larger one. A curve of zeros matches none and keeps step 1, giving 5 to -5.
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
    // Lets the data fill about half of the ten divisions, then takes the smallest step that is not
    // below this. Samples from 10 to 40 give 6, so the step is 10.
    const float e = (maximum - minimum) * 2.0f / 10.0f;
    float g = 1.0f;
    if (e > 0.0f && e <= 1000000000.0f) {
        for (float step : kCentredSteps)
            if (!(step < e)) {
                g = step;
                break;
            }
    }
    // Rounds the centre down to a whole number of steps, so the grid lines fall on multiples of
    // the step. For samples from 10 to 40 the centre 25 gives 2, and the range is 70 to -30. A
    // constant 7 keeps step 1 and gives 12 to 2.
    const double h = std::floor(double(maximum + minimum) * 0.5 / double(g));
    // Leaves room for the 5 added or subtracted below; a centre beyond int falls back to 0.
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
    // Zero stands for a plot without width. XOfTime tests for it before dividing.
    return w == 0 ? 0.0f : (m_fXEnd - m_fXStart) / float(w);
}

int CGraphModel::XOfTime(float t) const
{
    const float tpp = TimePerPixel();
    if (tpp == 0.0f)
        return m_nLeftMargin;
    // Inverse of TimeAtX except for the cut to whole pixels. With a span starting at 0, 2 time
    // units per pixel and a left margin of 40, time 301 gives x 190, and x 190 gives back 300.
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
    // Pixels count downward from the top value. On a range of 5 to -5 over 500 pixels, the value 2
    // lies 150 pixels below the top margin.
    return m_nTopMargin + TruncToPixel((r.top - v) / vpp);
}

POINT CGraphModel::PointOf(ICurveBase* curve, int index) const
{
    // The index is not checked here; it has to be a filled sample of both the time array and the
    // curve.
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
    // Needs ascending times. It stops at the first sample later than t and then picks the nearer
    // neighbour, the later one on a tie: with times 0, 10 and 20, 14 gives index 1 and 15 gives
    // index 2. No data gives 0, so callers that read a sample check the length first.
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
    // Times outside the data take the value of the nearest end; nothing is extrapolated.
    if (n <= 0 || t <= T[0])
        return S[0];
    if (t >= T[n - 1])
        return S[n - 1];
    int i = 1;
    // For a time strictly between the ends this stops at n - 1 at the latest, so both neighbours
    // exist. Halfway between samples 1 and 3 the result is 2.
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
    // Sample 0 is read before the length is looked at, so the curve must have a buffer. With a
    // length of 0 or 1 both results are that sample.
    minimum = maximum = S[0];
    for (int i = 1; i < m_nDataLen; ++i) {
        minimum = std::min(minimum, S[i]);
        maximum = std::max(maximum, S[i]);
    }
}

} // namespace wavrel

namespace wavrel {

namespace {

bool PtInRect(const RECT& r, const POINT& p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT Deflate(RECT r, int d)
{
    return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d};
}

constexpr float kMinZoomHeight = 0.099975f;

QString TipValue(ICurveBase* c, float value)
{
    // Precisions other than 0, 1 and 2 print three decimals. With precision 1 and unit V, 1.5
    // reads "1.5(V)".
    const char* format = "%0.3f";
    switch (c->GetPrecision()) {
    case 0:
        format = "%0.0f";
        break;
    case 1:
        format = "%0.1f";
        break;
    case 2:
        format = "%0.2f";
        break;
    default:
        break;
    }
    QString text = QString::asprintf(format, double(value));
    const QString unit = c->GetUnit();
    if (!unit.isEmpty())
        text += QStringLiteral("(%1)").arg(unit);
    return text;
}

} // namespace

// Mouse ------------------------------------------------------------------------------------------

void CGraphModel::OnLButtonDown(const POINT& p)
{
    // A zoom or selection drag may begin in the margin; ValidZoomRect later decides whether its
    // rectangle counts.
    const RECT hitArea = (m_bDragZoom || m_bFFT) ? m_rcClient : PlotRect();
    if (!PtInRect(hitArea, p)) {
        m_nDragState = kDragNone;
        m_bButtonDown = 0;
        m_nSelCurve = -1;
        return;
    }
    const int w0 = m_rcClient.right - m_rcClient.left - m_nRightMargin;
    // Each handle is a box 12 wide and 18 high; the 6 and 9 below centre it on its cursor line. A
    // and the upper cursor are stored as distances from the left and top, B and the lower one from
    // the right and bottom. Where boxes overlap, the first test in the chain wins.
    auto handle = [&](int x, int y) { return PtInRect(RECT{x, y, x + 12, y + 18}, p); };
    if (handle(m_nLeftMargin + m_nCursorA - 6, m_nTopMargin))
        m_nDragState = kDragCursorA;
    else if (handle(w0 - m_nCursorB - 6, m_nTopMargin))
        m_nDragState = kDragCursorB;
    else if (handle(w0 - 12, m_rcClient.bottom - m_rcClient.top - m_nCursorLower - 49))
        m_nDragState = kDragLower;
    else if (handle(w0 - 12, m_nTopMargin + m_nCursorUpper - 9))
        m_nDragState = kDragUpper;
    else
        m_nDragState = kDragArea;
    // The gap is taken once, at the press, and MoveCursor holds the partner cursor to it for the
    // whole drag.
    if (m_bLockDistance) {
        if (m_nDragState == kDragCursorA || m_nDragState == kDragCursorB)
            m_nLockedDistX = CursorBX() - CursorAX();
        else if (m_nDragState == kDragLower || m_nDragState == kDragUpper)
            m_nLockedDistY = CursorLowerY() - CursorUpperY();
    }
    // Without samples there is nothing to pan or zoom, but the cursors can still be dragged.
    if (m_nDragState == kDragArea && m_nDataLen == 0)
        return;
    m_ptDragStart = p;
    m_bButtonDown = 1;
    const int first = NearestSample(m_fXStart), last = NearestSample(m_fXEnd);
    for (int i = 0; i < GetCurveCount(); ++i) {
        ICurveBase* c = m_curves[size_t(i)];
        if (!c)
            return;
        // Tested against the visible samples. The first curve hit in list order becomes the
        // selection, which limits a vertical pan to it; Ctrl also toggles its flag.
        if (c->HitTest(first, last, &p)) {
            if (m_bCtrlDown)
                c->SetFlag(!c->GetFlag());
            m_nSelCurve = i;
            break;
        }
    }
    Repaint();
}

void CGraphModel::OnMouseMove(const POINT& p)
{
    m_ptMouse = p;
    if (!m_bButtonDown) {
        if (m_bShowTip == 1 && m_nDataLen > 0)
            Repaint();
        return;
    }
    const RECT allowed = (m_bDragZoom || m_bFFT) ? Deflate(m_rcClient, 10) : PlotRect();
    // Leaving the area cancels the drag. The release then finds kDragNone and does not zoom. The
    // inset of 10 catches the pointer before it reaches the client edge.
    if (!PtInRect(allowed, p)) {
        m_nDragState = kDragNone;
        m_bButtonDown = 0;
        m_nSelCurve = -1;
        Repaint();
        return;
    }
    if (m_nDragState == kDragArea) {
        if (m_nMoveType != 0 && m_nDataLen > 0) {
            Pan(m_ptDragStart, p);
            // Moving the start along makes the next Pan receive just the step since this event,
            // not the whole drag again.
            m_ptDragStart = p;
        }
        // Right and down is the direction ValidZoomRect accepts, so other drags need no repaint.
        if ((m_bDragZoom || m_bFFT) && p.x > m_ptDragStart.x && p.y > m_ptDragStart.y)
            Repaint();
        return;
    }
    if (m_nDragState >= kDragCursorA && m_nDragState <= kDragUpper)
        MoveCursor(m_nDragState, p);
}

void CGraphModel::Pan(const POINT& s, const POINT& p)
{
    if (m_nSelCurve != -1 && IsCmpIndex(m_nSelCurve))
        return;
    // Move type 1 pans time, 2 pans values and 3 does both.
    if (m_nMoveType == 1 || m_nMoveType == 3) {
        // Dragging right gives a negative shift, so earlier times come into view: at 2 time units
        // per pixel, 10 pixels to the right shift the span by -20.
        const float shift = TimePerPixel() * float(s.x - p.x);
        m_fXStart += shift;
        m_fXEnd += shift;
        // While zoomed, the saved span must stay put, as it is the way back for a right click.
        if (!m_bZoomed)
            SetSavedSpan(m_fXStart, m_fXEnd);
        Repaint();
    }
    if (m_nMoveType == 2 || m_nMoveType == 3) {
        if (m_nSelCurve != -1) {
            OffsetY(p.y - s.y, m_nSelCurve);
        } else {
            for (int i = 0; i < GetCurveCount(); ++i)
                OffsetY(p.y - s.y, i);
        }
        Post(m_hOwner, WM_TRACE_RANGE_MOVED);
    }
    ScrollSync();
}

void CGraphModel::OnLButtonUp(const POINT& p)
{
    if (m_nDataLen == 0 && m_nDragState == kDragArea)
        return;
    // Has to run before the drag state is reset below, since that state tells an area drag from a
    // cursor drag.
    if (m_bDragZoom && m_nDragState == kDragArea)
        ZoomTo(m_ptDragStart, p);
    if (m_bFFT && m_nDragState == kDragArea)
        SelectForFft(m_ptDragStart, p); // gathered for an analysis this library does not offer
    m_nDragState = kDragNone;
    m_bButtonDown = 0;
    m_nSelCurve = -1;
    Repaint();
}

bool CGraphModel::ValidZoomRect(POINT s, POINT e) const
{
    const RECT r = PlotRect();
    const bool sIn = PtInRect(r, s), eIn = PtInRect(r, e);
    // One corner may lie outside the plot and is pulled to its edge for the test, but not both.
    // The points are copies, so the caller's stay unchanged.
    if (!sIn && !eIn)
        return false;
    if (!sIn) {
        s.x = std::max(s.x, r.left);
        s.y = std::max(s.y, r.top);
    }
    if (!eIn) {
        e.x = std::min(e.x, r.right);
        e.y = std::min(e.y, r.bottom);
    }
    // The rectangle must run right and down and be at least 20 pixels each way, which keeps a
    // click or a small slip from zooming.
    return std::abs(e.x - s.x) >= 20 && std::abs(e.y - s.y) >= 20 && s.x < e.x && s.y < e.y;
}

bool CGraphModel::ZoomTo(const POINT& s, const POINT& e)
{
    if (!ValidZoomRect(s, e))
        return false;
    const float tpp = TimePerPixel();
    const float start = m_fXStart + float(s.x - m_nLeftMargin) * tpp;
    float end = m_fXStart + float(e.x - m_nLeftMargin) * tpp;
    // A selection of fewer than 5 sample intervals is widened to 5. Both ends are worked out from
    // the old span before either is stored.
    if (m_fSampInterval != 0.0f && TruncToPixel((end - start) / m_fSampInterval) < 5)
        end = start + 5.0f * m_fSampInterval;
    m_fXStart = start;
    m_fXEnd = end;
    m_bZoomed = 1;
    // A zoomed span no longer matches the bar's page size, so the bar is off until a right click
    // or a new span brings it back.
    m_scroll.enabled = false;
    if (m_pView)
        m_pView->ScrollBarChanged();
    for (int i = 0; i < GetCurveCount() - m_nCmpCount; ++i) {
        ICurveBase* c = m_curves[size_t(i)];
        const CurveRange r = c->GetRange();
        const float v = ValuePerPixel(c);
        // On a range of 5 to -5 over 500 pixels, dragging from 100 to 300 pixels below the top
        // gives 3 to -1. The old range and scale are read first, as both ends depend on them.
        const float top = r.top - v * float(s.y - m_nTopMargin);
        float bottom = r.top - v * float(e.y - m_nTopMargin);
        if (top - bottom < kMinZoomHeight)
            bottom = top - kMinZoomHeight;
        c->SetRange(top, bottom);
    }
    Post(m_hOwner, WM_TRACE_RANGE_MOVED);
    return true;
}

std::vector<FftSelection> CGraphModel::SelectForFft(const POINT& s, const POINT& e) const
{
    std::vector<FftSelection> out;
    if (!ValidZoomRect(s, e) || m_fSampInterval == 0.0f)
        return out;
    // Turns the edges into a half-open range of sample indices, cut to the data: begin is included
    // and end is not.
    const int begin = std::max(0, TruncToPixel(TimeAtX(s.x) / m_fSampInterval));
    const int end = std::min(m_nDataLen, TruncToPixel(TimeAtX(e.x) / m_fSampInterval));
    if (end <= 1)
        return out;
    for (ICurveBase* c : m_curves) {
        if (!c->IsShow() || !c->GetData())
            continue;
        FftSelection sel;
        sel.name = c->GetName();
        for (int i = begin; i < end; ++i)
            sel.samples.push_back(c->GetData()[i]);
        out.push_back(std::move(sel));
    }
    return out;
}

void CGraphModel::OnRButtonDown(const POINT& p)
{
    if (m_nDataLen == 0 || !PtInRect(PlotRect(), p))
        return;
    m_fXStart = m_fSavedXStart;
    m_fXEnd = m_fSavedXEnd;
    m_bZoomed = 0;
    for (ICurveBase* c : m_curves) {
        if (!c)
            return;
        c->RestoreRange();
    }
    // This enables the bar and puts it at the far end; ScrollSync, which does nothing on a
    // disabled bar, then moves it to the restored span. The order matters.
    ScrollUpdateWithEnable();
    ScrollSync();
    Repaint();
}

void CGraphModel::OnHScroll(int code, int thumbPosition)
{
    int pos = m_scroll.position;
    switch (code) {
    case SB_LINELEFT:
        pos -= 1;
        break;
    case SB_LINERIGHT:
        pos += 1;
        break;
    case SB_PAGELEFT:
        pos -= m_scroll.page;
        break;
    case SB_PAGERIGHT:
        pos += m_scroll.page;
        break;
    case SB_LEFT:
        pos = m_scroll.minimum;
        break;
    case SB_RIGHT:
        pos = m_scroll.Limit();
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = thumbPosition;
        break;
    default:
        break;
    }
    // Codes not handled above still pass through here with the old position.
    m_scroll.position = std::clamp(pos, m_scroll.minimum, m_scroll.Limit());
    if (m_pView)
        m_pView->ScrollBarChanged();
    // The position counts blocks, so a scrolled span starts on a block boundary. One that would
    // run past the last sample is replaced by the span at the data end. Either way the saved span
    // follows.
    const float start = m_fSampInterval * float(m_scroll.position * kScrollUnit);
    const float end = start + m_fSampInterval * float(m_nXSampNumb);
    if (float(m_nDataLen - 1) * m_fSampInterval < end) {
        SpanToDataEnd();
    } else {
        SetSpan(start, end);
        SetSavedSpan(start, end);
    }
    Repaint();
}

// Cursors ----------------------------------------------------------------------------------------

void CGraphModel::MoveCursor(int state, const POINT& p)
{
    const int W = PlotWidth(), H = PlotHeight();
    const int right = m_rcClient.right - m_nRightMargin - m_rcClient.left;
    const int height = m_rcClient.bottom - m_rcClient.top;
    auto inW = [W](int v) { return v >= 0 && v <= W; };
    auto inH = [H](int v) { return v >= 0 && v <= H; };
    const bool lock = m_bLockDistance;
    switch (state) {
    case kDragCursorA: {
        const int a = p.x - m_nLeftMargin;
        // With the lock on, B is placed the stored gap to the right of A. For a right edge at 540,
        // a gap of 100 and the pointer at 140, b is 300, which puts B at x 240.
        const int b = right - p.x - m_nLockedDistX;
        // If either cursor would leave the plot, neither moves, so the gap is kept.
        if (!inW(a) || (lock && !inW(b)))
            return;
        m_nCursorA = a;
        if (lock)
            m_nCursorB = b;
        break;
    }
    case kDragCursorB: {
        const int b = right - p.x;
        const int a = p.x - m_nLockedDistX - m_nLeftMargin;
        if (!inW(b) || (lock && !inW(a)))
            return;
        m_nCursorB = b;
        if (lock)
            m_nCursorA = a;
        break;
    }
    case kDragUpper: {
        const int u = p.y - m_nTopMargin;
        const int l = height - p.y - m_nLockedDistY - kBottomMargin;
        if (!inH(u) || (lock && !inH(l)))
            return;
        m_nCursorUpper = u;
        if (lock)
            m_nCursorLower = l;
        break;
    }
    case kDragLower: {
        const int l = height - p.y - kBottomMargin;
        const int u = p.y - m_nLockedDistY - m_nTopMargin;
        if (!inH(l) || (lock && !inH(u)))
            return;
        m_nCursorLower = l;
        if (lock)
            m_nCursorUpper = u;
        break;
    }
    default:
        return;
    }
    Repaint();
}

bool CGraphModel::VerticalReadings(std::vector<X_CURSORINFO>& rows) const
{
    const float tpp = TimePerPixel();
    const float tA = m_fXStart + float(m_nCursorA) * tpp;
    const float tB = m_fXEnd - float(m_nCursorB) * tpp;
    // Rows are gathered locally and handed over at the end, so a false return leaves the caller's
    // list unchanged.
    std::vector<X_CURSORINFO> out;
    X_CURSORINFO time;
    time.name = QStringLiteral("时间(ms)");
    time.a = tA;
    time.b = tB;
    time.ba = tB - tA;
    out.push_back(time);

    const int n = m_nDataLen;
    if (n > 0) {
        const float* T = m_pTimeData.get();
        // The cursors may have crossed, so the sample search works on the ordered pair.
        const float early = std::min(tA, tB), late = std::max(tA, tB);
        int i0 = 0, i1 = 0;
        if (T[0] >= early && T[0] >= late) {
            i0 = i1 = 0;
        } else if (early >= T[n - 1] && late >= T[n - 1]) {
            i0 = i1 = n - 1;
        } else {
            // i0 becomes the first sample at or after the early cursor, and i1 the last one at or
            // before the late cursor.
            while (i0 < n && !(T[i0] >= early))
                ++i0;
            if (i0 == n)
                i0 = 0;
            // Cursor B past the last sample: the span runs to the data end.
            i1 = n - 1;
            for (int i = 0; i < n; ++i)
                if (T[i] > late) {
                    i1 = i - 1;
                    break;
                }
            if (i1 < 0)
                i1 = 0;
            // Both cursors lie between the same two samples. With times 0, 10 and 20 and cursors
            // at 12 and 17, i0 is 2 and i1 is 1, so the sample at 10 serves for both and the count
            // below stays at least 1.
            if (i1 < i0)
                i0 = i1;
        }
        for (int ci = 0; ci < GetCurveCount() - m_nCmpCount; ++ci) {
            ICurveBase* c = m_curves[size_t(ci)];
            if (!c || !c->GetData())
                return false;
            if (!c->IsShow() || !c->IsShowValue())
                continue;
            const float* S = c->GetData();
            X_CURSORINFO row;
            row.name = c->GetName();
            row.colour = c->GetColor();
            float lo = S[i0], hi = S[i0];
            double sum = 0;
            for (int i = i0; i <= i1; ++i) {
                lo = std::min(lo, S[i]);
                hi = std::max(hi, S[i]);
                sum += double(S[i]) * double(S[i]);
            }
            if (m_nTipStyle != 0) {
                // Sample mode: the left cursor gets the first sample of the range and the right
                // one the last, also when B is left of A.
                row.a = tB > tA ? S[i0] : S[i1];
                row.b = tB > tA ? S[i1] : S[i0];
            } else {
                row.a = Interpolate(c, tA);
                row.b = Interpolate(c, tB);
                // Interpolated cursor values can lie outside those of the samples between them, so
                // they widen the extremes. The rms below uses the samples alone.
                lo = std::min({lo, row.a, row.b});
                hi = std::max({hi, row.a, row.b});
            }
            row.ba = row.b - row.a;
            row.rms = float(std::sqrt(sum / double(i1 - i0 + 1)));
            row.min = lo;
            row.max = hi;
            out.push_back(row);
        }
    }
    rows = std::move(out);
    return true;
}

bool CGraphModel::HorizontalReadings(std::vector<Y_CURSORINFO>& rows) const
{
    std::vector<Y_CURSORINFO> out;
    for (int ci = 0; ci < GetCurveCount() - m_nCmpCount; ++ci) {
        ICurveBase* c = m_curves[size_t(ci)];
        if (!c)
            return false;
        if (!c->IsShow() || !c->IsShowValue())
            continue;
        const CurveRange r = c->GetRange();
        const float v = ValuePerPixel(c);
        Y_CURSORINFO row;
        row.name = c->GetName();
        row.colour = c->GetColor();
        // The lower cursor is measured up from the bottom and the upper one down from the top. On
        // 5 to -5 over 500 pixels, offsets of 50 and 100 read -4 and 3, a difference of 7.
        row.a = r.bottom + float(m_nCursorLower) * v;
        row.b = r.top - float(m_nCursorUpper) * v;
        row.ba = row.b - row.a;
        out.push_back(row);
    }
    // With no row to show, the caller's list is left as it was.
    if (out.empty())
        return false;
    rows = std::move(out);
    return true;
}

// Tip --------------------------------------------------------------------------------------------

bool CGraphModel::BuildTip(TipInfo& tip) const
{
    int shown = 0;
    for (ICurveBase* c : m_curves) {
        if (!c)
            return false;
        if (c->IsShow() && c->IsShowValue())
            ++shown;
    }
    if (shown == 0 || m_nDataLen == 0)
        return false;
    const bool snap = m_nTipStyle != 0;
    float t = TimeAtX(m_ptMouse.x);
    const int m = NearestSample(t);
    const float* T = m_pTimeData.get();
    POINT anchor = m_ptMouse;
    // In snap mode the time and the anchor's x both jump to the nearest sample. Otherwise they
    // follow the pointer, except where the nearest sample is the first or last: there they stick
    // to it, so the tip does not report a time beyond the data.
    if (snap) {
        anchor.x = XOfTime(T[m]);
        t = T[m];
    } else if (m == 0 || m == m_nDataLen - 1) {
        t = T[m];
        anchor.x = XOfTime(T[m]);
    }
    tip.anchor = anchor;
    tip.time = t;
    tip.sample = m;
    tip.header = QString::asprintf(" X:%0.3f", double(t));
    tip.lines.clear();
    for (ICurveBase* c : m_curves) {
        if (!c->IsShow() || !c->IsShowValue())
            continue;
        const float value = snap ? c->GetData()[m] : Interpolate(c, t);
        const QString label =
            snap ? QStringLiteral(" %1:").arg(c->GetAlias()) : QStringLiteral(" %1").arg(c->GetAlias());
        tip.lines.push_back(TipLine{label + TipValue(c, value), c->GetColor()});
    }
    return true;
}

RECT CGraphModel::TipBox(const TipInfo& tip, int w) const
{
    const int x = tip.anchor.x, y = tip.anchor.y;
    RECT box;
    box.left = x + 10;
    box.right = x + w + 15;
    // Goes to the left of the anchor when the right side lacks room: with x 900, w 100 and a plot
    // edge at 1000, the box spans 785 to 890.
    if (x + w + 10 > m_rcClient.right - m_rcClient.left - m_nRightMargin) {
        box.left = x - w - 15;
        box.right = x - 10;
    }
    // 18 pixels per curve line and 28 for the rest, so two lines give 64. The box sits above the
    // anchor, or 8 pixels below it where it would cross the top margin.
    const int h = int(tip.lines.size()) * 18 + 28;
    box.top = y - h - 8;
    if (box.top < m_nTopMargin)
        box.top = y + 8;
    box.bottom = box.top + h;
    return box;
}

} // namespace wavrel
