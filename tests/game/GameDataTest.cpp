// The player record: keys, types and defaults on a fresh store, the shared resume keys,
// booleans as integers, the level curve, the run totals, and writes that survive kill -9.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/testing/Harness.h"
#include "game/data/BoolPrefs.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/PlayerStore.h"
#include "game/scenes/CtrBase.h"
#include "game/scenes/PlayManager.h"

using engine::testing::Harness;
using engine::testing::HarnessOptions;
using game::BoolPrefs;
using game::Data;
using game::GameData;
using game::PlayerStore;

namespace {

struct IntProperty {
    const char* name;
    const char* key;
    int (*get)();
    void (*set)(int);
    int def;
};

// Coin and Gem are left out here: their writes also reach the play manager (own test).
const IntProperty kInts[] = {
    {"BestScore", "BestScore", GameData::BestScore, GameData::SetBestScore, 0},
    {"BestTurn", "BestTurn", GameData::BestTurn, GameData::SetBestTurn, 0},
    {"PlayerLevel", "PlayerLevel", GameData::PlayerLevel, GameData::SetPlayerLevel, 1},
    {"ReviewCount", "ReviewCount", GameData::ReviewCount, GameData::SetReviewCount, 0},
    {"Save_Turn", "Save_Turn", GameData::Save_Turn, GameData::SetSave_Turn, 0},
    {"Save_Score", "Save_Score", GameData::Save_Score, GameData::SetSave_Score, 0},
    {"Turn", "Save_Turn", GameData::Turn, GameData::SetTurn, 0},
    {"Score", "Save_Score", GameData::Score, GameData::SetScore, 0},
    {"Select_Icon", "Select_Icon", GameData::Select_Icon, GameData::SetSelect_Icon, 0},
    {"CountPlay", "CountPlay", GameData::CountPlay, GameData::SetCountPlay, 0},
    {"CountBreakBricks", "CountBreakBricks", GameData::CountBreakBricks, GameData::SetCountBreakBricks, 0},
    {"CountAllClear", "CountAllClear", GameData::CountAllClear, GameData::SetCountAllClear, 0},
    {"CountLuckyBonus", "CountLuckyBonus", GameData::CountLuckyBonus, GameData::SetCountLuckyBonus, 0},
    {"CountHighestCombo", "CountHighestCombo", GameData::CountHighestCombo, GameData::SetCountHighestCombo, 0},
    {"BgmCount", "BgmCount", GameData::BgmCount, GameData::SetBgmCount, 0},
    {"SelectBallNum", "SelectBallNum", GameData::SelectBallNum, GameData::SetSelectBallNum, 0},
};

struct BoolProperty {
    const char* key;
    bool (*get)();
    void (*set)(bool);
};

const BoolProperty kBools[] = {
    {"ReviewSuccess", GameData::ReviewSuccess, GameData::SetReviewSuccess},
    {"RandomADs", GameData::RandomADs, GameData::SetRandomADs},
    {"HapticOff", GameData::HapticOff, GameData::SetHapticOff},
    {"AutoLogin", GameData::AutoLogin, GameData::SetAutoLogin},
};

HarnessOptions Quiet(std::string dataDir = {}) {
    HarnessOptions o;
    o.modules = false;
    o.dataDir = std::move(dataDir);
    return o;
}

}  // namespace

TEST(GameData, FreshInstallationReadsEveryDefault) {
    Harness h(Quiet());
    for (const auto& p : kInts) EXPECT_EQ(p.get(), p.def) << p.name;
    for (const auto& p : kBools) EXPECT_FALSE(p.get()) << p.key;
    EXPECT_EQ(GameData::Coin(), 0);
    EXPECT_EQ(GameData::Gem(), 0);
    EXPECT_EQ(GameData::PlayerExp(), 0.0f);
    EXPECT_EQ(GameData::PlayerMaxExp(), 1.0f);
    EXPECT_EQ(GameData::CountryCode(), "us");
    EXPECT_EQ(GameData::NickName(), "");
    EXPECT_EQ(Data::VolumeMusic(), 1.0f);
    EXPECT_EQ(Data::VolumeEffect(), 1.0f);
    EXPECT_EQ(GameData::Avatar, nullptr);
    // Reading wrote nothing: defaults are not stored.
    for (const auto& p : kInts) EXPECT_FALSE(PlayerStore().Has(p.key)) << p.key;
}

