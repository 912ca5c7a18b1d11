// The way in and out of a run on the real registered scenes: splash → title → home at
// their times, the nickname and avatar at home start, the panel flow and the back key,
// the settings sheet, the start panel's offer, the leaderboard from the ranking panel,
// and switches that cannot happen.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/GameServices.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/scenes/CoinGem.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/hub/MyInfo.h"
#include "game/home/hub/PanelStart.h"
#include "game/result/CtrResult.h"
#include "game/play/CtrGame.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/PopupPause.h"
#include "engine/input/Input.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/scenes/PopupExit.h"
#include "game/services/GPGIds.h"
#include "game/services/GameManager.h"
#include "game/services/Localpush.h"
#include "game/services/PlayGamesController.h"
#include "tests/game/KeyedSessionKit.h"
#include "tests/game/GameHarness.h"
#include "tests/game/LookTestKit.h"
#include "tests/game/SceneFlowTestKit.h"

using game::CtrHome;
using game::GameData;
using game::PlayManager;

namespace {

// A game-services client whose name may fail and whose picture comes when a test says.
class FakeServices : public engine::GameServices {
public:
    // What DisplayName returns. It differs from the "Tester" of the harness options, so a test can
    // tell which client a nickname came from.
    std::string name = "Servicename";
    // Makes DisplayName throw, which forces the home start onto its fallback name.
    bool nameFails = false;
    // Null until a test sets it, which the home scene sees as a picture that has not arrived yet.
    std::shared_ptr<engine::Sprite> picture;
    // Counts the polls for the picture; mutable because Picture is a const method.
    mutable int pictureAsks = 0;

    void Configure() override {}
    void Initialize() override {}
    void SetDebugLog(bool) override {}
    void Activate() override {}
    bool IsSignedIn() const override { return true; }
    // The callback is dropped, so code that waits for a sign-in answer gets none from this client;
    // IsSignedIn already says yes.
    void SignIn(std::function<void(bool)>) override {}
    std::string DisplayName() const override {
        if (nameFails) throw std::runtime_error("user not ready");
        return name;
    }
    std::shared_ptr<engine::Sprite> Picture() const override {
        ++pictureAsks;
        return picture;
    }
    void ReportScore(long long, const std::string&, std::function<void(bool)>) override {}
    void ShowLeaderboard(const std::string&) override {}
};

// Puts a fake in place of the installed client for one test, and back afterwards.
struct UseServices {
    engine::GameServices* before;
    // Remembers the installed client without owning either one. Declare the guard after both the
    // harness and the fake: locals are destroyed in reverse order, so the former client is back
    // before the fake dies and while the harness still runs.
    explicit UseServices(engine::GameServices* s) : before(engine::GameServices::Instance()) {
        engine::GameServices::SetInstance(s);
    }
    ~UseServices() { engine::GameServices::SetInstance(before); }
};

engine::testing::HarnessOptions Options(const std::string& scene = "", const std::string& ads = "finish") {
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPlainScene("test/home/Plain");
        registered = true;
    }
    return game::testing::GameOptions(
        {.scene = scene.empty() ? "test/home/Plain" : scene, .extra = {{"ads", ads}, {"player-name", "Tester"}}});
}

using game::testing::GoHome;

// Counts a sound over the whole run of the harness, so a test interested in one action takes the
// count before it and compares the difference. Events without the asked fields fall back to empty
// text and add nothing.
int Sounds(engine::testing::Harness& h, const std::string& name) {
    int n = 0;
    for (const auto& e : h.TraceEvents()) n += e.value("event", "") == "sound" && e.value("name", "") == name;
    return n;
}

// The coin and gem bar belongs to the common UI and not to the home scene, so this needs a play
// manager whose common UI exists.
game::CoinGem* Bar() { return PlayManager::Instance()->commonUI->_CoinGem.Get(); }

// Reads the x axis alone, which is enough for the even shrinking checked here.
float Scale(engine::Component* c) { return c->transform()->localScale().x; }

}  // namespace

