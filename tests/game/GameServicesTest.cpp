// The game manager's system set-up, sign-in, the leaderboard door, and the
// game-services set-up of the home scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/LocalGameServices.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/services/GPGIds.h"
#include "game/services/GameManager.h"
#include "game/services/Localpush.h"
#include "game/services/PlayGamesController.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::GameManager;

namespace {

// Registers the plain scene on the first call only; the static flag lets each test of the process
// build its options here without registering the name twice. Offline mode is asked for by the
// presence of the "offline" key, so its value stays empty, and a normal run must not have the key
// at all.
engine::testing::HarnessOptions ServiceOptions(bool offline = false) {
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPlainScene("test/services/Plain");
        registered = true;
    }
    engine::testing::HarnessOptions o{.scene = "test/services/Plain"};
    o.extra["player-name"] = "Tester";
    if (offline) o.extra["offline"] = "";
    return game::testing::GameOptions(o);
}

int Localpushes(GameManager* gm) {
    std::vector<game::Localpush*> all;
    gm->gameObject()->GetAll(all);
    return static_cast<int>(all.size());
}

// Null when the installed client is of another type, or when none is installed, so a test asserts
// on it before reading the scores.
engine::LocalGameServices* Local() { return dynamic_cast<engine::LocalGameServices*>(engine::GameServices::Instance()); }

// The callback only notes that an answer came; whether it was a success is read from IsSignedIn
// afterwards. Gives false if no answer arrives within two seconds.
bool SignIn(engine::testing::Harness& h) {
    bool done = false;
    engine::GameServices::Instance()->SignIn([&](bool) { done = true; });
    return h.RunUntil([&] { return done; }, 2.0) && engine::GameServices::Instance()->IsSignedIn();
}

}  // namespace

// The three device settings are first put to values other than the expected ones, so the checks
// can pass only if the set-up really wrote them.
TEST(GameManager, EverySetUpAppliesTheSettingsAgainButAttachesOneLocalpushInAll) {
    engine::testing::Harness h(ServiceOptions());
    engine::Device::SetTargetFrameRate(30);
    engine::Device::SetMultiTouch(true);
    engine::Device::SetSleepTimeout(engine::Device::SleepTimeout::System);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameObject()->name(), "(Singleton) GameManager");
    gm->Initialized();
    EXPECT_EQ(engine::Device::TargetFrameRate(), 60);
    EXPECT_FALSE(engine::Device::MultiTouch());
    EXPECT_EQ(engine::Device::GetSleepTimeout(), engine::Device::SleepTimeout::Never);
    EXPECT_EQ(Localpushes(gm), 1);
    // Spoils the country code and the frame rate once more, since values left over from the first
    // set-up would prove nothing about the repeated calls.
    game::GameData::SetCountryCode("xx");
    engine::Device::SetTargetFrameRate(30);
    for (int i = 0; i < 20; ++i) gm->Initialized();  // every scene start of a long session
    EXPECT_EQ(engine::Device::TargetFrameRate(), 60) << "applied again";
    EXPECT_EQ(Localpushes(gm), 1) << "one more per set-up would grow without end";
    EXPECT_NE(game::GameData::CountryCode(), "xx") << "rewritten on every call";
    h.Seconds(0.5);
}

// One language and the country code it must give. A fixed code pins the result; a null one takes
// the expectation from the game's own table, so an edit of that table needs no edit here.
struct LanguageCase {
    engine::SystemLanguage language;
    const char* code;  // null: whatever the table says, in lower case
};

class CountryCode : public ::testing::TestWithParam<LanguageCase> {};

