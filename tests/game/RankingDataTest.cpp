// The ranking file's reader, and the list the game ships: records by member name, wrong
// types keep defaults, anything that is not an array is refused; the shipped board looks
// real and every country in it has a flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/core/Assets.h"
#include "engine/core/TextFile.h"
#include "engine/render/Sprite.h"
#include "game/content/FlagArt.h"
#include "game/home/ranking/RankingData.h"
#include "tests/game/GameHarness.h"

using game::RankingData;

namespace {
const std::string kFile = "SampleRankingData.json";
}

TEST(RankingData, ReadsRecordsByMemberNameAndKeepsDefaultsForWrongTypes) {
    std::vector<RankingData> out;
    std::string err;
    ASSERT_TRUE(RankingData::ParseList(R"([
        {"rank":1,"countryName":"KR","userName":"Ann","score":5000,"turn":40,"extra":true,"run":8589934592},
        {"rank":"2","countryName":7,"userName":null,"score":[1],"turn":{"a":1},"run":"7"},
        {"score":12.0,"turn":12.5,"rank":4294967296,"run":-3},
        "not a record",
        {}
    ])", out, err)) << err;
    ASSERT_EQ(out.size(), 4u);  // the string element is not a record
    EXPECT_EQ(out[0].rank, 1);
    EXPECT_EQ(out[0].countryName, "KR");
    EXPECT_EQ(out[0].userName, "Ann");
    EXPECT_EQ(out[0].score, 5000);
    EXPECT_EQ(out[0].turn, 40);
    EXPECT_EQ(out[0].run, 8589934592LL);  // a run id may pass 32 bits
    // Every member of the wrong type keeps its default.
    EXPECT_EQ(out[1].rank, 0);
    EXPECT_EQ(out[1].countryName, "");
    EXPECT_EQ(out[1].userName, "");
    EXPECT_EQ(out[1].score, 0);
    EXPECT_EQ(out[1].turn, 0);
    EXPECT_EQ(out[1].run, 0);
    // A whole number written with a point is read; a fraction and a 33-bit number are not.
    EXPECT_EQ(out[2].score, 12);
    EXPECT_EQ(out[2].turn, 0);
    EXPECT_EQ(out[2].rank, 0);
    EXPECT_EQ(out[3].rank, 0);
    EXPECT_EQ(out[2].run, 0);  // no run below 1
    EXPECT_EQ(out[3].run, 0);

    for (const char* bad : {"", "{\"rank\":1}", "[{\"rank\":1},", "plain words", "42", "null"}) {
        SCOPED_TRACE(bad);
        std::vector<RankingData> keep(1);
        keep[0].userName = "earlier";
        EXPECT_FALSE(RankingData::ParseList(bad, keep, err));
        ASSERT_EQ(keep.size(), 1u);  // a failed read leaves what was there
        EXPECT_EQ(keep[0].userName, "earlier");
    }
    // Deep nesting is refused, not a crash.
    EXPECT_FALSE(RankingData::ParseList(std::string(100000, '[') , out, err));
}

// A 650,000-character name (a 3.9 MB file under the size cap) used to take gigabytes to draw
// and run over the score and turn columns.
TEST(RankingData, LongFieldsAreCutWhenReadAtACharactersStart) {
    std::string name;
    for (int i = 0; i < 200000; ++i) name += "\u00e9";  // é, two bytes each in UTF-8
    std::vector<RankingData> out;
    std::string err;
    ASSERT_TRUE(RankingData::ParseList("[{\"userName\":\"" + name + "\",\"countryName\":\"" +
                                           std::string(5000, 'k') + "\",\"score\":9}]",
                                       out, err))
        << err;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].userName.size(), 2 * RankingData::kMaxNameChars) << "whole characters only";
    EXPECT_EQ(out[0].userName.substr(0, 2), "\xc3\xa9");
    EXPECT_EQ(out[0].countryName, std::string(RankingData::kMaxCountryChars, 'k'));
    EXPECT_EQ(out[0].score, 9);
}

TEST(RankingFile, TheShippedListIsARealLookingBoardWithAFlagForEveryCountry) {
    engine::testing::Harness h(game::testing::GameOptions());
    const std::string file = engine::Assets::FindFile(kFile);
    ASSERT_FALSE(file.empty());
    std::string text, err;
    ASSERT_TRUE(engine::TextFile::Read(file, text, err)) << err;
    std::vector<RankingData> list;
    ASSERT_TRUE(RankingData::ParseList(text, list, err)) << err;
    EXPECT_GE(list.size(), 120u);
    const std::vector<std::string>& codes = game::FlagArt::Codes();
    std::set<std::string> countries, names;
    int zeros = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const RankingData& r = list[i];
        std::string lower = r.countryName;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(std::find(codes.begin(), codes.end(), lower), codes.end()) << r.countryName;
        countries.insert(lower);
        names.insert(r.userName);
        EXPECT_EQ(r.rank, static_cast<int>(i) + 1);
        if (r.score == 0) {
            ++zeros;
        } else if (i > 0 && list[i - 1].score > 0) {
            EXPECT_LT(r.score, list[i - 1].score) << i;
        }
        EXPECT_GE(r.turn, 0);
    }
    EXPECT_GE(countries.size(), 25u);
    EXPECT_EQ(names.size(), list.size());
    EXPECT_GE(zeros, 2);
    // Every flag is drawn, and the default too.
    EXPECT_EQ(game::FlagArt::All().size(), codes.size() + 1);
    for (const auto& s : game::FlagArt::All()) EXPECT_GT(s->rect().w, 0);
}

