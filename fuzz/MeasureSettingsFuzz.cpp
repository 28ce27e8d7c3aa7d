// Measurement plans: any file gives a plan for every axis kind; saving one kind's plan keeps the
// other kinds' as they were, and reads back what was saved (reals to the six decimals written).
#include "fuzz/FuzzSupport.h"
#include "gantry/kovalin/MeasureSettings.h"

#include <cmath>

using namespace kovalin;

namespace {

// NaN and infinity are handled first because the tolerance test below is false for both, even when
// the values match. The allowance grows with the value: at 1000 it is 0.000001 + 0.00024 =
// 0.000241.
bool Same(double saved, double back)
{
    if (std::isnan(saved))
        return std::isnan(back);
    if (std::isinf(saved))
        return back == saved;
    return std::fabs(back - saved) <= 1e-6 + std::fabs(saved) * 2.4e-7;
}

// Only the four reals get a tolerance; speed, accTime and dwell must come back exactly.
bool Same(const MeasurePlan& a, const MeasurePlan& b)
{
    return Same(a.start, b.start) && Same(a.end, b.end) && Same(a.interval, b.interval) &&
           Same(a.overRun, b.overRun) && a.speed == b.speed && a.accTime == b.accTime && a.dwell == b.dwell;
}

// For plans that were not saved: no rounding is allowed, but two NaNs count as equal, which ==
// alone would deny.
bool Identical(const MeasurePlan& a, const MeasurePlan& b)
{
    auto eq = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return eq(a.start, b.start) && eq(a.end, b.end) && eq(a.interval, b.interval) &&
           eq(a.overRun, b.overRun) && a.speed == b.speed && a.accTime == b.accTime && a.dwell == b.dwell;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kvfuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString file = kvfuzz::WriteScratch(QStringLiteral("RoruZiza/Correct.ini"), data, size);
    const MeasureAxis axes[] = {MeasureAxis::BallScrew, MeasureAxis::Rotary, MeasureAxis::Linear};
    MeasurePlan before[3];
    // All three plans are loaded before the save, as they are the reference for what it may
    // change.
    for (int i = 0; i < 3; ++i)
        LoadMeasureSettings(before[i], axes[i], file);
    // The file's own first byte picks the plan: '[' is 91, and 91 % 3 = 1 saves the Rotary one. An
    // empty input has no byte to look at and takes 0.
    const int saved = size > 0 ? data[0] % 3 : 0;
    SaveMeasureSettings(before[saved], axes[saved], file);
    for (int i = 0; i < 3; ++i) {
        MeasurePlan after;
        LoadMeasureSettings(after, axes[i], file);
        KV_FUZZ_CHECK(i == saved ? Same(before[i], after) : Identical(before[i], after));
    }
    return 0;
}