// The override has to be set before Initialized, which derives the stored code from the language,
// and is cleared at the end so that it does not stay set for later tests.
TEST_P(CountryCode, IsTheLanguageLetterInLowerCase) {
    engine::testing::Harness h(ServiceOptions());
    engine::Device::SetSystemLanguageOverride(GetParam().language);
    GameManager::Instance()->Initialized();
    // Read while the override is still active, so the table answers for the same language that the
    // set-up saw.
    std::string expected = GetParam().code ? GetParam().code : game::Data::GetSystemLanguageLetter();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(expected.begin(), expected.end(), expected.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(game::GameData::CountryCode(), expected);
    const std::string stored = game::GameData::CountryCode();
    EXPECT_TRUE(std::none_of(stored.begin(), stored.end(), [](unsigned char c) { return std::isupper(c); }));
    engine::Device::SetSystemLanguageOverride(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Languages, CountryCode,
                         ::testing::Values(LanguageCase{engine::SystemLanguage::ChineseSimplified, "us"},
                                           LanguageCase{engine::SystemLanguage::ChineseTraditional, "us"},
                                           LanguageCase{static_cast<engine::SystemLanguage>(60), "us"},
                                           LanguageCase{engine::SystemLanguage::Korean, nullptr},
                                           LanguageCase{engine::SystemLanguage::German, nullptr}));

// The inner block ends the online harness before the offline one is built, so the two runs never
// exist side by side.
TEST(GameManager, LogInReportsEachOutcome) {
    {
        engine::testing::Harness h(ServiceOptions());
        GameManager* gm = GameManager::Instance();
        gm->LogIN();
        ASSERT_TRUE(h.RunUntil([&] { return h.Logged("Success to authenticate"); }, 2.0));
        // The player is signed in by now, so this second call has to log its own line at once: no
        // frame is run before the check.
        gm->LogIN();
        EXPECT_TRUE(h.Logged("Success to true"));
        EXPECT_EQ(game::testing::CountTrace(h, "toast", ""), 0);
    }
    engine::testing::Harness h(ServiceOptions(true));
    GameManager::Instance()->LogIN();
    h.Seconds(0.5);
    EXPECT_FALSE(h.Logged("Success to authenticate"));
    ASSERT_TRUE(game::PlayManager::Instance()->commonUI);
    EXPECT_EQ(game::PlayManager::Instance()->commonUI->textToast->text(), "Failed to authenticate");
}

// The same call is made on both sides of the sign-in. The 120 must leave the list empty, and the
// 340 must then be its single entry, so the early score was neither recorded nor listed later
// beside the new one.
TEST(PlayGamesController, ScoresReachTheLeaderboardOnlyWhenSignedIn) {
    engine::testing::Harness h(ServiceOptions());
    ASSERT_NE(Local(), nullptr);
    game::PlayGamesController::AddScoreToLeaderBoard(game::GPGIds::leaderboard_highscore, 120);
    h.Seconds(0.2);
    EXPECT_TRUE(Local()->TopScores(game::GPGIds::leaderboard_highscore, 10).empty()) << "dropped while signed out";
    ASSERT_TRUE(SignIn(h));
    game::PlayGamesController::AddScoreToLeaderBoard(game::GPGIds::leaderboard_highscore, 340);
    h.Seconds(0.2);
    auto top = Local()->TopScores(game::GPGIds::leaderboard_highscore, 10);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].score, 340);
}

// The nickname is stored without being marked as chosen, so one frame of the controller is enough
// to replace it with the "player-name" option. The test itself never signs in: the wait below
// passes only if the controller does so.
TEST(PlayGamesController, StartTakesTheServiceNameAsNicknameAndSurvivesLoads) {
    engine::testing::Harness h(ServiceOptions());
    game::GameData::SetNickName("Chosen");
    auto* go = engine::GameObject::Create("PlayGames");
    go->Add<game::PlayGamesController>();
    h.Frames(1);
    EXPECT_EQ(game::GameData::NickName(), "Tester");
    EXPECT_TRUE(h.RunUntil([] { return engine::GameServices::Instance()->IsSignedIn(); }, 2.0));
    // Loads the plain scene over itself. The object was created by the test and not by the scene,
    // so finding it by name afterwards shows that it was carried over the load.
    ASSERT_TRUE(engine::Scenes::LoadNow("test/services/Plain"));
    h.Frames(1);
    EXPECT_NE(engine::World::Instance().FindObject("PlayGames"), nullptr);
}