// Each write lands under its own key with its own type and leaves every other key alone;
// Turn/Score are the same values as Save_Turn/Save_Score.
TEST(GameData, EachPropertyWritesItsKeyAndNothingElse) {
    Harness h(Quiet());
    std::map<std::string, int> model;  // key -> value last written
    auto expectAll = [&](const std::string& after) {
        for (const auto& q : kInts) {
            auto it = model.find(q.key);
            EXPECT_EQ(q.get(), it == model.end() ? q.def : it->second) << q.name << " after writing " << after;
        }
    };
    int value = 11;
    for (const auto& p : kInts) {
        value += 7;
        p.set(value);
        model[p.key] = value;
        EXPECT_EQ(PlayerStore().GetInt(p.key, INT_MIN), value) << p.name;  // an int under that key
        expectAll(p.name);
    }
}

TEST(GameData, TurnAndScoreAreSecondNamesOfTheSavedRun) {
    Harness h(Quiet());
    GameData::SetTurn(37);
    EXPECT_EQ(GameData::Save_Turn(), 37);
    GameData::SetSave_Turn(41);
    EXPECT_EQ(GameData::Turn(), 41);
    GameData::SetScore(1200);
    EXPECT_EQ(GameData::Save_Score(), 1200);
    GameData::SetSave_Score(990);
    EXPECT_EQ(GameData::Score(), 990);
    EXPECT_FALSE(PlayerStore().Has("Turn"));
    EXPECT_FALSE(PlayerStore().Has("Score"));
}

TEST(GameData, FloatsAndStringsRoundTripUnderTheirKeys) {
    Harness h(Quiet());
    GameData::SetPlayerLevel(2);  // needs 5002, so 1234.5 is a level-2 figure
    GameData::SetPlayerExp(1234.5f);
    GameData::SetCountryCode("kr");
    GameData::SetNickName("Ünïcode 🏐 name");
    Data::SetVolumeMusic(0.25f);
    Data::SetVolumeEffect(0.0f);
    EXPECT_EQ(PlayerStore().GetFloat("PlayerExp", -1), 1234.5f);
    EXPECT_EQ(PlayerStore().GetString("CountryCode"), "kr");
    EXPECT_EQ(PlayerStore().GetString("NickName"), "Ünïcode 🏐 name");
    EXPECT_EQ(PlayerStore().GetFloat("VolumeMusic", -1), 0.25f);
    EXPECT_EQ(PlayerStore().GetFloat("VolumeEffect", -1), 0.0f);
    EXPECT_EQ(GameData::PlayerExp(), 1234.5f);
    EXPECT_EQ(Data::VolumeEffect(), 0.0f);  // a stored 0 is not the default
}

TEST(BoolPrefs, OnlyAStoredOneReadsTrue) {
    Harness h(Quiet());
    struct Case { int stored; bool reads; };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}, Case{INT_MAX, false}}) {
        PlayerStore().SetInt("HapticOff", c.stored);
        EXPECT_EQ(BoolPrefs::GetBool("HapticOff"), c.reads) << c.stored;
        EXPECT_EQ(GameData::HapticOff(), c.reads) << c.stored;
    }
    EXPECT_FALSE(BoolPrefs::GetBool("never written"));
    PlayerStore().SetString("AutoLogin", "1");  // not an integer
    EXPECT_FALSE(GameData::AutoLogin());
    for (const auto& p : kBools) {
        p.set(true);
        EXPECT_EQ(PlayerStore().GetInt(p.key, -5), 1) << p.key;
        EXPECT_TRUE(p.get()) << p.key;
        p.set(false);
        EXPECT_EQ(PlayerStore().GetInt(p.key, -5), 0) << p.key;
        EXPECT_FALSE(p.get()) << p.key;
    }
}

// Levels past 927 used to wrap the need negative; a stored level now stays in 1..927.
TEST(GameData, PlayerMaxExpFollowsTheLevelIn32BitIntegers) {
    Harness h(Quiet());
    struct Case { int level; std::int32_t need; };
    const Case cases[] = {
        {1, 1}, {2, 5002}, {3, 15003}, {10, 225010},
        {927, 2146005927},      // the last level below the int range's top
        {928, 2146005927},      // saturates at 927 instead of wrapping to -2144326368
        {INT_MAX, 2146005927},
        {0, 1}, {-5, 1},        // below the first level reads as level 1
    };
    for (Case c : cases) {
        GameData::SetPlayerLevel(c.level);
        EXPECT_EQ(GameData::PlayerMaxExp(), static_cast<float>(c.need)) << "level " << c.level;
    }
}