// Eight seconds leave room for the whole way in, about 3.2 up to the title and 2.0 more up to
// home. The times themselves are read from the trace and not from the moment the wait ends.
TEST(StartScenes, SplashThenTitleThenHomeAtTheirTimes) {
    engine::testing::Harness h(Options(game::Data::scene_splash));
    h.Seconds(1.0);
    EXPECT_EQ(engine::Find<PlayManager>(), nullptr) << "no play manager while the logo shows";
    ASSERT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_home; }, 8));
    h.Seconds(0.5);
    // Minus one marks a scene that never came up, a value that the time checks below cannot
    // accept.
    double title = -1, home = -1;
    int titles = 0, homes = 0;
    for (const auto& e : h.TraceEvents()) {
        if (e.value("event", "") != "scene") continue;
        if (e.value("name", "") == game::Data::scene_title) title = e.value("t", 0.0), ++titles;
        if (e.value("name", "") == game::Data::scene_home) home = e.value("t", 0.0), ++homes;
    }
    // One event per scene: a second load of the same scene would leave the times plausible, and
    // only the count would show it.
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(homes, 1);
    // Allows 3.05 to 3.35 seconds for the title. Home is measured from the title, 1.85 to 2.15
    // seconds, so a late title does not also fail the second check.
    EXPECT_NEAR(title, 3.2, 0.15);
    EXPECT_NEAR(home - title, 2.0, 0.15);
    // The splash armed the fade: the layer uncovered the screen and put the fade away.
    PlayManager* pm = PlayManager::Instance();
    ASSERT_TRUE(pm && pm->commonUI);
    EXPECT_TRUE(pm->isFade);
    EXPECT_FALSE(pm->commonUI->fade->gameObject()->activeSelf());
    EXPECT_EQ(pm->sceneType, game::SceneType::Home);
    // The system set-up ran in the splash and again in the title (home replaces that step);
    // it attaches its reminder component once, not once per run (a session would keep one
    // more for every scene it starts).
    std::vector<game::Localpush*> pushes;
    game::GameManager::Instance()->gameObject()->GetAll(pushes);
    EXPECT_EQ(pushes.size(), 1u);
}

// The four cases cross a stored or empty name with a working or failing service. A stored name
// wins both times; an empty one becomes the service's name, or "Guest" when asking for it throws.
TEST(HomeStart, TheNicknameComesFromTheServiceOnlyWhenNoneIsStored) {
    struct Case {
        std::string stored;
        bool fails;
        std::string want;
    };
    for (const Case& c : {Case{"", false, "Servicename"}, Case{"", true, "Guest"}, Case{"Mina", false, "Mina"},
                          Case{"Mina", true, "Mina"}}) {
        engine::testing::Harness h(Options());
        // The services controller of this run started before (on the real client), so the
        // home start is the only one to touch the nickname here.
        auto* services = engine::GameObject::Create("PlayGamesController");
        services->Add<game::PlayGamesController>();
        h.Frames(2);
        FakeServices fake;
        fake.nameFails = c.fails;
        // The fake goes in only after the controller has had its frames. A controller starting on
        // the fake would write the service's name over an unchosen nickname and hide what the home
        // start does.
        UseServices use(&fake);
        GameData::SetNickName(c.stored);
        CtrHome* home = GoHome(h);
        ASSERT_NE(home, nullptr);
        // The home scene places a controller of its own, so a count of one shows that it does not
        // stay beside the one already running.
        EXPECT_EQ(engine::FindAll<game::PlayGamesController>().size(), 1u);
        EXPECT_EQ(GameData::NickName(), c.want) << "stored '" << c.stored << "', fails " << c.fails;
        EXPECT_EQ(home->_MyInfo->textName->text(), c.want);
        EXPECT_TRUE(home->_MyInfo->gameObject()->activeSelf());
    }
}

// Here no controller runs beforehand, so the one placed by the home scene starts on the fake. The
// same stored "Mina" stays when marked as chosen and turns into "Servicename" when not, which
// leaves the flag as the only difference.
TEST(HomeStart, AChosenNicknameOutlivesTheServicesSetUpButAnUnchosenOneIsReplaced) {
    for (bool chosen : {false, true}) {
        engine::testing::Harness h(Options());
        FakeServices fake;
        UseServices use(&fake);
        GameData::SetNickName("Mina");
        GameData::SetNickNameChosen(chosen);
        CtrHome* home = GoHome(h);
        ASSERT_NE(engine::Find<game::PlayGamesController>(), nullptr) << "placed by the home scene";
        // Gives the new controller its start before the nickname is read.
        h.Frames(2);
        EXPECT_EQ(GameData::NickName(), chosen ? "Mina" : "Servicename");
        // Compared with the stored name and not with a literal, so the header is caught out if it
        // was filled before the controller replaced the name.
        EXPECT_EQ(home->_MyInfo->textName->text(), GameData::NickName()) << "the header follows";
    }
}

// The plain scene in between makes the controller outlive one home scene and meet a second, so
// both losing it and doubling it would show.
TEST(HomeStart, TheServicesControllerStartsOncePerRunAndSurvivesLaterHomeVisits) {
    engine::testing::Harness h(Options());
    GoHome(h);
    PlayManager::Instance()->LoadScene("test/home/Plain", false);
    ASSERT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == "test/home/Plain"; }, 3));
    ASSERT_NE(engine::Find<game::PlayGamesController>(), nullptr);
    GoHome(h);
    EXPECT_EQ(engine::FindAll<game::PlayGamesController>().size(), 1u);
}

