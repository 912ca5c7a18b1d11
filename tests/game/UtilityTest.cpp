// Counter texts, colours from hex, and the seeded list shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/Utility.h"

using game::Utility;

// The minus sign takes no part in the grouping: -999 stays whole and -100000 gets its comma after
// "-100", not after the sign. INT_MIN is in the table because its magnitude does not fit an int,
// so negating it as an int would overflow.
TEST(Utility, ChangeThousandsSeparatorGroupsByThreeWithCommas) {
    struct Case { int n; const char* text; };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {10000, "10,000"},
        {100000, "100,000"},
        {999999, "999,999"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-999, "-999"},
        {-1234, "-1,234"},
        {-100000, "-100,000"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (Case c : cases) EXPECT_EQ(Utility::ChangeThousandsSeparator(c.n), c.text) << c.n;
}

namespace {
// Takes channels as 0 to 255 and compares them as fractions, so 128 is expected as 128/255, about
// 0.502. EXPECT_FLOAT_EQ allows a few rounding steps, and `what` names the input that failed.
void ExpectColor(engine::Color got, int r, int g, int b, int a, const std::string& what) {
    EXPECT_FLOAT_EQ(got.r, r / 255.f) << what;
    EXPECT_FLOAT_EQ(got.g, g / 255.f) << what;
    EXPECT_FLOAT_EQ(got.b, b / 255.f) << what;
    EXPECT_FLOAT_EQ(got.a, a / 255.f) << what;
}
}  // namespace

TEST(Utility, HexToColorReadsSixOrEightDigits) {
    struct Case { const char* hex; int r, g, b, a; };
    // The digits are counted after the prefixes are gone: "0x#12345678" leaves eight, so 78
    // becomes alpha, while the ten of "123456789a" give only their first six and an opaque colour.
    const Case cases[] = {
        {"#FF000080", 255, 0, 0, 128},
        {"0x00FF00", 0, 255, 0, 255},
        {"3b3253", 0x3b, 0x32, 0x53, 255},
        {"dbd5e4", 0xdb, 0xd5, 0xe4, 255},
        {"DBD5E4", 0xdb, 0xd5, 0xe4, 255},
        {"0x#12345678", 0x12, 0x34, 0x56, 0x78},
        {"12#34#56", 0x12, 0x34, 0x56, 255},  // every '#' goes, not just a leading one
        {"1234567", 0x12, 0x34, 0x56, 255},   // seven digits: alpha only with exactly eight
        {"123456789a", 0x12, 0x34, 0x56, 255},
        {"ffffff00", 255, 255, 255, 0},
    };
    for (Case c : cases) ExpectColor(Utility::HexToColor(c.hex), c.r, c.g, c.b, c.a, c.hex);
}

TEST(Utility, HexToColorOfMalformedTextIsBlackWithAWarning) {
    engine::Log::SetCapture(true);
    // "12 456" has six characters but one is a space; "#1234567g" is bad only in its last digit,
    // within alpha, and still turns the whole colour black.
    for (const char* bad : {"", "#", "12345", "zz0000", "12 456", "#1234567g"}) {
        // Cleared for each input, or the warning of an earlier one would satisfy the check below.
        engine::Log::ClearCaptured();
        ExpectColor(Utility::HexToColor(bad), 0, 0, 0, 255, bad);
        EXPECT_TRUE(engine::Log::Contains("HexToColor")) << bad;
    }
    engine::Log::SetCapture(false);
}

TEST(Utility, ShuffleListEmptiesTheInputAndKeepsEveryElement) {
    // A fixed seed keeps the order check below repeatable, since a shuffle may by chance return
    // the original order.
    engine::Random::Seed(3);
    std::vector<int> empty;
    EXPECT_TRUE(Utility::ShuffleList(empty).empty());
    EXPECT_TRUE(empty.empty());

    std::vector<int> in(50);
    std::iota(in.begin(), in.end(), 0);
    // Copied before the call because ShuffleList empties its argument.
    const std::vector<int> original = in;
    std::vector<int> out = Utility::ShuffleList(in);
    EXPECT_TRUE(in.empty());
    EXPECT_NE(out, original);
    // Sorted again, the result must be 0 to 49, so a lost or doubled element shows.
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, original);

    // Move-only elements are moved, not copied.
    std::vector<std::unique_ptr<int>> boxes;
    // The values 0 to 4 add up to 10, which the sum below checks through the moved pointers.
    for (int i = 0; i < 5; ++i) boxes.push_back(std::make_unique<int>(i));
    auto shuffled = Utility::ShuffleList(boxes);
    int sum = 0;
    for (auto& b : shuffled) sum += *b;
    EXPECT_EQ(sum, 10);
    EXPECT_TRUE(boxes.empty());
}

TEST(Utility, ShuffleListReplaysWithTheSeed) {
    // Each run seeds again and builds a new list, so neither an earlier run nor the order in which
    // the two arguments are evaluated matters.
    auto run = [](std::uint64_t seed) {
        engine::Random::Seed(seed);
        std::vector<std::string> slots = {"a", "b", "c", "d", "e", "f", "g"};
        return Utility::ShuffleList(slots);
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

// Every order of three is about equally likely: a draw that never picks the last index,
// or always keeps the first, shows here at once.
TEST(Utility, ShuffleListIsUniform) {
    engine::Random::Seed(11);
    std::map<std::vector<int>, int> seen;
    const int runs = 6000;
    for (int i = 0; i < runs; ++i) {
        std::vector<int> v = {0, 1, 2};
        ++seen[Utility::ShuffleList(v)];
    }
    // An order that never came up has no entry in the map, so the loop below could not notice it.
    ASSERT_EQ(seen.size(), 6u);
    // 6000 runs over six orders give about 1000 each with a standard deviation near 29, so the
    // bounds lie about five deviations away.
    for (auto& [order, count] : seen) {
        EXPECT_GT(count, 850) << order[0] << order[1] << order[2];
        EXPECT_LT(count, 1150) << order[0] << order[1] << order[2];
    }
}