TEST(GameData, SaveDataAddsTheRunCountersToTheTotals) {
    Harness h(Quiet());
    GameData::SetCountPlay(4);
    GameData::SetCountBreakBricks(100);
    GameData::SetCountAllClear(2);
    GameData::SetCountLuckyBonus(1);
    GameData::SetCountHighestCombo(0);
    auto* pm = game::PlayManager::Instance();
    ASSERT_NE(pm, nullptr);
    pm->countPlay = 1;
    pm->countBreakeBrick = 57;
    pm->countAllClear = 3;
    pm->countLuckyBonus = 2;
    pm->countHighestCombo = 9;

    GameData::SaveData(pm->counts());
    EXPECT_EQ(GameData::CountPlay(), 5);
    EXPECT_EQ(GameData::CountBreakBricks(), 157);
    EXPECT_EQ(GameData::CountAllClear(), 5);
    EXPECT_EQ(GameData::CountLuckyBonus(), 3);
    EXPECT_EQ(GameData::CountHighestCombo(), 9);
    // The run's own counters are the play scene's to reset, not SaveData's.
    EXPECT_EQ(pm->countBreakeBrick, 57);
    GameData::SaveData(pm->counts());
    EXPECT_EQ(GameData::CountBreakBricks(), 214);
    // The highest combo keeps the best of the runs: a lower run's never lowers it, and
    // saving the same run twice never adds it up.
    EXPECT_EQ(GameData::CountHighestCombo(), 9);
    pm->countHighestCombo = 4;
    GameData::SaveData(pm->counts());
    EXPECT_EQ(GameData::CountHighestCombo(), 9);
    pm->countHighestCombo = 10;
    GameData::SaveData(pm->counts());
    EXPECT_EQ(GameData::CountHighestCombo(), 10);

    // A total at the top of the int range stays there instead of turning negative.
    GameData::SetCountBreakBricks(INT_MAX - 10);
    GameData::SaveData(pm->counts());
    EXPECT_EQ(GameData::CountBreakBricks(), INT_MAX);
}

// The figures only: counters hear the wallet, so storing a figure builds no UI.
TEST(GameData, CurrencyWritesStoreOnlyTheFigure) {
    Harness h(Quiet());
    EXPECT_EQ(engine::Find<game::PlayManager>(), nullptr);
    GameData::SetCoin(250);
    EXPECT_EQ(GameData::Coin(), 250);
    EXPECT_EQ(PlayerStore().GetInt("Coin", -1), 250);
    EXPECT_EQ(engine::Find<game::PlayManager>(), nullptr);
    GameData::SetGem(12);
    EXPECT_EQ(GameData::Gem(), 12);
    EXPECT_EQ(PlayerStore().GetInt("Gem", -1), 12);
    EXPECT_EQ(GameData::Coin(), 250);
}

// A damaged flag used to flip its meaning: the system user name replaced a chosen nickname,
// and the chosen icon went back to the first.
TEST(GameData, ADamagedFlagKeepsWhatItMeant) {
    Harness h(Quiet());
    engine::Store& s = PlayerStore();
    const std::function<void(const char*)> damages[] = {
        [&](const char* k) { s.SetString(k, "yes"); },
        [&](const char* k) { s.SetInt(k, 7); },
        [&](const char* k) { s.SetFloat(k, 1.0f); },
    };
    for (const auto& damage : damages) {
        damage("NickNameChosen");
        GameData::SetNickName("Mina");
        EXPECT_TRUE(GameData::NickNameChosen()) << "a stored nickname was chosen";
        s.Delete("NickName");
        EXPECT_FALSE(GameData::NickNameChosen());

        damage("Icon_Unlock2");
        GameData::SetSelect_Icon(2);
        EXPECT_TRUE(GameData::IconUnlock(2)) << "the chosen icon stays owned";
        GameData::SetSelect_Icon(0);
        EXPECT_FALSE(GameData::IconUnlock(2));
        EXPECT_TRUE(s.Has("Icon_Unlock2")) << "the damaged value is left as it is";
    }
    s.SetInt("NickNameChosen", 0);
    GameData::SetNickName("Mina");
    EXPECT_FALSE(GameData::NickNameChosen()) << "an intact flag still says no";
}