TEST(HomeStart, APictureArrivingAfterThreeSecondsReplacesTheDefaultAvatarOnce) {
    engine::testing::Harness h(Options());
    FakeServices fake;
    UseServices use(&fake);
    CtrHome* home = GoHome(h);
    ASSERT_NE(home, nullptr);
    game::MyInfo* info = home->_MyInfo.Get();
    // The fake has no picture yet, so the small icon and the larger avatar both have to show the
    // default.
    EXPECT_EQ(info->imageIcon->sprite, home->defaultAvatar);
    EXPECT_EQ(info->imageAvatar->sprite, home->defaultAvatar);
    h.Seconds(2.5);  // three seconds into the home scene
    fake.picture = engine::ProceduralArt::Circle(64, {1, 0, 0, 1});
    // The picture is asked for about every 0.2 seconds, so half a second holds at least one
    // attempt after it became available.
    h.Seconds(0.5);
    ASSERT_NE(info->imageIcon->sprite, home->defaultAvatar);
    EXPECT_EQ(info->imageIcon->sprite, GameData::Avatar);
    EXPECT_EQ(info->imageAvatar->sprite, GameData::Avatar);
    // The avatar may be a sprite of its own, so only its texture has to be the one the service
    // gave; the centred pivot is checked separately.
    EXPECT_EQ(GameData::Avatar->texture(), fake.picture->texture());
    EXPECT_EQ(GameData::Avatar->pivot().x, 0.5f);
    // Taken after the picture was accepted. Two more seconds would add about ten attempts if the
    // routine were still running.
    const int asks = fake.pictureAsks;
    h.Seconds(2);
    EXPECT_EQ(fake.pictureAsks, asks) << "no attempts after the picture came";
}

// Eleven seconds outlast the ten that the routine keeps trying. One attempt every 0.2 seconds
// makes about 50, and the bounds of 48 and 51 leave room for frame timing at both ends.
TEST(HomeStart, WithoutAPictureTheDefaultStaysAndTheRoutineGivesUpAfterTenSeconds) {
    engine::testing::Harness h(Options());
    FakeServices fake;
    UseServices use(&fake);
    CtrHome* home = GoHome(h);
    h.Seconds(11);
    const int asks = fake.pictureAsks;
    EXPECT_GE(asks, 48);
    EXPECT_LE(asks, 51);
    // The further second tells a routine that has ended from one that is merely slow: about five
    // more attempts would show here.
    h.Seconds(1);
    EXPECT_EQ(fake.pictureAsks, asks);
    EXPECT_EQ(home->_MyInfo->imageIcon->sprite, home->defaultAvatar);
}

// The 0.4 seconds let the movement finish before the end values are read. Open means the home at
// 0.9 of its size, the bar at half opacity and the sheet at -180; closed means full size, full
// opacity and the sheet at -930.
TEST(HomeScreen, SettingsShrinkTheHomeAndDimTheBarAndCloseRestoresBoth) {
    engine::testing::Harness h(Options());
    CtrHome* home = GoHome(h);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(h.Click("ButtonSettings"));
    h.Seconds(0.4);
    EXPECT_TRUE(home->isOpenSetting);
    EXPECT_NEAR(Scale(home->canvasGroupHome.Get()), 0.9f, 1e-3);
    EXPECT_NEAR(Bar()->Get<engine::CanvasGroup>()->alpha, 0.5f, 1e-3);
    EXPECT_NEAR(home->panelSetting->anchoredPosition().y, -180, 1e-3);
    EXPECT_TRUE(home->lockScreen->activeSelf());
    EXPECT_TRUE(home->settingDim->gameObject()->activeSelf());
    EXPECT_FALSE(home->settingObjHaptic->activeSelf()) << "the haptic row stays off";
    // Nothing behind the sheet takes a tap: the play button is covered by the blocker.
    EXPECT_FALSE(h.Click("Home/ButtonPlay") && engine::Find<game::PanelStart>());
    // Each value that opening changed is read again after closing. A blocker left active would
    // keep the home from taking taps even though it looks restored.
    ASSERT_TRUE(h.Click("ButtonCloseSettings"));
    h.Seconds(0.4);
    EXPECT_FALSE(home->isOpenSetting);
    EXPECT_NEAR(Scale(home->canvasGroupHome.Get()), 1.f, 1e-3);
    EXPECT_NEAR(Bar()->Get<engine::CanvasGroup>()->alpha, 1.f, 1e-3);
    EXPECT_NEAR(home->panelSetting->anchoredPosition().y, -930, 1e-3);
    EXPECT_FALSE(home->lockScreen->activeSelf());
    EXPECT_FALSE(home->settingDim->gameObject()->activeSelf());
}

