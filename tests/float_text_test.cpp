/*
 * Holds rs::floatText and rs::positionText to what a default std::ostringstream writes: six
 * significant digits, no trailing zeros, an exponent for very large or small values. Each float is
 * compared with a fixed text and with a live stream, so a change in either shows.
 */
#include "core/float_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>

namespace {

std::string streamed(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The log's float text must stay what a default-formatted stream wrote before.
TEST(FloatText, MatchesDefaultStreamFormat) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {90.0f, "90"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.5f, "0.5"},
        {-56.547f, "-56.547"},
        {1576.23f, "1576.23"},
        {-5971.69f, "-5971.69"},
        {-29.9131f, "-29.9131"},
        {123456.0f, "123456"},
        {1234567.0f, "1.23457e+06"},
        {12345678.0f, "1.23457e+07"},
        {-12345678.0f, "-1.23457e+07"},
        {0.0001f, "0.0001"},
        {0.000012345f, "1.2345e-05"},
        {-3.0e-30f, "-3e-30"},
        {std::numeric_limits<float>::max(), "3.40282e+38"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const auto& c : cases) {
        // 1234567 has seven digits, so it is rounded to six and becomes 1.23457e+06, while 123456
        // still fits and stays plain.
        EXPECT_EQ(rs::floatText(c.value), c.text) << c.text;
        EXPECT_EQ(rs::floatText(c.value), streamed(c.value)) << c.text;
    }
}

TEST(FloatText, PositionIsCommaSeparatedWithoutSpaces) {
    const Position p{-56.547f, 1576.23f, 113.141f};
    std::ostringstream out;
    out << p.x << ',' << p.y << ',' << p.z;
    EXPECT_EQ(rs::positionText(p), "-56.547,1576.23,113.141");
    EXPECT_EQ(rs::positionText(p), out.str());
    EXPECT_EQ(rs::positionText(Position{}), "0,0,0");
}

} // namespace