// Written through the game's own accessors in a process that is then killed outright;
// a new app on the same data dir reads everything back.
TEST(GameData, WritesSurviveTheProcessBeingKilled) {
    char tmpl[] = "/tmp/volley-gamedata-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    fflush(nullptr);
    pid_t pid = fork();  // before any Harness exists in this process
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::Log::SetQuiet(true);
        {
            Harness child(Quiet(dir));
            GameData::SetBestScore(98765);
            GameData::SetTurn(321);
            GameData::SetPlayerLevel(7);
            GameData::SetPlayerExp(412.75f);
            GameData::SetNickName("Killed Mid-Run");
            GameData::SetCountryCode("de");
            GameData::SetHapticOff(true);
            GameData::SetCoin(4321);
            Data::SetVolumeMusic(0.5f);
            raise(SIGKILL);
        }
        _exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    {
        Harness h(Quiet(dir));
        EXPECT_EQ(GameData::BestScore(), 98765);
        EXPECT_EQ(GameData::Save_Turn(), 321);
        EXPECT_EQ(GameData::PlayerLevel(), 7);
        EXPECT_EQ(GameData::PlayerExp(), 412.75f);
        EXPECT_EQ(GameData::NickName(), "Killed Mid-Run");
        EXPECT_EQ(GameData::CountryCode(), "de");
        EXPECT_TRUE(GameData::HapticOff());
        EXPECT_EQ(GameData::Coin(), 4321);
        EXPECT_EQ(Data::VolumeMusic(), 0.5f);
        EXPECT_EQ(GameData::Score(), 0);  // never written
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(Data, SystemLanguageLetters) {
    using L = engine::SystemLanguage;
    struct Case { L language; const char* code; };
    const Case cases[] = {
        {L::Afrikaans, "af"}, {L::Belarusian, "by"}, {L::Chinese, "zh"}, {L::English, "us"},
        {L::Hebrew, "iw"}, {L::Indonesian, "in"}, {L::Japanese, "jp"}, {L::Korean, "kr"},
        {L::SerboCroatian, "sh"}, {L::Vietnamese, "vi"}, {L::ChineseSimplified, "US"},
        {L::ChineseTraditional, "US"}, {L::Unknown, "un"},
        {static_cast<L>(43), "US"}, {static_cast<L>(1000), "US"}, {static_cast<L>(-1), "US"},
    };
    for (Case c : cases)
        EXPECT_EQ(Data::GetSystemLanguageLetter(c.language), c.code) << static_cast<int>(c.language);

    // The device's own language goes through the same table.
    engine::Device::SetSystemLanguageOverride(L::Ukrainian);
    EXPECT_EQ(Data::GetSystemLanguageLetter(), "uk");
    engine::Device::SetSystemLanguageOverride(std::nullopt);
}

// Stored figures used to be trusted: negative coins, a level or coins at the int top that
// then overflowed, NaN or infinite experience, a value of another type silently read as 0
// and then overwritten. Every read is checked; every change saturates.
TEST(GameData, BadStoredFiguresReadSaneWithOneWarningEach) {
    struct Case {
        const char* what;
        std::function<void()> seed;
        std::function<double()> read;
        double want;
        const char* warning;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"negative coins", [] { PlayerStore().SetInt("Coin", -40); }, [] { return GameData::Coin(); }, 0,
         "\"Coin\" is -40"},
        {"negative gems", [] { PlayerStore().SetInt("Gem", INT_MIN); }, [] { return GameData::Gem(); }, 0, "\"Gem\""},
        {"level at the int top", [] { PlayerStore().SetInt("PlayerLevel", INT_MAX); },
         [] { return GameData::PlayerLevel(); }, GameData::kMaxPlayerLevel, "\"PlayerLevel\""},
        {"level 0", [] { PlayerStore().SetInt("PlayerLevel", 0); }, [] { return GameData::PlayerLevel(); }, 1,
         "\"PlayerLevel\""},
        {"NaN experience", [] { PlayerStore().SetFloat("PlayerExp", std::nanf("")); },
         [] { return GameData::PlayerExp(); }, 0, "\"PlayerExp\" is not a number"},
        {"infinite experience", [&] { PlayerStore().SetFloat("PlayerExp", inf); },
         [] { return GameData::PlayerExp(); }, 1, "\"PlayerExp\""},
        {"negative experience", [] { PlayerStore().SetFloat("PlayerExp", -3.f); },
         [] { return GameData::PlayerExp(); }, 0, "\"PlayerExp\""},
        {"volume above 1", [] { PlayerStore().SetFloat("VolumeMusic", 5.f); }, [] { return Data::VolumeMusic(); }, 1,
         "\"VolumeMusic\""},
        {"NaN volume", [] { PlayerStore().SetFloat("VolumeEffect", std::nanf("")); },
         [] { return Data::VolumeEffect(); }, 1, "\"VolumeEffect\""},
        {"a total beyond 32 bits, written by hand",
         [] {
             sqlite3_exec(PlayerStore().Handle(),
                          "INSERT OR REPLACE INTO kv(key,type,ival) VALUES('CountPlay',1,1099511627776)", nullptr,
                          nullptr, nullptr);
         },
         [] { return GameData::CountPlay(); }, INT_MAX, "\"CountPlay\" is 1099511627776"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(Quiet());
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
        c.seed();
        EXPECT_EQ(c.read(), c.want);
        EXPECT_EQ(c.read(), c.want);
        int warnings = 0;
        for (auto& l : engine::Log::Captured()) warnings += l.text.find(c.warning) != std::string::npos;
        EXPECT_EQ(warnings, 1) << "one warning, however often it is read";
    }
    engine::Log::SetCapture(false);
}

TEST(GameData, SumsSaturateInsteadOfTurningNegative) {
    Harness h(Quiet());
    GameData::SetCoin(INT_MAX - 3);
    EXPECT_EQ(GameData::AddCoin(10), INT_MAX);
    GameData::SetCoin(INT_MAX);
    GameData::SetCoin(GameData::Coin() + 1 > 0 ? GameData::Coin() : INT_MAX);  // no wrap on the way in
    EXPECT_EQ(GameData::Coin(), INT_MAX);
    GameData::SetGem(5);
    EXPECT_EQ(GameData::AddGem(-9), 0) << "a price never takes a total below 0";
    GameData::SetCoin(-7);
    EXPECT_EQ(PlayerStore().GetInt("Coin", 99), 0) << "a negative write saturates";
    GameData::SetPlayerLevel(INT_MAX);
    EXPECT_EQ(GameData::PlayerLevel(), GameData::kMaxPlayerLevel);
    EXPECT_GT(GameData::PlayerMaxExp(), 0.f);
    GameData::SetCountPlay(INT_MAX);
    auto* pm = game::PlayManager::Instance();
    pm->countPlay = 5;
    GameData::SaveData(pm->counts());
    EXPECT_EQ(GameData::CountPlay(), INT_MAX);
}

TEST(GameData, AValueOfAnotherTypeIsKeptAsideNotOverwritten) {
    Harness h(Quiet());
    PlayerStore().SetString("Coin", "1200");
    PlayerStore().SetInt("NickName", 77);
    PlayerStore().SetString("PlayerExp", "lots");
    EXPECT_EQ(GameData::Coin(), 0);
    EXPECT_EQ(GameData::NickName(), "");
    EXPECT_EQ(GameData::PlayerExp(), 0.f);
    GameData::SetCoin(30);
    GameData::SetNickName("Kim");
    EXPECT_EQ(GameData::Coin(), 30);
    EXPECT_EQ(GameData::NickName(), "Kim");
    EXPECT_EQ(PlayerStore().GetString("Coin.aside-string"), "1200");
    EXPECT_EQ(PlayerStore().GetInt("NickName.aside-int"), 77);
    EXPECT_EQ(PlayerStore().GetString("PlayerExp.aside-string"), "lots");
    // Keys made from a number (skins, icons) are checked the same way.
    PlayerStore().SetString("ball 4", "yes");
    EXPECT_FALSE(GameData::BallUnlock(4));
    GameData::SetBallUnlock(4);
    EXPECT_TRUE(GameData::BallUnlock(4));
    EXPECT_EQ(PlayerStore().GetString("ball 4.aside-string"), "yes");
}