// The setting has to start as off, since both taps are judged by the value they flip to: on
// through the label, then off again through the pill.
TEST(HomeScreen, TheSpeedUpRowFlipsTheStoredSetting) {
    engine::testing::Harness h(Options());
    GoHome(h);
    ASSERT_FALSE(GameData::SpeedUpVolleys());
    ASSERT_TRUE(h.Click("ButtonSettings"));
    h.Seconds(0.4);
    // The whole row takes the tap: its label and its pill.
    ASSERT_TRUE(h.Click("SpeedUpVolleys/Label"));
    EXPECT_TRUE(GameData::SpeedUpVolleys());
    EXPECT_EQ(h.Find("SpeedUpVolleys/Toggle/State")->Get<engine::Text>()->text(), "ON");
    ASSERT_TRUE(h.Click("SpeedUpVolleys/Toggle"));
    EXPECT_FALSE(GameData::SpeedUpVolleys());
}

// Walks through three situations in one session, so each step also relies on the one before having
// put the home and the bar back. The waits of 0.6 seconds let a panel finish opening or closing
// before the next press.
TEST(HomeScreen, ThePanelFlowAndTheBackKey) {
    engine::testing::Harness h(Options());
    CtrHome* home = GoHome(h);
    ASSERT_NE(home, nullptr);
    // The ranking hides the bar; the back key closes the panel first and asks nothing.
    ASSERT_TRUE(h.Click("Home/HubButtons/ButtonRanking"));
    h.Seconds(0.6);
    // The ranking replaces the home completely: both the home group and the bar are inactive,
    // unlike the shop below, which leaves the bar on.
    EXPECT_FALSE(home->canvasGroupHome->gameObject()->activeSelf());
    EXPECT_FALSE(Bar()->gameObject()->activeSelf());
    EXPECT_TRUE(h.Find("PanelRanking"));
    h.Back();
    h.Seconds(0.6);
    // With a panel open the back key is used up by closing it, so no quit popup may exist yet.
    EXPECT_EQ(engine::Find<game::PopupExit>(), nullptr);
    EXPECT_FALSE(PlayManager::Instance()->panelBase);
    EXPECT_TRUE(home->canvasGroupHome->gameObject()->activeSelf());
    EXPECT_TRUE(Bar()->gameObject()->activeSelf()) << "closing a panel shows the bar again";
    // The shop keeps the bar; its close button goes home.
    ASSERT_TRUE(h.Click("Home/HubButtons/ButtonShop"));
    h.Seconds(0.6);
    EXPECT_TRUE(Bar()->gameObject()->activeSelf());
    ASSERT_TRUE(h.Click("PanelShop/ButtonClose"));
    h.Seconds(0.6);
    EXPECT_TRUE(home->canvasGroupHome->gameObject()->activeSelf());
    // Nothing open: the back key asks to quit, also with the settings sheet open.
    ASSERT_TRUE(h.Click("ButtonSettings"));
    h.Seconds(0.3);
    // The settings sheet does not count as an open panel here, so the key goes straight to the
    // quit question.
    h.Back();
    h.Frames(2);
    EXPECT_NE(engine::Find<game::PopupExit>(), nullptr);
    EXPECT_TRUE(PlayManager::Instance()->isPopupOn);
}

// The offer begins at 50 saved turns, so 49 starts a run at once. Halves are whole numbers rounded
// down: 50 turns with 1001 points are offered as 25 and 500, and 51 with 7 as 25 and 3.
TEST(StartPanel, ShortRunsStartAtOnceAndLongOnesAreOfferedAtHalf) {
    struct Case {
        int turn, score;
        bool offered;
        int offerTurn, offerScore;
    };
    for (const Case& c : {Case{49, 900, false, 0, 0}, Case{50, 1001, true, 25, 500}, Case{51, 7, true, 25, 3}}) {
        engine::testing::Harness h(Options());
        GameData::SetSave_Turn(c.turn);
        GameData::SetSave_Score(c.score);
        CtrHome* home = GoHome(h);
        ASSERT_NE(home, nullptr);
        // Kept as a Ref and tested before use, because in the case without an offer the press
        // already starts a switch away from the scene that owns the panel.
        engine::Ref<game::PanelStart> panel = home->panelStart.Get();
        ASSERT_TRUE(h.Click("Home/ButtonPlay"));
        if (!c.offered) {
            EXPECT_FALSE(panel && panel->gameObject()->activeSelf());
            EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
            // The sounds are checked right after the press. They belong to starting a run, so the
            // start sound must be missing at the end of an offered case, where the panel only
            // opened.
            EXPECT_EQ(Sounds(h, "sound_home_btn_start"), 1);
            EXPECT_EQ(Sounds(h, "sound_common_btn_in"), 1);
            EXPECT_EQ(Sounds(h, "sound_play_sfx_in"), 1);
            EXPECT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_play; }, 3));
            continue;
        }
        h.Seconds(0.3);
        EXPECT_TRUE(panel->gameObject()->activeSelf());
        // Showing the offer already stores the halved numbers, before any button of the panel is
        // pressed. That is why the saved values themselves are compared here.
        EXPECT_EQ(GameData::Save_Turn(), c.offerTurn);
        EXPECT_EQ(GameData::Save_Score(), c.offerScore);
        EXPECT_EQ(panel->textTurnScore->text(), "<size=18>TURN</size> " + std::to_string(c.offerTurn) +
                                                    " <size=18>SCORE</size> " + std::to_string(c.offerScore));
        EXPECT_NEAR(Scale(home->canvasGroupHome.Get()), 0.9f, 1e-3) << "the home shrinks behind the offer";
        // One single event has to carry both numbers. The default of -1 cannot match, since no
        // offered turn or score is negative.
        bool traced = false;
        for (const auto& e : h.TraceEvents())
            traced |= e.value("event", "") == "startoffer" && e.value("turn", -1) == c.offerTurn &&
                      e.value("score", -1) == c.offerScore;
        EXPECT_TRUE(traced);
        EXPECT_EQ(Sounds(h, "sound_home_btn_start"), 0);
    }
}

