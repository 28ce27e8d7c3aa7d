/*
 * Checks the graph model without a real window: data length and time axis, the curve list,
 * automatic ranges, pixel transforms and the calls to its view. Curves hold the samples, but the
 * model holds the shared data length, and range fitting works only on samples within that length.
 * A recorder takes the posted messages and a counting view the repaints. The curve list keeps
 * ordinary curves before comparison curves, so adding or removing one shifts the indexes behind
 * it.
 */
#include "trace/GraphModel.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <vector>

using namespace wavrel;

namespace {

// Creates the one application object on first use. Everything is static because Qt keeps
// references to argc and argv for as long as the application lives.
QCoreApplication& App()
{
    static int argc = 1;
    static char name[] = "wavrel_model_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Keeps message numbers in arrival order. QObject is the first base, so it is already constructed
// when the object is handed to the second one.
class Recorder : public QObject, public platform::MessageReceiver
{
public:
    Recorder() : platform::MessageReceiver(this) {}
    LRESULT OnMessage(UINT msg, WPARAM, LPARAM) override
    {
        msgs.push_back(msg);
        return 0;
    }
    std::vector<UINT> msgs;
};

class CountingView : public IGraphView
{
public:
    // The conditional picks which counter to increment, so erasing and plain repaints are counted
    // apart.
    void Repaint(bool erase) override { (erase ? erased : plain)++; }
    void ScrollBarChanged() override { ++scroll; }
    int erased = 0, plain = 0, scroll = 0;
};

ICurveBase* NewCurve(CGraphModel& m, const char* name)
{
    // CreateNewCurve may write to the name it is given, so it needs a real variable and not a
    // temporary.
    QString n = QString::fromUtf8(name);
    return m.CreateNewCurve(n, 0);
}

void FillCurve(CGraphModel& m, ICurveBase* c, std::initializer_list<float> values)
{
    for (float v : values)
        c->AddData(v);
    // AddData on a curve does not tell the model how many samples there are; without this call the
    // model treats the curve as empty.
    m.SetCurDataLen(int(values.size()));
}

// Client rectangle whose plot area is 600 × 200 with the default margins.
constexpr RECT kClient{0, 0, 700, 260};

} // namespace

TEST(CGraphModel, DataLengthAndTheSpanToTheDataEnd)
{
    CGraphModel m;
    m.SetCurDataLen(12000);
    EXPECT_EQ(m.GetCurDataLen(), 12000);
    EXPECT_EQ(m.GetTimeData()[11999], 11999.0f);
    // One over the capacity resets the length to 0 instead of clamping it to 12000.
    m.SetCurDataLen(12001);
    EXPECT_EQ(m.GetCurDataLen(), 0);
    EXPECT_EQ(m.XEnd(), 0.0f);
    // The span covers 1000 sample intervals by default and ends at the last sample, so it may
    // start before time 0.
    EXPECT_EQ(m.XStart(), -1000.0f);
    m.SetCurDataLen(-3);
    EXPECT_EQ(m.GetCurDataLen(), 0);

    m.SetSampInterval(0.5f);
    m.SetCurDataLen(11);
    // Sample 10 at an interval of 0.5 is at time 5, and 1000 intervals are now 500 time units
    // wide.
    EXPECT_EQ(m.GetTimeData()[10], 5.0f);
    EXPECT_EQ(m.GetTimeData()[11], 11.0f); // later entries keep their values
    EXPECT_EQ(m.XEnd(), 5.0f);
    EXPECT_EQ(m.XStart(), 5.0f - 500.0f);

    m.SetSampInterval(1.0f);
    m.SetCurDataLen(500);
    EXPECT_EQ(m.XStart(), -501.0f);
    EXPECT_EQ(m.XEnd(), 499.0f);
    // Centres the same width on 250, half of the 500 points: 250 - 500 and 250 + 500.
    m.AutoXRange();
    EXPECT_EQ(m.XStart(), -250.0f);
    EXPECT_EQ(m.XEnd(), 750.0f);
    EXPECT_EQ(m.SavedXStart(), -501.0f); // the saved span stays
    EXPECT_EQ(m.SavedXEnd(), 499.0f);

    // The span is again tied to the data end, 499 - 100, and this time the saved span follows.
    m.SetXSampNumb(100);
    EXPECT_EQ(m.XStart(), 399.0f);
    EXPECT_EQ(m.SavedXStart(), 399.0f);
}

TEST(CGraphModel, LengthMessagesEveryTwentyPointsAndTheWrap)
{
    App();
    Recorder self;
    CGraphModel m;
    m.SetSelfHandle(self.GetSafeHwnd());
    std::vector<int> postedAfter;
    for (int i = 1; i <= 45; ++i) {
        m.AddDataLen();
        // Messages are posted, not sent, so the queue is emptied after each point to tie a message
        // to the point that caused it.
        QCoreApplication::processEvents();
        if (!self.msgs.empty()) {
            EXPECT_EQ(self.msgs.back(), WM_TRACE_LENGTH_CHANGED);
            postedAfter.push_back(i);
            self.msgs.clear();
        }
    }
    // A message goes out for the first point and then for every twentieth after it.
    EXPECT_EQ(postedAfter, (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(m.GetTimeData()[44], 44.0f);
    EXPECT_EQ(m.XEnd(), 44.0f);

    m.SetCurDataLen(12000);
    QCoreApplication::processEvents();
    EXPECT_EQ(self.msgs, (std::vector<UINT>{WM_TRACE_LENGTH_CHANGED}));
    // A planted wrong time, to show that the wrap writes entry 0 afresh.
    m.GetTimeData()[0] = 99.0f;
    m.AddDataLen(); // the 12001st point starts the axis again
    EXPECT_EQ(m.GetCurDataLen(), 1);
    EXPECT_EQ(m.GetTimeData()[0], 0.0f);
}

TEST(CGraphModel, CurveListWithComparisonCurvesLast)
{
    CGraphModel m;
    QString empty;
    ICurveBase* a = m.CreateNewCurve(empty, 0);
    // An empty name is replaced in the caller's own string too.
    EXPECT_EQ(empty, QStringLiteral("无"));
    EXPECT_EQ(a->GetName(), QStringLiteral("无"));
    ICurveBase* b = NewCurve(m, "b");
    EXPECT_EQ(m.GetCurve(2), nullptr);
    EXPECT_EQ(m.GetCurve(-1), nullptr);
    // The cast turns -1 into the largest UINT, which is past the end of the list and removes
    // nothing.
    EXPECT_EQ(m.Remove(UINT(-1)), 0);
    EXPECT_EQ(m.GetCurve(QStringLiteral("b")), b);
    EXPECT_EQ(m.GetCurve(QStringLiteral("B")), nullptr);
    EXPECT_EQ(m.GetIndex(b), 1);
    EXPECT_EQ(m.GetIndex(nullptr), -1);

    ICurveBase* cmp = m.CreateCmpCurve(0);
    ASSERT_NE(cmp, nullptr);
    EXPECT_EQ(m.CreateCmpCurve(5), nullptr);
    EXPECT_EQ(a->GetLinkCurve(), cmp);
    EXPECT_EQ(cmp->GetName(), a->GetName());
    EXPECT_EQ(cmp->GetColor(), RGB(160, 160, 160));
    EXPECT_EQ(m.GetCmpCount(), 1);
    ICurveBase* c = NewCurve(m, "c");
    // The new curve takes index 2 and pushes the comparison curve to 3, so stored indexes can go
    // stale.
    EXPECT_EQ(m.GetIndex(c), 2); // before the comparison curve
    EXPECT_EQ(m.GetIndex(cmp), 3);
}

TEST(CGraphModel, RemovingAComparisonCurveUnlinksItsSource)
{
    CGraphModel m;
    ICurveBase* a = NewCurve(m, "a");
    NewCurve(m, "b");
    m.CreateCmpCurve(0);
    m.CreateCmpCurve(1);
    ASSERT_EQ(m.GetCmpCount(), 2);
    // The list is a, b, a's comparison curve, b's comparison curve. Removal must also clear the
    // link in a, which would otherwise point to a deleted object.
    EXPECT_EQ(m.Remove(UINT(2)), 1); // a's comparison curve
    EXPECT_EQ(m.GetCmpCount(), 1);
    EXPECT_EQ(a->GetLinkCurve(), nullptr);
    // These passed on to the deleted curve before (the sanitizer build catches it).
    a->Show(0);
    a->Show(1);
    a->SetRange(3, -3);
    a->SetName(QStringLiteral("a2"));
    ICurveBase* d = NewCurve(m, "d");
    // One comparison curve is left, so d goes in before it at index 2.
    EXPECT_EQ(m.GetIndex(d), 2);
    EXPECT_EQ(m.GetCurveCount(), 4);
    EXPECT_EQ(m.Remove(QStringLiteral("b")), 1); // a source: its comparison curve stays
    EXPECT_EQ(m.GetCmpCount(), 1);
    EXPECT_EQ(m.Remove(QStringLiteral("nope")), 0);
    m.RemoveAll();
    EXPECT_EQ(m.GetCurveCount(), 0);
    EXPECT_EQ(m.GetCmpCount(), 0);
    ICurveBase* e = NewCurve(m, "e");
    // The comparison count has to be reset with the list, since it decides where the next curve
    // goes.
    EXPECT_EQ(m.GetIndex(e), 0);
}

TEST(CGraphModel, SymmetricAutoRange)
{
    struct Case
    {
        float peak;
        CurveRange range;
    };
    // The sign of the peak is ignored: 40 and -40 both give 100 to -100. The very small and the
    // very large peak both end at 5 to -5.
    for (Case k : {Case{40.0f, {100, -100}}, Case{-40.0f, {100, -100}}, Case{1.0f, {2.5f, -2.5f}},
                   Case{0.002f, {5, -5}}, Case{1000000.0f, {5, -5}}, Case{3000.0f, {5000, -5000}}}) {
        SCOPED_TRACE(k.peak);
        CGraphModel m;
        ICurveBase* c = NewCurve(m, "c");
        FillCurve(m, c, {0.0f, k.peak / 2, k.peak});
        m.AutoRangeSymmetric(0, 0);
        EXPECT_EQ(c->GetRange(), k.range);
        EXPECT_EQ(c->GetDefaultRange(), k.range);
    }
    // No data, or no curve: nothing.
    CGraphModel m;
    ICurveBase* c = NewCurve(m, "c");
    c->AddData(40.0f);
    m.AutoRangeSymmetric(0, 0);
    m.AutoRangeSymmetric(3, 0);
    EXPECT_EQ(c->GetRange(), (CurveRange{200, -200}));
}

TEST(CGraphModel, CentredAutoRange)
{
    struct Case
    {
        std::initializer_list<float> samples;
        CurveRange range;
    };
    // Samples 3 to 7 give 10 to 0, centred on 5. Samples -130 and 20 give a range centred on -100,
    // not on their midpoint -55.
    for (const Case& k : {Case{{3, 5, 7, 4}, {10, 0}}, Case{{0, 0, 0}, {5, -5}},
                          Case{{-130, 20}, {150, -350}}, Case{{0.001f, 0.002f}, {0.05f, -0.05f}}}) {
        CGraphModel m;
        ICurveBase* c = NewCurve(m, "c");
        FillCurve(m, c, k.samples);
        m.AutoRange(0);
        EXPECT_FLOAT_EQ(c->GetRange().top, k.range.top);
        EXPECT_FLOAT_EQ(c->GetRange().bottom, k.range.bottom);
        EXPECT_EQ(c->GetDefaultRange(), c->GetRange());
    }
    CGraphModel m;
    ICurveBase* c = NewCurve(m, "c");
    c->AddData(7);
    m.AutoRange(0); // no data length: nothing
    EXPECT_EQ(c->GetRange(), (CurveRange{200, -200}));
    m.AutoRange(nullptr);
}

TEST(CGraphModel, PerDivisionListAndGridIndex)
{
    QStringList texts{QStringLiteral("old")};
    CGraphModel::GetGridArray(texts, 0);
    // The earlier entry is gone: the list is replaced, not extended.
    ASSERT_EQ(texts.size(), 32);
    EXPECT_EQ(texts.front(), QStringLiteral("0.01"));
    EXPECT_EQ(texts[3], QStringLiteral("0.10"));
    EXPECT_EQ(texts[15], QStringLiteral("1000"));
    EXPECT_EQ(texts.back(), QStringLiteral("1000000000"));
    int counts[11] = {};
    CGraphModel::GetSampNumbArray(counts);
    EXPECT_EQ(counts[0], 100);
    EXPECT_EQ(counts[5], 1000);
    EXPECT_EQ(counts[10], 10000);
    CGraphModel::GetSampNumbArray(nullptr);

    CGraphModel m;
    ICurveBase* c = NewCurve(m, "c");
    int pos = -1;
    // For a missing curve the result is 0 and pos keeps its value.
    EXPECT_EQ(m.GetYGridIndex(1, pos), 0);
    EXPECT_EQ(pos, -1);
    c->SetRange(250, -250);
    // The range is ten divisions high: 500 / 10 is 50 per division, entry 11. In the same way 0.2
    // / 10 is 0.02, entry 1.
    EXPECT_EQ(m.GetYGridIndex(0, pos), 1);
    EXPECT_EQ(pos, 11);
    c->SetRange(0.1f, -0.1f);
    EXPECT_EQ(m.GetYGridIndex(0, pos), 1);
    EXPECT_EQ(pos, 1);
    c->SetRange(7, -7);
    // This lookup can change the curve: 14 / 10 is 1.4, which is not in the list, so it picks 1000
    // per division and sets both ranges to ten times that.
    EXPECT_EQ(m.GetYGridIndex(0, pos), 1);
    EXPECT_EQ(pos, 15);
    EXPECT_EQ(c->GetRange(), (CurveRange{5000, -5000}));
    EXPECT_EQ(c->GetDefaultRange(), (CurveRange{5000, -5000}));

    c->SetRange(30, 10);
    m.SetYRange(0, 2.0f);
    EXPECT_EQ(c->GetRange(), (CurveRange{30, 10}));
    // The centre stays put: 30 to 10 is centred on 20, and ten divisions of 5 reach 25 to either
    // side.
    m.SetYRange(0, 5.0f);
    EXPECT_EQ(c->GetRange(), (CurveRange{45, -5}));
    EXPECT_EQ(c->GetDefaultRange(), (CurveRange{45, -5}));
    m.SetYRange(4, 5.0f);
}

TEST(CGraphModel, OffsetYShiftsOneCurveByPixels)
{
    CGraphModel m;
    CountingView view;
    m.SetView(&view);
    m.SetClientRect(kClient);
    ASSERT_EQ(m.PlotHeight(), 200);
    ICurveBase* c = NewCurve(m, "c");
    c->SetRange(100, -100);
    // 200 units over 200 pixels is one unit per pixel, so 10 pixels raise both limits by 10.
    EXPECT_EQ(m.OffsetY(10, 0), 1);
    EXPECT_EQ(c->GetRange(), (CurveRange{110, -90}));
    EXPECT_EQ(view.erased, 1);
    c->SetRange(999990, 999790);
    // The top would become 1000001, so the whole shift is refused and the range is not clamped.
    EXPECT_EQ(m.OffsetY(11, 0), 0);
    EXPECT_EQ(c->GetRange(), (CurveRange{999990, 999790}));
    EXPECT_EQ(m.OffsetY(10, 0), 1); // exactly at the limit is allowed
    EXPECT_EQ(m.OffsetY(1, -1), 0);

    ICurveBase* cmp = m.CreateCmpCurve(0);
    cmp->SetRange(100, -100);
    // A result of 1 does not prove a shift: the comparison curve stays as it is, and index 7
    // beyond the list also returns 1.
    EXPECT_EQ(m.OffsetY(10, 1), 1);
    EXPECT_EQ(cmp->GetRange(), (CurveRange{100, -100}));
    EXPECT_EQ(m.OffsetY(10, 7), 1);
}

TEST(CGraphModel, TransformsNearestSampleAndInterpolation)
{
    CGraphModel m;
    m.SetClientRect(kClient);
    ICurveBase* c = NewCurve(m, "c");
    FillCurve(m, c, {0, 10, 20, 40});
    m.SetSpan(0, 600); // 1 time unit per pixel
    EXPECT_EQ(m.PlotRect(), (RECT{50, 20, 650, 220}));
    EXPECT_EQ(m.PlotWidth(), 600);
    EXPECT_FLOAT_EQ(m.TimePerPixel(), 1.0f);
    EXPECT_EQ(m.XOfTime(0), 50);
    EXPECT_EQ(m.XOfTime(2.9f), 52);
    EXPECT_FLOAT_EQ(m.TimeAtX(150), 100.0f);
    c->SetRange(100, -100);
    // Pixel rows grow downwards, so the top value maps to the top edge, 20, and zero to the
    // middle, 120.
    EXPECT_EQ(m.YOfValue(c, 100), 20);
    EXPECT_EQ(m.YOfValue(c, 0), 120);
    EXPECT_EQ(m.YOfValue(c, -100), 220);
    EXPECT_EQ(m.YOfValue(c, 0.7f), 119); // toward zero

    // Times outside the data give the first or last sample; Interpolate likewise holds the end
    // values.
    EXPECT_EQ(m.NearestSample(-5), 0);
    EXPECT_EQ(m.NearestSample(1.4f), 1);
    EXPECT_EQ(m.NearestSample(1.5f), 2); // a tie goes to the later sample
    EXPECT_EQ(m.NearestSample(1.6f), 2);
    EXPECT_EQ(m.NearestSample(99), 3);
    EXPECT_FLOAT_EQ(m.Interpolate(c, -1), 0);
    EXPECT_FLOAT_EQ(m.Interpolate(c, 0.25f), 2.5f);
    // Halfway between samples 20 and 40.
    EXPECT_FLOAT_EQ(m.Interpolate(c, 2.5f), 30);
    EXPECT_FLOAT_EQ(m.Interpolate(c, 3), 40);
    EXPECT_FLOAT_EQ(m.Interpolate(c, 7), 40);
    float lo = 0, hi = 0;
    m.MinMax(c, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 40);

    // A plot without width or height.
    m.SetClientRect(RECT{0, 0, 100, 60});
    // The margins take 100 across and 60 down, which leaves nothing. The transforms must not
    // divide by that zero and return the left and top edge instead.
    EXPECT_EQ(m.PlotWidth(), 0);
    EXPECT_EQ(m.PlotHeight(), 0);
    EXPECT_EQ(m.TimePerPixel(), 0.0f);
    EXPECT_EQ(m.XOfTime(5), 50);
    EXPECT_EQ(m.YOfValue(c, 5), 20);
    CGraphModel empty;
    // Index 0 comes back even without samples, so it does not prove that one exists.
    EXPECT_EQ(empty.NearestSample(3), 0);
}

TEST(CGraphModel, RestoreAndClearAllData)
{
    CGraphModel m;
    CountingView view;
    m.SetView(&view);
    ICurveBase* c = NewCurve(m, "c");
    FillCurve(m, c, {1, 2, 3});
    c->SetDefaultRange(10, -10);
    c->SetRange(3, 1);
    m.SetSpan(-5, 1);
    // Brings back the default range and the usual span: the last sample is at 2, so it starts at 2
    // - 1000.
    m.Restore();
    EXPECT_EQ(c->GetRange(), (CurveRange{10, -10}));
    EXPECT_EQ(m.XEnd(), 2.0f);
    EXPECT_EQ(m.XStart(), -998.0f);
    EXPECT_EQ(view.erased, 1);

    // Empties times and samples but keeps the curve itself, which is still read below.
    m.ClearAllData();
    EXPECT_EQ(m.GetCurDataLen(), 0);
    EXPECT_EQ(m.GetTimeData()[2], 0.0f);
    EXPECT_EQ(c->GetData()[2], 0.0f);
    EXPECT_EQ(view.erased, 2);
}
