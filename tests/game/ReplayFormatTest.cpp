// The replay file: what is written reads back bit for bit, and every kind of damage is
// refused with a message (never a crash, never a half-read replay).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/replay/ReplayFiles.h"
#include "game/replay/ReplayFormat.h"
#include "tests/game/ProfileTestKit.h"

namespace {

using game::Replay;
using game::ReplayFormat;

// Copies the float's bits unchanged, as 1.0f gives 3f800000. Comparing floats would treat -0 and 0
// as equal and a NaN as unequal to itself; the bits tell them apart.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The damage cases look for pieces of this sample's text, such as "60 callback", "rocket 2" and
// "950 end 33", so a change of these values needs the same change there. Steps never go down, and
// the last event shares step 950 with the end. The seed needs more than 32 bits, which would
// expose a reader that narrows it.
Replay Sample() {
    Replay r;
    r.build = "1.2.3";
    r.seed = 9007199254740991ull;
    r.resumed = true;
    r.startTurn = 30;
    r.startScore = 5200;
    r.startBalls = 30;
    auto add = [&](std::uint32_t step, Replay::Kind kind, std::uint32_t value = 0) {
        Replay::Event e;
        e.step = step;
        e.kind = kind;
        e.value = value;
        r.events.push_back(e);
    };
    add(40, Replay::Kind::Shot, Bits(-37.123456f));
    add(41, Replay::Kind::Shot, Bits(-0.f));
    add(60, Replay::Kind::CallBack);
    Replay::Event check;
    check.step = 200;
    check.kind = Replay::Kind::Check;
    check.check = {31, 5300, 12, 31, Bits(-1.25f), 190, 0xdeadbeefu};
    r.events.push_back(check);
    check.step = 210;
    // The second check differs from the first only in its step and in a landing step of -1, so a
    // negative number has to survive the round trip too.
    check.check.landingStep = -1;
    r.events.push_back(check);
    add(300, Replay::Kind::Rocket, 2);
    add(900, Replay::Kind::Continue);
    add(950, Replay::Kind::Decline);
    r.endStep = 950;
    r.claim = {33, 5400, 20, 7};
    return r;
}

// The body with a fresh checksum, as a forger or a careless editor would leave it.
std::string Signed(std::string body) {
    // The checksum covers everything before the crc line and is written as eight hex digits with
    // leading zeros. With a matching checksum the reader gets past that test and has to find the
    // fault in the contents.
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", ReplayFormat::Crc32(body.data(), body.size()));
    return body + "crc " + crc + "\n";
}

// Searches from the end, so the cut falls at the closing checksum line even if the same letters
// occur earlier.
std::string Unsigned(const std::string& file) { return file.substr(0, file.rfind("crc ")); }

TEST(ReplayFormatTest, WhatIsWrittenReadsBackExactly) {
    const Replay r = Sample();
    const std::string bytes = ReplayFormat::Write(r);
    Replay back;
    std::string error;
    ASSERT_TRUE(ReplayFormat::Read(bytes, back, error)) << error;
    EXPECT_EQ(back.build, r.build);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_TRUE(back.resumed);
    EXPECT_EQ(back.startTurn, 30);
    EXPECT_EQ(back.startScore, 5200);
    EXPECT_EQ(back.startBalls, 30);
    ASSERT_EQ(back.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        EXPECT_EQ(back.events[i].step, r.events[i].step) << i;
        EXPECT_EQ(back.events[i].kind, r.events[i].kind) << i;
        EXPECT_EQ(back.events[i].value, r.events[i].value) << i;
        EXPECT_EQ(back.events[i].check, r.events[i].check) << i;
    }
    EXPECT_EQ(back.endStep, 950u);
    EXPECT_EQ(back.claim, r.claim);
    // Writing the replay again has to give the same bytes, which also catches a field that the
    // checks above do not compare.
    EXPECT_EQ(ReplayFormat::Write(back), bytes);
    // The aim is its float's bits: -0 stays -0.
    EXPECT_NE(bytes.find("41 shot 80000000\n"), std::string::npos);
}

TEST(ReplayFormatTest, ChecksumIsTheStandardCrc32) {
    // CBF43926 is the well-known check value of CRC-32 for the digits 1 to 9.
    EXPECT_EQ(ReplayFormat::Crc32("123456789", 9), 0xCBF43926u);
}

TEST(ReplayFormatTest, DamagedTruncatedOversizedAndForeignFilesAreRefused) {
    const std::string good = ReplayFormat::Write(Sample());
    const std::string body = Unsigned(good);
    // Changes the first place where the text occurs and signs the result again. The text has to be
    // in the body: if find() fails, replace() throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string b = body;
        b.replace(b.find(from), from.size(), to);
        return Signed(b);
    };
    std::string flipped = good;
    // Six characters past the start of "shot" is the second hex digit of the first aim. Flipping
    // its lowest bit turns c2... into c3..., still a valid number, and the file is not signed
    // again, so only the checksum can notice.
    flipped[good.find("shot") + 6] ^= 1;
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // Each case names a word its message must contain, so a file refused for the wrong reason
    // fails the test. 7fc00000 is the bit pattern of a NaN, and step 30 goes backwards because it
    // follows step 41.
    const Case cases[] = {
        {"empty", "", "not a replay"},
        {"another kind of file", "\x89PNG\r\n\x1a\n....", "not a replay"},
        {"a later version", replaced("volley-replay 1", "volley-replay 2"), "version 2"},
        {"cut in the middle", good.substr(0, good.size() / 2), "truncated"},
        {"cut before the checksum", body, "truncated"},
        {"no final newline", good.substr(0, good.size() - 1), "truncated"},
        {"one bit flipped", flipped, "damaged"},
        {"end line missing", Signed(body.substr(0, body.rfind("950 end"))), "end line"},
        {"steps going backwards", replaced("60 callback", "30 callback"), "backwards"},
        {"a lane that does not exist", replaced("rocket 2", "rocket 3"), "lane"},
        {"an aim that is not a number", replaced("shot 80000000", "shot 7fc00000"), "outside"},
        {"an aim of a hex word too short", replaced("shot 80000000", "shot 8000"), "hex"},
        {"an unknown input", replaced("60 callback", "60 teleport"), "unknown"},
        {"a number with a sign", replaced("start resumed 30", "start resumed -30"), "start"},
        {"a seed past 64 bits", replaced("seed 9007199254740991", "seed 99999999999999999999"), "seed"},
        {"a turn past any run", replaced("950 end 33", "950 end 100001"), "end line"},
        {"spaces doubled", replaced("60 callback", "60  callback"), "unknown"},
        {"oversized", good + std::string(ReplayFormat::kMaxBytes, 'x'), "larger"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_FALSE(ReplayFormat::Read(c.bytes, r, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        // The replay starts out empty, so any event in it would mean that a refused file had been
        // partly handed over.
        EXPECT_TRUE(r.events.empty()) << c.name;
    }
}

TEST(ReplayFormatTest, TheFolderKeepsTheLastTwentyAndTheBest) {
    // A folder of its own: other test runs on the machine write replays too.
    const game::testing::ScratchDir scratch("replay-files");
    const std::string dir = scratch.str();
    Replay r = Sample();
    std::vector<std::string> written;
    for (int i = 0; i < 30; ++i) {
        // The scores run from 100 to 129 except for the fourth run's 99999, so the best run is
        // also among the oldest and would be dropped if only age counted.
        r.claim.score = i == 3 ? 99999 : 100 + i;  // the fourth run is the best
        std::string error;
        written.push_back(game::ReplayFiles::Save(dir, r, error));
        ASSERT_FALSE(written.back().empty()) << error;
    }
    const auto kept = game::ReplayFiles::List(dir);
    // The last twenty are indexes 10 to 29, and the best, index 3, makes 21. So index 4 is gone
    // and index 10 is the oldest of the twenty. The list starts with the newest.
    ASSERT_EQ(kept.size(), 21u);
    EXPECT_EQ(kept.front().path, written.back());
    EXPECT_EQ(game::ReplayFiles::Latest(dir), written.back());
    EXPECT_EQ(game::ReplayFiles::Best(dir), written[3]);
    EXPECT_FALSE(std::filesystem::exists(written[4]));
    EXPECT_TRUE(std::filesystem::exists(written[10]));
    // No temporary file is left behind.
    for (auto& e : std::filesystem::directory_iterator(game::ReplayFiles::Folder(dir)))
        EXPECT_EQ(e.path().extension(), ".replay") << e.path();
    // A damaged file in the folder is passed over, not a crash.
    std::ofstream(written.back(), std::ios::trunc) << "volley-replay 1\nbroken";
    // The newest file is now unreadable, which leaves 21 - 1 = 20 entries.
    EXPECT_EQ(game::ReplayFiles::List(dir).size(), 20u);
}

}  // namespace