// The stored numbers go from 120 turns and 4000 points to 60 and 2000, then to 30 and 1000, one
// halving for each showing. With 30 left, below the 50 needed for an offer, the third press on
// Play starts a run directly.
TEST(StartPanel, EachShowingHalvesTheOfferUntilPlayStartsAFreshRun) {
    engine::testing::Harness h(Options());
    GameData::SetSave_Turn(120);
    GameData::SetSave_Score(4000);
    CtrHome* home = GoHome(h);
    game::PanelStart* panel = home->panelStart.Get();
    ASSERT_TRUE(h.Click("Home/ButtonPlay"));
    h.Seconds(0.3);
    EXPECT_EQ(GameData::Save_Turn(), 60);
    // Two quick closes: one sound, one fade.
    const int closes = Sounds(h, "sound_common_btn_close");
    // The second call comes while the first close is still fading and must do nothing, which the
    // single sound shows. The click flag has to be down again once the fade ends, or the next
    // showing would ignore its buttons.
    panel->Close();
    panel->Close();
    h.Seconds(0.4);
    EXPECT_EQ(Sounds(h, "sound_common_btn_close") - closes, 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->isClick);
    EXPECT_NEAR(Scale(home->canvasGroupHome.Get()), 1.f, 1e-3);
    ASSERT_TRUE(h.Click("Home/ButtonPlay"));
    h.Seconds(0.3);
    EXPECT_EQ(GameData::Save_Turn(), 30);
    EXPECT_EQ(GameData::Save_Score(), 1000);
    ASSERT_TRUE(h.Click("PanelStart/Card/ButtonClose"));
    h.Seconds(0.4);
    // No panel is expected this time, so the play scene is awaited straight after the press.
    ASSERT_TRUE(h.Click("Home/ButtonPlay"));
    ASSERT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_play; }, 3));
    EXPECT_EQ(GameData::Save_Turn(), 30) << "a fresh run leaves the stored offer alone";
    h.Frames(2);
    ASSERT_NE(game::CtrGame::instance(), nullptr);
    // The new run counts from turn 1, although 30 turns are still stored.
    EXPECT_EQ(game::CtrGame::instance()->turnCount, 1);
}

// The offer made from 90 turns and 5000 points is 45 and 2500, and the run has to begin with
// exactly these. The turn is read from the play scene, the score from the play manager, which
// outlives the switch.
TEST(StartPanel, AFinishedAdvertResumesAtTheOfferedTurnAndScore) {
    engine::testing::Harness h(Options("", "finish"));
    GameData::SetSave_Turn(90);
    GameData::SetSave_Score(5000);
    GoHome(h);
    h.Seconds(1.0);  // the advert stand-in becomes ready
    ASSERT_TRUE(h.Click("Home/ButtonPlay"));
    h.Seconds(0.3);
    ASSERT_TRUE(h.Click("PanelStart/Card/ButtonReplay"));
    // The five seconds cover the advert as well as the scene switch that follows it.
    ASSERT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_play; }, 5));
    h.Frames(2);
    game::CtrGame* g = game::CtrGame::instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->turnCount, 45);
    EXPECT_EQ(PlayManager::Instance()->score, 2500);
    EXPECT_FALSE(PlayManager::Instance()->isSaveGameStart) << "read and cleared by the play scene";
}

