// The scaling arithmetic both editions' parameter definitions share.
#include "params/ParamScaling.h"

#include <gtest/gtest.h>

TEST(ParamScaling, ToHundredthsTruncatesAfterASmallCorrection)
{
    // The 0.005 only mends binary fractions such as 0.29 * 100 = 28.999999999999996; it does not round.
    struct Case
    {
        double x;
        std::int64_t expected;
    } cases[] = {
        {0.0, 0},
        {1.0, 100},
        {0.29, 29},
        {-0.29, -29},
        {1.234, 123},
        {1.235, 123},
        {1.2399, 123},
        {-1.2399, -123},
        {-0.006, 0},
        {0.994999, 99},
        {10.005, 1000},
        {21474836.47, 2147483647},
        {-21474836.48, -2147483648LL},
        {1e12, 100000000000000LL},
        {1.005, 100}, // the stored double lies just below 1.005
        {0.125, 12},
        {-2.5, -250},
    };
    for (const Case& c : cases)
        EXPECT_EQ(params::ToHundredths(c.x), c.expected) << c.x;
}
