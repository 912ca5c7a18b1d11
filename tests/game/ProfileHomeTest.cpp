// The profile page and the ranking inside the real home scene: opened from the hub
// buttons, the nickname chosen on the page outlives the game-services name at the next
// home start, and the ranking fills from the shipped list.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/platform/GameServices.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/ProfileIcons.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/scenes/CoinGem.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/hub/MyInfo.h"
#include "game/home/profile/PanelMyPage.h"
#include "game/home/profile/PanelMyPageScroll.h"
#include "game/home/profile/PanelNickName.h"
#include "game/home/ranking/PanelRanking.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/KeyedSessionKit.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::CtrHome;
using game::GameData;
using game::PlayManager;
using SpritePtr = std::shared_ptr<engine::Sprite>;

namespace {

engine::testing::HarnessOptions HomeOptions() {
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPlainScene("test/profile/Plain");
        registered = true;
    }
    return game::testing::GameOptions(
        {.scene = "test/profile/Plain", .extra = {{"ads", "finish"}, {"player-name", "Servicename"}}});
}

using game::testing::GoHome;

bool BarShown() {
    game::CoinGem* bar = PlayManager::Instance()->commonUI->_CoinGem.Get();
    return bar && bar->gameObject()->activeSelf();
}

}  // namespace

TEST(ProfileAtHome, ANicknameChosenOnThePageOutlivesTheServicesName) {
    engine::testing::Harness h(HomeOptions());
    CtrHome* home = GoHome(h);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(GameData::NickName(), "Servicename");
    EXPECT_FALSE(GameData::NickNameChosen());

    ASSERT_TRUE(game::testing::Tap(h, "ButtonMyPage"));
    h.Seconds(0.6);
    game::PanelMyPage* page = home->panelMyPage.Get();
    ASSERT_TRUE(page->isOpen);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(page->textName->text(), "Servicename");

    // Never chosen: the tap offers the first-choice sheet.
    ASSERT_TRUE(game::testing::Tap(h, "ButtonName"));
    h.Seconds(0.3);
    game::PanelNickName* sheet = engine::Find<game::PanelNickName>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(h.Click("InputNickName"));
    h.Type("Mina 7");
    h.Type("\n");  // Return confirms, as OK does
    h.Seconds(0.3);
    EXPECT_EQ(GameData::NickName(), "Mina7");
    EXPECT_TRUE(GameData::NickNameChosen());
    EXPECT_EQ(engine::Find<game::PanelNickName>(), nullptr);
    EXPECT_EQ(home->_MyInfo->textName->text(), "Mina7");
    EXPECT_EQ(page->textName->text(), "Mina7");

    // Chosen: the next tap opens the popup that changes it.
    ASSERT_TRUE(game::testing::Tap(h, "ButtonName"));
    h.Seconds(0.3);
    EXPECT_NE(engine::World::Instance().FindObject("Popup_InputName"), nullptr);
    game::testing::PressBack(h);  // closes the popup, not the page
    h.Frames(2);
    EXPECT_EQ(engine::World::Instance().FindObject("Popup_InputName"), nullptr);
    EXPECT_TRUE(page->isOpen);

    ASSERT_TRUE(game::testing::Tap(h, "PanelMyPage/ButtonClose"));
    h.Seconds(0.6);
    EXPECT_FALSE(page->isOpen);
    EXPECT_TRUE(BarShown());

    // The next home start keeps the chosen name.
    home = GoHome(h);
    h.Frames(2);
    EXPECT_EQ(GameData::NickName(), "Mina7");
    EXPECT_EQ(home->_MyInfo->textName->text(), "Mina7");
}

// The header and the settings sheet show the game-services picture until the player chooses
// a bought icon on the profile page, then that icon, also at the next home start.
TEST(ProfileAtHome, TheChosenIconIsTheHeaderAndSettingsPicture) {
    engine::testing::Harness h(HomeOptions());
    GameData::SetIconUnlock(3);
    CtrHome* home = GoHome(h);
    ASSERT_NE(home, nullptr);
    auto drawn = [&home] {
        game::MyInfo* info = home->_MyInfo.Get();
        EXPECT_TRUE(info && info->imageIcon && info->imageAvatar);
        if (!info || !info->imageIcon || !info->imageAvatar) return std::pair<SpritePtr, SpritePtr>{};
        return std::pair{info->imageIcon->sprite, info->imageAvatar->sprite};
    };
    const auto services = engine::GameServices::Instance();
    ASSERT_TRUE(h.RunUntil([&] { return services && services->Picture() && GameData::Avatar != home->defaultAvatar; }, 5));
    h.Frames(2);
    EXPECT_EQ(drawn().first, GameData::Avatar);
    EXPECT_EQ(drawn().second, GameData::Avatar);

    ASSERT_TRUE(game::testing::Tap(h, "ButtonMyPage"));
    h.Seconds(0.6);
    game::PanelMyPage* page = home->panelMyPage.Get();
    page->Click_ChangeIcon();
    h.Seconds(0.3);
    game::PanelMyPageScroll* carousel = page->panelMyPageScroll.Get();
    const engine::Vec2 c = engine::UiRect::Of(carousel->gameObject())->ScreenCenter();
    for (int i = 0; i < 3; ++i) {  // a swipe to the left pages to the next icon
        h.Press(c);
        h.Drag({c.x - 60, c.y});
        h.Drag({c.x - 120, c.y});
        h.Release({c.x - 120, c.y});
        h.Seconds(0.4);
    }
    ASSERT_EQ(carousel->selectNum, 3);
    ASSERT_TRUE(game::testing::Tap(h, "ButtonSelect"));
    h.Frames(2);
    ASSERT_EQ(GameData::Select_Icon(), 3);
    const auto icon = engine::Assets::Sprite(game::ProfileIcons::SpriteName(3));
    EXPECT_EQ(drawn().first, icon);
    EXPECT_EQ(drawn().second, icon);

    page->Click_ChangeIcon();  // out of change mode
    h.Seconds(0.3);
    ASSERT_TRUE(game::testing::Tap(h, "PanelMyPage/ButtonClose"));
    h.Seconds(0.6);
    home = GoHome(h);
    h.Frames(2);
    EXPECT_TRUE(home->_MyInfo->gameObject()->activeInHierarchy());
    EXPECT_EQ(drawn().first, icon);
    EXPECT_EQ(drawn().second, icon);
}

TEST(ProfileAtHome, TheRankingOpensFromTheHubAndFillsFromTheShippedList) {
    engine::testing::Harness h(HomeOptions());
    CtrHome* home = GoHome(h);
    ASSERT_NE(home, nullptr);
    game::PanelRanking* ranking = home->panelRanking.Get();
    EXPECT_EQ(ranking->rankingLists.size(), 100u);  // made at home start
    ASSERT_TRUE(game::testing::Tap(h, "ButtonRanking"));
    ASSERT_TRUE(h.RunUntil([&] { return engine::Trace::Last("ranking") != nullptr; }, 5));
    EXPECT_EQ((*engine::Trace::Last("ranking"))["rows"], 100);
    EXPECT_FALSE(BarShown());
    h.Seconds(0.5);
    EXPECT_TRUE(ranking->content->gameObject()->activeSelf());
    EXPECT_FALSE(ranking->canvasGroupLoading->gameObject()->activeSelf());
    game::testing::PressBack(h);
    h.Seconds(0.6);
    EXPECT_FALSE(ranking->isOpen);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(engine::World::Instance().FindObject("Popup_Exit"), nullptr);  // the back key only closed the panel
}