// The click flag goes up with the press and comes down when the advert ends without a reward;
// waiting for it is how the test notices the skip. The offer stays halved at 45: skipping does not
// give the 90 back.
TEST(StartPanel, ASkippedAdvertLeavesThePanelOpenWithBothButtonsWorking) {
    engine::testing::Harness h(Options("", "skip"));
    GameData::SetSave_Turn(90);
    CtrHome* home = GoHome(h);
    h.Seconds(1.0);
    ASSERT_TRUE(h.Click("Home/ButtonPlay"));
    h.Seconds(0.3);
    game::PanelStart* panel = home->panelStart.Get();
    ASSERT_TRUE(h.Click("PanelStart/Card/ButtonReplay"));
    EXPECT_TRUE(panel->isClick);
    ASSERT_TRUE(h.RunUntil([&] { return !panel->isClick; }, 4));
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(engine::Scenes::Active().name, game::Data::scene_home);
    EXPECT_EQ(GameData::Save_Turn(), 45);
}

TEST(StartPanel, WhenNoAdvertStartsThePressIsGivenUpAndBothButtonsWorkAgain) {
    engine::testing::Harness h(Options("", "never"));
    GameData::SetSave_Turn(90);
    CtrHome* home = GoHome(h);
    h.Seconds(1.0);
    ASSERT_TRUE(h.Click("Home/ButtonPlay"));
    h.Seconds(0.3);
    engine::Ref<game::PanelStart> panel = home->panelStart.Get();
    ASSERT_TRUE(h.Click("PanelStart/Card/ButtonReplay"));
    h.Seconds(1);
    EXPECT_TRUE(panel->isClick) << "waiting for the advert";
    // With the second already waited, this passes the limit by one second, so the flag is read
    // after the panel has given up.
    h.Seconds(game::PanelStart::kAdvertStartWait);
    EXPECT_FALSE(panel->isClick);
    EXPECT_EQ(PlayManager::Instance()->commonUI->textToast->text(), "No video available right now.");
    // Pressing the other button shows that the panel takes input again. The run begins at turn 1
    // and not at the 45 on offer, because no advert was finished.
    ASSERT_TRUE(h.Click("PanelStart/Card/ButtonNewGame"));
    ASSERT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_play; }, 3));
    h.Frames(2);
    EXPECT_EQ(game::CtrGame::instance()->turnCount, 1) << "a fresh run";
}

// The time scale and the touch input are first put to unusual values, 0 and off, so any part of a
// switch that began would show by resetting them. The target is an unregistered scene name, which
// CanLoadScene turns down beforehand.
TEST(SceneSwitch, ASwitchThatCannotHappenChangesNothing) {
    engine::testing::Harness h(Options());
    PlayManager* pm = PlayManager::Instance();
    engine::Time::SetScale(0);
    pm->SetIsTouch(false);
    EXPECT_FALSE(pm->CanLoadScene("test/home/NoSuchScene"));
    pm->LoadScene("test/home/NoSuchScene", false);
    h.Frames(3);
    EXPECT_EQ(engine::Time::scale(), 0.f) << "no time-scale reset";
    EXPECT_FALSE(engine::InputDispatcher::AnyActive()) << "no input toggle";
    EXPECT_FALSE(pm->isLoadScene);
    EXPECT_EQ(engine::Scenes::Active().name, "test/home/Plain");
    // Puts back what the test itself changed, the time scale and the touch input.
    engine::Time::SetScale(1);
    pm->SetIsTouch(true);
}

namespace {

// Waits for the result screen's show to end, as a player would before pressing on.
game::CtrResult* OpenResultAfterRun(engine::testing::Harness& h) {
    // Fills in the figures of a finished run directly, without playing one, and does so before the
    // switch so that they are there when the result scene starts.
    PlayManager* pm = PlayManager::Instance();
    pm->turn = 12;
    pm->score = 300;
    pm->countBreakeBrick = 5;
    pm->LoadScene(game::Data::scene_result, false);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void. Callers therefore check the returned pointer for null.
    EXPECT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_result; }, 3));
    game::CtrResult* r = nullptr;
    // The show is over once its buttons have grown in.
    EXPECT_TRUE(h.RunUntil(
        [&] {
            // Looked up anew on every poll, as the object is not there until the scene has set it
            // up. The show flag must be down and the home button at full size, so that a following
            // click meets a finished button.
            r = engine::Find<game::CtrResult>();
            return r && !r->isShow && r->buttonHome->transform()->localScale().x >= 1.f;
        },
        15));
    h.Seconds(1.2);  // an occasional interstitial ends
    return r;
}

}  // namespace

