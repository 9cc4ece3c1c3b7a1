// The engine's own decimal reader against the C++ library's floating-point from_chars (this
// build's library has one; the phone's has not, which is why the engine carries its own): the
// same value to the bit, the same end and the same error, for float and double, on hand-picked
// edges, on random numbers written every common way, on exact ties between two neighbours and
// on numbers longer than any tie.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "eng/base/Decimal.h"

namespace {

template <typename T>
std::string describe(T v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
    return buf;
}

// Both readers on text: the same value bits (any NaN of the same sign), end and error.
template <typename T>
::testing::AssertionResult sameAsLibrary(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    T ours = T(-7), theirs = T(-7);
    const eng::DecimalResult a = eng::parseDecimal(first, last, ours);
    const std::from_chars_result b = std::from_chars(first, last, theirs);
    const bool sameValue =
        (std::isnan(ours) && std::isnan(theirs) && std::signbit(ours) == std::signbit(theirs)) ||
        std::memcmp(&ours, &theirs, sizeof(T)) == 0;
    if (a.ptr == b.ptr && a.ec == b.ec && sameValue) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << (sizeof(T) == 4 ? "float" : "double") << " \"" << text << "\": ours " << describe(ours)
           << " read " << a.ptr - first << " ec " << static_cast<int>(a.ec) << ", library's "
           << describe(theirs) << " read " << b.ptr - first << " ec " << static_cast<int>(b.ec);
}

void expectBoth(const std::string& text) {
    EXPECT_TRUE(sameAsLibrary<double>(text));
    EXPECT_TRUE(sameAsLibrary<float>(text));
}

TEST(Decimal, EdgesReadAsTheLibraryReadsThem) {
    const char* cases[] = {
        // what a number is, and where it ends
        "0",
        "-0",
        "00012",
        "1.",
        ".5",
        "-.5",
        ".",
        "",
        "-",
        "+1",
        " 1",
        "e5",
        "1e",
        "1e+",
        "1e-",
        "1E5",
        "1e+05",
        "1.5e308e",
        "0x1p3",
        "1,5",
        "12abc",
        "1..2",
        "--1",
        "0.000",
        "-0.0e-5",
        // words
        "inf",
        "-inf",
        "INF",
        "Infinity",
        "infin",
        "infinityx",
        "nan",
        "-nan",
        "NaN",
        "nan(abc)",
        "nan(a_1)",
        "nan(",
        "nan(a b)",
        "nanx",
        "in",
        "na",
        // the game's own kind of numbers
        "0.2",
        "0.1",
        "1.35",
        "0.75",
        "255",
        "-90",
        "1000",
        "0.016666666666666666",
        "3.14159265358979",
        // ranges: the largest, overflow, the smallest normals and subnormals, underflow
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "1e309",
        "1e400",
        "-1e400",
        "2.2250738585072014e-308",
        "2.2250738585072011e-308",
        "4.9406564584124654e-324",
        "4e-324",
        "3e-324",
        "2.5e-324",
        "2.4703282292062328e-324",
        "2.4703282292062327e-324",
        "2e-324",
        "1e-400",
        "3.4028235e38",
        "3.40282356e38",
        "3.40282357e38",
        "3.4028236e38",
        "1.17549435e-38",
        "1.4e-45",
        "1e-45",
        "7.1e-46",
        "7e-46",
        "1e-46",
        // exponents that do not fit anything
        "0e999999999999",
        "1e-99999999999999999999",
        "1e99999999999999999999",
        "0.0000000000000000000001e22",
        "100000000000000000000000000000000e-32",
        // famous hard cases for rounding
        "9007199254740993",
        "9007199254740992.5",
        "9007199254740993.0000000001",
        "2.2250738585072012e-308",
        "1.00000005960464477539062499",
        "1.000000059604644775390625",
        "1.00000005960464477539062501",
        "16777217",
        "16777219",
        "33554435",
        "7.038531e-26",
        "8.589973e9",
        "0.3",
        "0.1e1",
        "123456789012345678901234567890",
    };
    for (const char* c : cases) expectBoth(c);
}

TEST(Decimal, RandomNumbersWrittenEveryWayReadTheSame) {
    std::mt19937_64 rng(20270104);
    char buf[512];
    for (int i = 0; i < 20000; ++i) {
        double d = 0;
        const uint64_t bits = rng();
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        const int digits = static_cast<int>(rng() % 25);
        std::snprintf(buf, sizeof buf, "%.17g", d);
        expectBoth(buf);
        std::snprintf(buf, sizeof buf, "%.*e", digits, d);
        expectBoth(buf);
        // The same number at a scale players meet: fixed notation.
        const double small = std::ldexp(static_cast<double>(rng() % 1000000), -static_cast<int>(rng() % 40));
        std::snprintf(buf, sizeof buf, "%.*f", digits, small);
        expectBoth(buf);
        float f = 0;
        const uint32_t fbits = static_cast<uint32_t>(rng());
        std::memcpy(&f, &fbits, sizeof f);
        if (!std::isfinite(f)) continue;
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
        expectBoth(buf);
        std::snprintf(buf, sizeof buf, "%.*g", digits + 1, static_cast<double>(f));
        expectBoth(buf);
    }
}

// The exact decimal of the point halfway between two neighbours (a tie: even wins), and the
// same number a hair above it (the upper neighbour wins).
TEST(Decimal, TiesBetweenNeighboursGoToEven) {
    std::mt19937_64 rng(7);
    std::vector<char> buf(1200);
    for (int i = 0; i < 3000; ++i) {
        // Doubles across the range, subnormals included; long double holds their midpoint.
        const double lo = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 2100) - 1126);
        if (!std::isfinite(lo) || lo == 0) continue;
        const double hi = std::nextafter(lo, HUGE_VAL);
        const long double mid = (static_cast<long double>(lo) + static_cast<long double>(hi)) / 2;
        std::snprintf(buf.data(), buf.size(), "%.800Le", mid);
        std::string exact = buf.data();
        EXPECT_TRUE(sameAsLibrary<double>(exact));
        // 800 digits hold every tie exactly: the last ones are zeros; one of them made 1.
        const size_t e = exact.find('e');
        ASSERT_EQ(exact[e - 1], '0') << exact;
        exact[e - 1] = '1';
        EXPECT_TRUE(sameAsLibrary<double>(exact));

