// Whole-text number conversions and their fallback of 0.
#include "text/sjis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace vellimor {
namespace {

TEST(ToInt, ConvertsTheWholeTextOrGivesZero) {
    struct Case {
        std::string Text;
        int32_t Expected;
    };
    const Case cases[] = {
        {"12", 12},
        {" 7", 7},
        {"-3", -3},
        {"+4", 4},
        {"007", 7},
        {"12a", 0},
        {"", 0},
        {"   ", 0},
        {"-", 0},
        {"7 ", 0},
        {"1 2", 0},
        {"1.0", 0},
        {"$1F", 31},
        {"$ff", 255},
        {"-$10", -16},
        {"0x1A", 26},
        {"0X1a", 26},
        {"$", 0},
        {"$G", 0},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"2147483648", 0},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483649", 0},
        {"$7FFFFFFF", std::numeric_limits<int32_t>::max()},
        {"$80000000", 0},
        {"99999999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToInt(c.Text), c.Expected) << "'" << c.Text << "'";
}

TEST(ToFloat, ConvertsTheWholeTextOrGivesZero) {
    struct Case {
        std::string Text;
        double Expected;
    };
    const Case cases[] = {
        {"1.5e2", 150.0},  {"1,5", 0.0},   {"", 0.0},    {" 2.5", 2.5}, {"+0.25", 0.25},
        {"-1E-3", -0.001}, {".5", 0.5},    {"3.", 3.0},  {"42", 42.0},  {"inf", 0.0},
        {"nan", 0.0},      {"+-1", 0.0},   {"--1", 0.0}, {"1e", 0.0},   {"1.5 ", 0.0},
        {"0x10", 0.0},     {"1e999", 0.0}, {".", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToFloat(c.Text), c.Expected) << "'" << c.Text << "'";
}

} // namespace
} // namespace vellimor