// Opens and clicks the popup through its methods and begins in the play scene itself. The lock has
// to be gone first, so that the popup is opened over a field in play.
TEST(WayHome, ThePausePopupsHomeKeepsTheFieldFrozenUntilHomeReplacesIt) {
    engine::testing::Harness h(Options(game::Data::scene_play));
    ASSERT_TRUE(h.RunUntil([] { return game::CtrGame::instance() && !game::CtrGame::instance()->IsLock(); }, 3));
    game::CtrUI* ui = game::CtrUI::instance();
    ASSERT_TRUE(ui && ui->_PopupPause);
    ui->_PopupPause->Open();
    h.Seconds(0.3);
    ASSERT_EQ(engine::Time::scale(), 0.f);
    // Counted after the popup has opened, so only sounds from the two clicks on Home enter the
    // difference.
    const int clicks = Sounds(h, "sound_common_btn_in");
    ui->_PopupPause->Click_Home();
    ui->_PopupPause->Click_Home();  // a second tap while the switch runs: nothing
    EXPECT_EQ(Sounds(h, "sound_common_btn_in") - clicks, 1);
    bool ranBehindThePopup = false;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            // The flag gathers over every poll while the play scene is still active, so even one
            // frame of running time is kept. A check made only after the switch would miss it, as
            // the time scale is meant to be back at 1 by then.
            if (engine::Scenes::Active().name == game::Data::scene_play) ranBehindThePopup |= engine::Time::scale() != 0;
            return engine::Scenes::Active().name == game::Data::scene_home;
        },
        3));
    EXPECT_FALSE(ranBehindThePopup);
    h.Frames(3);
    EXPECT_EQ(engine::Time::scale(), 1.f);
    EXPECT_NE(engine::Find<CtrHome>(), nullptr);
}

// The same result screen is left by its button and by the back key, each in a fresh harness. The
// sound is counted as a difference, since earlier steps may have played it too.
TEST(WayHome, TheResultScreensHomeButtonAndBackKeyLeadHomeOnce) {
    for (bool byKey : {false, true}) {
        engine::testing::Harness h(Options());
        ASSERT_NE(OpenResultAfterRun(h), nullptr);
        const int clicks = Sounds(h, "sound_common_btn_in");
        if (byKey) {
            // Held down over several frames: one switch, one sound.
            engine::Input::InjectKeyDown(engine::Key::Back);
            // The key stays down for five frames with no release in between, so a handler that
            // reacted to the held state on every frame would play the sound more than once.
            h.Frames(5);
            engine::Input::InjectKeyUp(engine::Key::Back);
            h.Frames(1);
        } else {
            ASSERT_TRUE(h.Click("ButtonHome"));
        }
        ASSERT_TRUE(h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_home; }, 3)) << byKey;
        EXPECT_EQ(Sounds(h, "sound_common_btn_in") - clicks, 1) << byKey;
        h.Seconds(0.5);
        EXPECT_NE(engine::Find<CtrHome>(), nullptr);
        EXPECT_TRUE(Bar()->gameObject()->activeSelf()) << "home brings the bar back";
    }
}

// Uses the local client and no fake, which makes this the whole path from sign-in to header.
// Without a connection the client has no picture, and the default avatar must stay.
TEST(HomeStart, TheLocalServicesPictureReachesTheHeaderAndOfflineKeepsTheDefault) {
    for (bool offline : {false, true}) {
        auto o = Options();
        if (offline) o.extra["offline"] = "";
        engine::testing::Harness h(o);
        CtrHome* home = GoHome(h);
        ASSERT_NE(home, nullptr);
        // Leaves time for the sign-in and for several of the repeated attempts to fetch the
        // picture.
        h.Seconds(3);
        engine::GameServices* gs = engine::GameServices::Instance();
        ASSERT_NE(gs, nullptr);
        if (offline) {
            EXPECT_EQ(gs->Picture(), nullptr);
            EXPECT_EQ(home->_MyInfo->imageIcon->sprite, home->defaultAvatar);
        } else {
            ASSERT_NE(gs->Picture(), nullptr);
            // Textures are compared because the header may hold a sprite of its own made from the
            // service's picture.
            EXPECT_EQ(home->_MyInfo->imageIcon->sprite->texture(), gs->Picture()->texture());
        }
    }
}

TEST(HomeScreen, AnEmptyLinkOpensNothingAndIsLoggedOnceAndOnlyWebLinksOpen) {
    engine::testing::Harness h(Options());
    // Counts the log lines that contain the fragment, over the whole run. An expected 1 therefore
    // means both that the line was written and that it was not repeated.
    auto count = [&](const std::string& fragment) {
        int n = 0;
        for (const auto& l : h.Log()) n += l.text.find(fragment) != std::string::npos;
        return n;
    };
    // Called twice on purpose: the second empty link must stay silent, so repeated taps on an
    // unset link do not fill the log.
    CtrHome::OpenLink("test_link", "");
    CtrHome::OpenLink("test_link", "");
    EXPECT_EQ(count("test_link link is not set"), 1);
    // A local file address is not a web link, so it has to be refused, with the refused address
    // named in the log.
    CtrHome::OpenLink("test_file", "file:///etc/passwd");
    EXPECT_EQ(count("refused to open 'file:///etc/passwd'"), 1);
    CtrHome::OpenLink("test_web", "https://volley.example/store");
    EXPECT_EQ(count("open link https://volley.example/store"), 1) << "headless: logged instead of opened";

    // The sheet's three buttons open the three link settings.
    GoHome(h);
    ASSERT_TRUE(h.Click("ButtonSettings"));
    h.Seconds(0.4);
    // Each button is paired with the setting it should open, so swapped buttons would fail. The
    // addresses come from the game's data and have to differ, as one that repeats an earlier one
    // would be counted twice.
    for (const auto& [button, url] : {std::pair{"ButtonReview", game::Data::url_app},
                                      std::pair{"ButtonOtherGames", game::Data::url_othergame},
                                      std::pair{"ButtonFacebook", game::Data::url_facebook}}) {
        ASSERT_TRUE(h.Click(button));
        EXPECT_EQ(count("open link " + url), 1) << button;
    }
}