        // The same for floats, whose midpoints a double holds.
        const float flo = std::ldexp(static_cast<float>(rng() >> 40), static_cast<int>(rng() % 300) - 173);
        if (!std::isfinite(flo) || flo == 0) continue;
        const float fhi = std::nextafter(flo, HUGE_VALF);
        const double fmid = (static_cast<double>(flo) + static_cast<double>(fhi)) / 2;
        std::snprintf(buf.data(), buf.size(), "%.200e", fmid);
        std::string fexact = buf.data();
        EXPECT_TRUE(sameAsLibrary<float>(fexact));
        const size_t fe = fexact.find('e');
        fexact[fe - 1] = '1';
        EXPECT_TRUE(sameAsLibrary<float>(fexact));
    }
}

// More digits than any tie needs: what lies beyond the kept ones still decides a tie.
TEST(Decimal, LongNumbersKeepWhatLiesBeyondTheirDigits) {
    std::mt19937 rng(3);
    for (int i = 0; i < 300; ++i) {
        std::string s = std::to_string(1 + rng() % 9);
        const size_t n = 700 + rng() % 400;
        for (size_t k = 0; k < n; ++k) s.push_back(static_cast<char>('0' + rng() % 10));
        const int scale = static_cast<int>(rng() % 40) - 20;
        expectBoth(s + "e" + std::to_string(scale - static_cast<int>(n)));
        expectBoth("0." + s + "e" + std::to_string(scale));
    }
    // A tie 2^53 + 1 written with a long tail of zeros, then a 1 far beyond every kept digit.
    std::string tie = "9007199254740993." + std::string(1000, '0');
    expectBoth(tie);
    expectBoth(tie + "1");
    expectBoth("9007199254740993" + std::string(1000, '0') + "e-1000");
    expectBoth("9007199254740993" + std::string(1000, '0') + "1e-1001");
}

TEST(Decimal, WholeTextIsOneNumberOrNothing) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5},      {"-0.25", true, -0.25}, {"1.5x", false, 9},
        {"", false, 9},          {"1e400", false, 9},    {"1e-400", false, 9},
        {"inf", true, HUGE_VAL}, {" 1", false, 9},       {"4e-324", true, 4.9406564584124654e-324}};
    for (const Case& c : cases) {
        double v = 9;
        EXPECT_EQ(eng::parseDecimal(std::string_view(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

}  // namespace
