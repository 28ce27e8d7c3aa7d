// The number a user types for a parameter: hexadecimal parameters with and without a prefix,
// decimal ones whatever the locale, the text after the number ignored.
#include "setup/kovalin/BaseVariableControl.h"

#include <gtest/gtest.h>

using namespace kovalin;

TEST(ParseParamValueText, HexadecimalAndDecimalParameters)
{
    CDBPARAMETER hex;
    hex.m_nShowType = 1;
    CDBPARAMETER dec;
    dec.m_nDecimalPlaces = 2;
    const struct
    {
        const char* text;
        const CDBPARAMETER* param;
        double value;
    } cases[] = {{"0x20", &hex, 32},
                 {"20", &hex, 20},
                 {"0xFFFFFFFF", &hex, 4294967295.0},
                 {"0x1fz", &hex, 31},
                 {"-1", &hex, 4294967295.0},
                 {"zz", &hex, 0},
                 {"  1.25", &dec, 1.25},
                 {"  1.5abc", &dec, 1.5},
                 {"-3.5V", &dec, -3.5},
                 {"1e2", &dec, 100},
                 {"1e", &dec, 1},
                 {".5", &dec, 0.5},
                 {"abc", &dec, 0},
                 {"", &dec, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseParamValueText(QString::fromLatin1(c.text), *c.param), c.value) << c.text;
}