// Runs the same presses signed in and offline. Signed in, the leaderboard comes up as a second
// layer over the ranking; offline, the layers must stay as they were.
TEST(HomeScreen, TheRankingPanelOpensTheLeaderboardAsALayerThatBackCloses) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "signed in");
        auto o = Options();
        if (offline) o.extra["offline"] = "";
        engine::testing::Harness h(o);
        ASSERT_NE(GoHome(h), nullptr);
        // A score the stand-in recorded at a game over: the leaderboard lists it.
        game::PlayGamesController::AddScoreToLeaderBoard(game::GPGIds::leaderboard_highscore, 4321);
        ASSERT_TRUE(h.Click("Home/HubButtons/ButtonRanking"));
        h.Seconds(0.6);
        engine::LayerStack& layers = engine::LayerStack::Instance();
        // The ranking's layer name is remembered and not written out, so the later checks ask only
        // whether the same layer is on top again.
        const std::string ranking = layers.TopName();
        ASSERT_FALSE(ranking.empty());
        ASSERT_TRUE(h.Click("PanelRanking/ButtonLeaderboard"));
        h.Seconds(0.5);  // an offline sign-in answers a frame later, and fails
        if (offline) {
            EXPECT_EQ(layers.TopName(), ranking) << "no leaderboard without a signed-in player";
            EXPECT_EQ(h.Find("LeaderboardOverlay"), nullptr);
            continue;
        }
        EXPECT_EQ(layers.TopName(), "Leaderboard");
        ASSERT_NE(h.Find("LeaderboardOverlay"), nullptr);
        EXPECT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/leaderboard-over-ranking.png"));
        // The first row joins the two sources: the name comes from the "player-name" option, the
        // score is the 4321 sent above, shown with a thousands separator.
        EXPECT_EQ(h.Find("LeaderboardOverlay/Panel/Row1/Name")->Get<engine::Text>()->text(), "Tester");
        EXPECT_EQ(h.Find("LeaderboardOverlay/Panel/Row1/Score")->Get<engine::Text>()->text(), "4,321");
        // Back closes the leaderboard only; the ranking panel is still there beneath it.
        h.Back();
        h.Frames(2);
        EXPECT_EQ(h.Find("LeaderboardOverlay"), nullptr);
        EXPECT_EQ(layers.TopName(), ranking);
        EXPECT_TRUE(PlayManager::Instance()->panelBase);
        // The second press closes the ranking itself. Both the play manager's panel and the layer
        // stack must be empty then, or a later press would be spent on a panel that is gone.
        h.Back();
        h.Seconds(0.6);
        EXPECT_FALSE(PlayManager::Instance()->panelBase);
        EXPECT_TRUE(layers.Empty());
    }
}

// The header and the ranking row are filled in different places, so both are checked against the
// same name.
TEST(HomeScreen, TheRankingRowShowsTheChosenNicknameElseTheServicesName) {
    struct Case {
        const char* chosen;  // "" : the player never chose one
        const char* shown;
    };
    for (const Case& c : {Case{"", "Tester"}, Case{"Mina", "Mina"}}) {
        SCOPED_TRACE(c.chosen);
        engine::testing::Harness h(Options());
        // True when the text is not empty. The name and its chosen flag are set together, because
        // a name without the flag would be replaced by the service's name.
        if (*c.chosen) {
            GameData::SetNickName(c.chosen);
            GameData::SetNickNameChosen(true);
        }
        CtrHome* home = GoHome(h);
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->_MyInfo->textName->text(), c.shown) << "the home header";
        ASSERT_TRUE(h.Click("Home/HubButtons/ButtonRanking"));
        // The row is looked up by path only after the panel has had a second to open and fill in.
        h.Seconds(1);
        engine::GameObject* name = h.Find("MyCard/MyRankingList/TextName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->Get<engine::Text>()->text(), c.shown) << "the player's ranking row";
    }
}
