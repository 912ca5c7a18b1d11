// The profile page: the statistics texts, info and change modes, the icon carousel
// (paging, its ends, leaving change mode), choosing and buying icons through the buy
// popup, and both nickname editors with their filter and length rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/ProfileIcons.h"
#include "game/data/GameData.h"
#include "game/data/PlayerStore.h"
#include "game/scenes/CoinGem.h"
#include "game/home/profile/NickNameRules.h"
#include "game/home/profile/PanelMyPage.h"
#include "game/home/profile/PanelMyPageScroll.h"
#include "game/home/profile/PanelMyPageScrollContent.h"
#include "game/home/profile/PanelNickName.h"
#include "game/home/shop/PopupBuy.h"
#include "game/home/profile/PopupInputName.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/ProfileTestKit.h"
#include "tests/game/SceneFlowTestKit.h"

using game::GameData;
using game::PanelMyPage;
using game::PanelMyPageScroll;

namespace {

// What the scene builder hands to the tests, since they don't build the page and the popup
// themselves.
struct Built {
    engine::Ref<PanelMyPage> page;
    engine::Ref<game::PopupBuy> popup;
};
// One static holder shared by the scene builder, which captures nothing, and the helpers below. It
// outlives any single harness, and building the scene again overwrites both references, so read
// them afresh after starting a new harness.
Built& Scene() {
    static Built b;
    return b;
}

// The scene is registered once per process, while the window size and data folder can differ per
// harness. Giving two harnesses the same folder lets the second read what the first saved.
engine::testing::HarnessOptions ProfileOptions(int w = 540, int h = 960, std::string dataDir = "") {
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPanelScene("test/profile", [](engine::UiRect* root) {
            Scene().page = game::BuildPanelMyPage(root);
            engine::Canvas* popups = game::UiKit::Canvas("Popups", game::UiKit::kOrderPopup);
            Scene().popup = game::BuildPopupBuy(popups->rootRect());
        });
        registered = true;
    }
    return game::testing::GameOptions({.scene = "test/profile", .dataDir = dataDir, .windowW = w, .windowH = h});
}

// The page as the home screen shows it: reset at home start, filled, then switched to.
PanelMyPage* ShownPage(engine::testing::Harness& h) {
    PanelMyPage* p = Scene().page.Get();
    p->gameObject()->SetActive(true);
    p->UIReset();
    // Clears any offer before the popup is handed to the carousel, which opens it when an icon is
    // bought.
    Scene().popup->UIReset();
    p->panelMyPageScroll->popupBuy = Scene().popup;
    p->SetMyPage();
    // The home screen hides the coin and gem bar before it opens the page.
    if (game::CoinGem* bar = game::PlayManager::Instance()->commonUI->_CoinGem.Get()) bar->Hide();
    // Sets the open state directly instead of playing the opening, so a test can click at full
    // size and full alpha straight away.
    p->isOpen = true;
    p->canvasGroup->alpha = 1;
    p->transform()->SetLocalScale(1.f);
    h.Frames(2);
    return p;
}

// Looked up on each call rather than kept, because each new harness builds another carousel.
PanelMyPageScroll* Carousel() { return Scene().page->panelMyPageScroll.Get(); }

engine::Vec2 CarouselCentre() { return engine::UiRect::Of(Carousel()->gameObject())->ScreenCenter(); }

// A press on the carousel, a drag to `dx` screen units sideways, and the release.
void Swipe(engine::testing::Harness& h, float dx) {
    // The drag goes in two steps, and a page needs more than 50 units. With dx = -51 the first
    // step is only -25.5 and the second pages; with -120 the first step of -60 already pages, and
    // the second falls within the running move, so the result is still one page.
    const engine::Vec2 c = CarouselCentre();
    h.Press(c);
    h.Drag({c.x + dx * 0.5f, c.y});
    h.Drag({c.x + dx, c.y});
    h.Release({c.x + dx, c.y});
    h.Seconds(0.3);  // the page move is over
}

// Checks the object's own switch only, not its parents, so a button can count as shown while its
// group is folded to scale 0.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

// Gives the toast's text, not whether it is still on screen, so a check is only telling when the
// expected text differs from the one before. Without a common UI the result is empty.
std::string Toast() {
    game::PlayManager* pm = game::PlayManager::Instance();
    return pm && pm->commonUI ? pm->commonUI->textToast->text() : "";
}

// Counts from the whole trace, so a test that may have heard the sound earlier takes a count first
// and compares the difference.
int Sounds(engine::testing::Harness& h, const std::string& name) {
    return game::testing::CountTrace(h, "sound", name);
}

}  // namespace

TEST(PanelMyPage, SetMyPageFormatsEveryText) {
    engine::testing::Harness h(ProfileOptions());
    // The values are set before ShownPage(), because its SetMyPage() call is what copies them into
    // the texts.
    GameData::SetNickName("Ace42");
    GameData::SetBestScore(1234567);
    GameData::SetBestTurn(87);
    GameData::SetCountPlay(12000);
    GameData::SetCountBreakBricks(3456);
    GameData::SetCountAllClear(7);
    GameData::SetCountLuckyBonus(1001);
    GameData::SetCountHighestCombo(42);
    GameData::SetPlayerLevel(3);
    PanelMyPage* p = ShownPage(h);
    EXPECT_EQ(p->textName->text(), "Ace42");
    EXPECT_EQ(p->textBestScore->text(), "1,234,567");
    EXPECT_EQ(p->textTurn->text(), "TURN 87");
    EXPECT_EQ(p->textCountPlay->text(), "12,000");
    EXPECT_EQ(p->textCountBreakBricks->text(), "3,456");
    EXPECT_EQ(p->textCountAllClear->text(), "7");
    EXPECT_EQ(p->textCountLuckyBonus->text(), "1,001");
    EXPECT_EQ(p->textCountHighestCombo->text(), "42");
    EXPECT_EQ(p->textLevel->text(), "3");
    // The bar shows experience as a share of PlayerMaxExp(), so a quarter of the maximum gives
    // 0.25. The second SetMyPage() makes the page take up the new value.
    GameData::SetPlayerExp(GameData::PlayerMaxExp() / 4);
    p->SetMyPage();
    EXPECT_NEAR(p->sliderExpBar->value(), 0.25f, 1e-4f);
}

TEST(PanelMyPage, FreshInstallOwnsAndShowsIconZeroAndPricesTheRest) {
    engine::testing::Harness h(ProfileOptions());
    PanelMyPage* p = ShownPage(h);
    PanelMyPageScroll* s = Carousel();
    EXPECT_TRUE(GameData::IconUnlock(0));
    EXPECT_EQ(GameData::Select_Icon(), 0);
    // Reads the stored key with a default of 0, so a 1 proves that owning the free icon was
    // written to the store and not just assumed by IconUnlock().
    EXPECT_EQ(game::PlayerStore().GetInt("Icon_Unlock0", 0), 1);
    EXPECT_EQ(s->contents.size(), static_cast<size_t>(game::ProfileIcons::Count()));
    EXPECT_GE(s->contents.size(), 12u);
    // Info mode: only the chosen icon is on show, the icon buttons are folded away.
    int visible = 0;
    // In info mode the other icons are switched off, while the icon buttons below are hidden by
    // scale and not by their active flag.
    for (auto& c : s->contents) visible += c->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(visible, 1);
    EXPECT_FLOAT_EQ(p->iconButtons->localScale().x, 0.f);

    p->Click_ChangeIcon();
    h.Seconds(0.3);
    EXPECT_TRUE(s->isOn);
    EXPECT_FLOAT_EQ(p->iconButtons->localScale().x, 1.f);
    EXPECT_LT(p->myInfoGroup->alpha, 0.01f);
    EXPECT_TRUE(Shown(s->btnSelected));
    EXPECT_FALSE(Shown(s->btnSelect));
    for (auto& c : s->contents) EXPECT_TRUE(c->gameObject()->activeSelf());
    // Each locked icon offers exactly its own price.
    const auto& icons = game::ProfileIcons::All();
    for (int i = 1; i < static_cast<int>(icons.size()); ++i) {
        // Setting the page number and refreshing the buttons by hand checks each price without
        // swiping through the strip. SetButtons() must therefore work from `selectNum` alone, not
        // from where the strip stands.
        s->selectNum = i;
        s->SetButtons();
        // An icon costs either coins or gems, so exactly one of the two buy buttons may show. Icon
        // 0 is left out of the loop because it is already owned.
        const bool coin = icons[static_cast<size_t>(i)].costType == game::CostType::Coin;
        EXPECT_EQ(Shown(s->btnBuyCoin), coin) << i;
        EXPECT_EQ(Shown(s->btnBuyGem), !coin) << i;
        EXPECT_FALSE(Shown(s->btnSelect) || Shown(s->btnSelected)) << i;
        const std::string price = coin ? s->textCostCoin->text() : s->textCostGem->text();
        // The price is compared as plain digits, without the thousands separators that the
        // statistics texts use.
        EXPECT_EQ(price, std::to_string(icons[static_cast<size_t>(i)].cost)) << i;
    }
}

TEST(PanelMyPageScroll, ADragOfMoreThanFiftyUnitsPagesWithTheSwipeSound) {
    struct Case {
        float dx;
        int page;
    };
    // The limit itself does not page: -50 stays and -51 moves on. Dragging right by 50 also stays,
    // as icon 0 has nothing before it.
    const Case cases[] = {{-50, 0}, {-51, 1}, {50, 0}, {-120, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // A new harness for each case puts the carousel back on icon 0, so `page` is both the
        // expected icon and the number of swipe sounds: one sound for a page, none for a refused
        // drag.
        engine::testing::Harness h(ProfileOptions());
        ShownPage(h)->Click_ChangeIcon();
        h.Seconds(0.3);
        const int before = Sounds(h, "sound_common_sfx_swipe");
        Swipe(h, c.dx);
        EXPECT_EQ(Carousel()->selectNum, c.page);
        // A drag that does not page must stay silent, so the expected difference is 0 for the
        // refused cases.
        EXPECT_EQ(Sounds(h, "sound_common_sfx_swipe") - before, c.page);
        // The strip stands at the page's place once the move is over.
        EXPECT_NEAR(Carousel()->contentTransform->anchoredPosition().x, -Carousel()->contentSizeWidth * c.page, 0.5f);
        EXPECT_FALSE(Carousel()->isDragging);
    }
}

TEST(PanelMyPageScroll, DragsOutsideChangeModeDoNothing) {
    engine::testing::Harness h(ProfileOptions());
    ShownPage(h);
    // 200 units is far beyond the 50 needed, so only the mode can be what stops this drag.
    Swipe(h, -200);
    EXPECT_EQ(Carousel()->selectNum, 0);
}

TEST(PanelMyPageScroll, PagingStopsAtTheFirstAndTheLastIcon) {
    engine::testing::Harness h(ProfileOptions());
    ShownPage(h)->Click_ChangeIcon();
    h.Seconds(0.3);
    PanelMyPageScroll* s = Carousel();
    Swipe(h, 120);
    EXPECT_EQ(s->selectNum, 0);
    const int last = static_cast<int>(s->contents.size()) - 1;
    // Three swipes more than it takes to reach the end, all of which must leave the carousel on
    // the last icon.
    for (int i = 0; i < last + 3; ++i) Swipe(h, -120);
    EXPECT_EQ(s->selectNum, last);
    EXPECT_NEAR(s->contentTransform->anchoredPosition().x, -s->contentSizeWidth * last, 0.5f);
    // A single swipe back lands on the icon before the last, which shows that the extra swipes
    // were not counted up behind the limit.
    Swipe(h, 120);
    EXPECT_EQ(s->selectNum, last - 1);
}

// A tap on a neighbouring icon pages to it (the centred one stays); without a mouse the
// carousel is a stop of the focus ring in change mode, and Left/Right page it.
TEST(PanelMyPageScroll, ATapOnANeighbourOrAnArrowKeyPagesToIt) {
    engine::testing::Harness h(ProfileOptions());
    PanelMyPage* page = ShownPage(h);
    auto& nav = engine::FocusNavigator::Instance();
    PanelMyPageScroll* s = Carousel();
    // Taken before change mode starts, to show that the carousel joins the focus ring only with
    // that mode.
    const std::vector<engine::GameObject*> before = nav.Controls();
    EXPECT_EQ(std::count(before.begin(), before.end(), s->gameObject()), 0) << "nothing to page outside change mode";
    page->Click_ChangeIcon();
    h.Seconds(0.3);

    const int swipes = Sounds(h, "sound_common_sfx_swipe");
    ASSERT_TRUE(h.Click("Icon1"));
    h.Seconds(0.3);
    EXPECT_EQ(s->selectNum, 1);
    EXPECT_NEAR(s->contentTransform->anchoredPosition().x, -s->contentSizeWidth, 0.5f);
    ASSERT_TRUE(h.Click("Icon1"));  // the centred one
    h.Seconds(0.3);
    EXPECT_EQ(s->selectNum, 1);
    ASSERT_TRUE(h.Click("Icon0"));
    h.Seconds(0.3);
    EXPECT_EQ(s->selectNum, 0);
    // Two sounds for three taps: 0 to 1 and 1 to 0 page, while the tap on the centred icon does
    // nothing.
    EXPECT_EQ(Sounds(h, "sound_common_sfx_swipe"), swipes + 2);

    // The limit of 20 makes the test fail at the assertion below, instead of looping for ever, if
    // Tab never reaches the carousel.
    for (int i = 0; i < 20 && nav.focused() != s->gameObject(); ++i) {
        engine::Input::InjectKey(engine::Key::Tab);
        h.Frames(1);
    }
    ASSERT_EQ(nav.focused(), s->gameObject()) << "Tab reaches the carousel";
    // From icon 0 the keys lead to 1, 2 and back to 1. The wait after each one lets the page move
    // end before the next key comes.
    for (engine::Key k : {engine::Key::Right, engine::Key::Right, engine::Key::Left}) {
        engine::Input::InjectKey(k);
        h.Seconds(0.3);
    }
    EXPECT_EQ(s->selectNum, 1);
    EXPECT_EQ(nav.focused(), s->gameObject());
    EXPECT_NEAR(s->contentTransform->anchoredPosition().x, -s->contentSizeWidth, 0.5f);
    engine::Input::InjectKey(engine::Key::Left);
    h.Seconds(0.3);
    engine::Input::InjectKey(engine::Key::Left);  // at the first icon the focus moves on
    h.Frames(1);
    EXPECT_EQ(s->selectNum, 0);
}

TEST(PanelMyPageScroll, AHeldFingerPagesAgainOnceTheMoveIsOver) {
    engine::testing::Harness h(ProfileOptions());
    ShownPage(h)->Click_ChangeIcon();
    h.Seconds(0.3);
    const engine::Vec2 c = CarouselCentre();
    h.Press(c);
    // 80 units are past the limit, so this step pages to icon 1 and starts the move during which
    // the next step is ignored.
    h.Drag({c.x - 80, c.y});
    h.Drag({c.x - 81, c.y});  // still moving: no second page yet
    EXPECT_EQ(Carousel()->selectNum, 1);
    h.Seconds(0.3);
    // Only 2 units beyond the step that paged before, yet it pages again: the distance counts from
    // the press, which is now 82 units away, not from the last page.
    h.Drag({c.x - 82, c.y});
    EXPECT_EQ(Carousel()->selectNum, 2);
    h.Release({c.x - 82, c.y});
}

TEST(PanelMyPage, LeavingChangeModeOnALockedIconReturnsToTheChosenOne) {
    engine::testing::Harness h(ProfileOptions());
    PanelMyPage* p = ShownPage(h);
    p->Click_ChangeIcon();
    h.Seconds(0.3);
    Swipe(h, -120);
    Swipe(h, -120);
    PanelMyPageScroll* s = Carousel();
    // Both preconditions matter: the carousel must stand away from the chosen icon, and on one
    // that isn't owned, or the return to icon 0 would prove nothing.
    ASSERT_EQ(s->selectNum, 2);
    ASSERT_FALSE(GameData::IconUnlock(2));
    p->Close();  // the close button in change mode only leaves it
    h.Seconds(0.4);
    EXPECT_TRUE(p->isOpen);
    EXPECT_FALSE(s->isOn);
    EXPECT_EQ(s->selectNum, 0);
    EXPECT_NEAR(s->contentTransform->anchoredPosition().x, 0.f, 0.01f);
    EXPECT_GT(p->myInfoGroup->alpha, 0.99f);
    EXPECT_FLOAT_EQ(p->iconButtons->localScale().x, 0.f);
    // Info mode draws the centre at 0.85 of its size, so leaving change mode has to restore this
    // scale as well as the strip's position.
    EXPECT_FLOAT_EQ(s->centerTransform->localScale().x, 0.85f);
    int visible = 0;
    for (auto& c : s->contents) visible += c->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(visible, 1);
    EXPECT_TRUE(s->contents[0]->gameObject()->activeSelf());
    // A second close closes the page.
    p->Close();
    // Checked without waiting: the flag drops as soon as Close() is called, before any closing
    // animation has had time to run.
    EXPECT_FALSE(p->isOpen);
}

TEST(PanelMyPage, BuyingThroughThePopupThenChoosing) {
    engine::testing::Harness h(ProfileOptions());
    // 60 coins pay for icon 1 at 50 and leave 10, which is too little for icon 2 at 80, so one
    // balance serves both halves of the test.
    GameData::SetCoin(60);
    PanelMyPage* p = ShownPage(h);
    p->Click_ChangeIcon();
    h.Seconds(0.3);
    Swipe(h, -120);  // icon 1: 50 coins
    PanelMyPageScroll* s = Carousel();
    game::PopupBuy* popup = Scene().popup.Get();
    ASSERT_TRUE(Shown(s->btnBuyCoin));
    ASSERT_TRUE(game::testing::Tap(h, "ButtonBuyCoin"));
    h.Seconds(0.3);
    ASSERT_TRUE(popup->IsShown());
    // Raises the OK event directly, which runs the popup's own reset and then the purchase that
    // the carousel added.
    popup->buttonOK->onClick.Invoke();
    h.Frames(2);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(GameData::Coin(), 10);
    EXPECT_TRUE(GameData::IconUnlock(1));
    EXPECT_EQ(GameData::Select_Icon(), 0);  // owned, not chosen
    EXPECT_TRUE(Shown(s->btnSelect));
    EXPECT_FALSE(Shown(s->btnBuyCoin) || Shown(s->btnBuyGem) || Shown(s->btnBuyAds));

    ASSERT_TRUE(game::testing::Tap(h, "ButtonSelect"));
    EXPECT_EQ(GameData::Select_Icon(), 1);
    EXPECT_TRUE(Shown(s->btnSelected));
    EXPECT_EQ(Sounds(h, "sound_skin_btn_equip"), 1);
    ASSERT_TRUE(engine::Trace::Last("icon"));
    EXPECT_EQ((*engine::Trace::Last("icon"))["id"], 1);
    // The choice is what the page shows after change mode, and after a fresh set-up.
    p->Close();
    h.Seconds(0.4);
    EXPECT_EQ(s->selectNum, 1);
    // Sets the page up again, so the icon now has to come from the stored choice and not from
    // where the carousel was left.
    p->UIReset();
    EXPECT_EQ(s->selectNum, 1);

    // Too few coins for the next: the toast and the error sound, no popup.
    p->Click_ChangeIcon();
    h.Seconds(0.3);
    Swipe(h, -120);  // icon 2: 80 coins
    // Counted just before the refused purchase, so that earlier error sounds don't matter.
    const int errors = Sounds(h, "sound_common_sfx_error");
    s->Click_Buy();
    h.Frames(2);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(Toast(), "Not enough coin.");
    EXPECT_EQ(Sounds(h, "sound_common_sfx_error") - errors, 1);
    EXPECT_EQ(GameData::Coin(), 10);
    EXPECT_FALSE(GameData::IconUnlock(2));
}

TEST(PanelMyPage, GemIconsAndCancellingAPurchase) {
    engine::testing::Harness h(ProfileOptions());
    PanelMyPage* p = ShownPage(h);
    PanelMyPageScroll* s = Carousel();
    // The first gem icon is searched for, so the test holds when the icon list is reordered. If
    // there is none, the -1 fails the assertion below, which also rules out the free icon 0.
    int gemIcon = -1;
    const auto& icons = game::ProfileIcons::All();
    for (int i = 0; i < static_cast<int>(icons.size()) && gemIcon < 0; ++i)
        if (icons[static_cast<size_t>(i)].costType == game::CostType::Gem) gemIcon = i;
    ASSERT_GT(gemIcon, 0);
    const int price = icons[static_cast<size_t>(gemIcon)].cost;
    p->Click_ChangeIcon();
    // Click_Buy() acts on `selectNum`, so setting it is enough to offer this icon without paging
    // to it.
    s->selectNum = gemIcon;
    // One gem short is the closest balance that must be refused; exactly the price, further down,
    // must be accepted and leaves 0.
    GameData::SetGem(price - 1);
    s->Click_Buy();
    EXPECT_EQ(Toast(), "Not enough gem.");
    EXPECT_FALSE(Scene().popup->IsShown());

    GameData::SetGem(price);
    s->Click_Buy();
    ASSERT_TRUE(Scene().popup->IsShown());
    Scene().popup->Click_Cancel();  // drops the pending purchase
    EXPECT_EQ(GameData::Gem(), price);
    EXPECT_FALSE(GameData::IconUnlock(gemIcon));
    // The same offer again after the cancel. The balance and the lock were untouched, so it can
    // still be bought.
    s->Click_Buy();
    Scene().popup->buttonOK->onClick.Invoke();
    EXPECT_EQ(GameData::Gem(), 0);
    EXPECT_TRUE(GameData::IconUnlock(gemIcon));
}

TEST(PanelMyPage, StoredChoicesThatNameNoOwnedIconFallBackToTheFreeOne) {
    // One number below the list, one in it but not owned, and one past its end. Each must show
    // icon 0 and also leave 0 as the stored choice, so the bad number does not come back.
    for (int stored : {-3, 5, 999}) {
        SCOPED_TRACE(stored);
        engine::testing::Harness h(ProfileOptions());
        GameData::SetSelect_Icon(stored);  // 5 is a real icon, but not owned
        ShownPage(h);
        EXPECT_EQ(Carousel()->selectNum, 0);
        EXPECT_EQ(GameData::Select_Icon(), 0);
    }
}

TEST(NickNameRules, TheFilterKeepsOnlyLettersAndDigitsInOrder) {
    struct Case {
        std::string in, out;
    };
    // The filter works on bytes: "ë" takes two bytes in UTF-8 and both go, leaving "Zo". Markup
    // loses its signs but keeps its letters, so "<color=#fff>x</color>" turns into color, fff, x
    // and color in a row.
    const Case cases[] = {
        {"Ab_c 12", "Abc12"},
        {"hello world", "helloworld"},
        {"__--  ", ""},
        {"Zoë", "Zo"},            // letters outside ASCII go, byte by byte
        {"名前abc", "abc"},
        {"a\tb\nc", "abc"},
        {"OK123", "OK123"},
        {"<color=#fff>x</color>", "colorfffxcolor"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::NickNameRules::Filter(c.in), c.out) << c.in;
}

TEST(PopupInputName, TwoLettersAreRefusedThreeAreStored) {
    engine::testing::Harness h(ProfileOptions());
    GameData::SetNickName("OldName");
    PanelMyPage* page = ShownPage(h);
    game::PopupInputName* popup = game::PopupInputName::Create();
    ASSERT_TRUE(popup);
    h.Seconds(0.3);
    EXPECT_TRUE(game::PlayManager::Instance()->isPopupOn);
    EXPECT_EQ(popup->textNickInput->text(), "OldName");  // starts from the name in use
    // Three characters go in but two remain, so this shows that the length rule counts what the
    // filter leaves.
    popup->textNickInput->SetText("a_b");  // filters to two letters
    EXPECT_EQ(popup->textNickInput->text(), "ab");
    // A refused name changes nothing: the stored name stays, and the popup remains open for
    // another try.
    popup->ClickOK();
    h.Frames(1);
    EXPECT_EQ(Toast(), game::NickNameRules::kTooShort);
    EXPECT_EQ(GameData::NickName(), "OldName");
    EXPECT_TRUE(popup->gameObject()->activeSelf());

    // Three characters is the shortest name accepted. Success also has to clear `isPopupOn` and
    // remove the popup from the world.
    popup->textNickInput->SetText("abc");
    popup->ClickOK();
    h.Frames(2);
    EXPECT_EQ(Toast(), "Success!!");
    EXPECT_EQ(GameData::NickName(), "abc");
    EXPECT_FALSE(game::PlayManager::Instance()->isPopupOn);
    EXPECT_EQ(engine::World::Instance().FindObject("Popup_InputName"), nullptr);
    (void)page;
}

TEST(PopupInputName, TheFieldTakesTwelveTypedCharactersOfLettersAndDigits) {
    engine::testing::Harness h(ProfileOptions());
    ShownPage(h);
    game::PopupInputName* popup = game::PopupInputName::Create();
    h.Seconds(0.3);
    // The field opens with the name in use, which would take up part of the twelve characters.
    popup->textNickInput->SetText("");
    ASSERT_TRUE(h.Click("InputNickName"));
    EXPECT_TRUE(popup->textNickInput->isFocused());
    h.Type("ab cd_ef");
    EXPECT_EQ(popup->textNickInput->text(), "abcdef");
    // Six letters are already in, so of these fifteen only g to l fit and the rest are dropped.
    h.Type("ghijklmnopqrstu");
    EXPECT_EQ(popup->textNickInput->text(), "abcdefghijkl");
    h.Type("\n");  // Return confirms, as OK does
    h.Frames(1);
    EXPECT_EQ(GameData::NickName(), "abcdefghijkl");
    EXPECT_EQ(engine::World::Instance().FindObject("Popup_InputName"), nullptr);
}

TEST(PanelNickName, OkStoresTheNameAndCloseStoresNothing) {
    engine::testing::Harness h(ProfileOptions());
    GameData::SetNickName("Guest");
    PanelMyPage* page = ShownPage(h);
    {
        game::PanelNickName* sheet = game::PanelNickName::Create();
        ASSERT_TRUE(sheet);
        h.Frames(1);
        // "Zed" is long enough to be stored, so if the name stays "Guest" it is because of closing
        // and not because of the length rule.
        sheet->textNickInput->SetText("Zed");
        sheet->ClosePanel();
        h.Frames(2);
        EXPECT_EQ(GameData::NickName(), "Guest");
        EXPECT_EQ(engine::World::Instance().FindObject("Panel_NickName"), nullptr);
    }
    game::PanelNickName* sheet = game::PanelNickName::Create();
    h.Frames(1);
    sheet->textNickInput->SetText("Zo");
    sheet->ClickOK();
    EXPECT_EQ(Toast(), game::NickNameRules::kTooShort);
    EXPECT_EQ(GameData::NickName(), "Guest");
    // The space is filtered out, so the stored name is "Zed99".
    sheet->textNickInput->SetText("Zed 99");
    sheet->ClickOK();
    h.Frames(2);
    EXPECT_EQ(GameData::NickName(), "Zed99");
    EXPECT_EQ(Toast(), "Success!!");
    EXPECT_EQ(engine::World::Instance().FindObject("Panel_NickName"), nullptr);
    // Opened on its own, the sheet leaves the page's text for the next SetMyPage().
    EXPECT_EQ(page->textName->text(), "Guest");
    page->SetMyPage();
    EXPECT_EQ(page->textName->text(), "Zed99");
}

// Focusing the field moves nothing on a desktop: OK stays under the pointer that
// pressed the field (the body used to rise 150 units, as if for a phone's keyboard).
TEST(NickNameEditors, FocusingTheFieldLeavesOkWhereItIs) {
    engine::testing::Harness h(ProfileOptions());
    ShownPage(h);
    // The two editors are different types, so each case carries its root name for lookups and a
    // function that opens it and returns its field.
    struct Editor {
        std::string root;
        std::function<engine::InputField*()> open;
    };
    const Editor editors[] = {
        {"Popup_InputName", [] { return game::PopupInputName::Create()->textNickInput.Get(); }},
        {"Panel_NickName", [] { return game::PanelNickName::Create()->textNickInput.Get(); }},
    };
    for (const Editor& e : editors) {
        engine::InputField* field = e.open();
        ASSERT_TRUE(field) << e.root;
        h.Seconds(0.5);
        // Drops any focus the editor opened with. Otherwise the position taken below could already
        // be the focused one, and a shift would go unseen.
        field->DeactivateInputField();
        h.Seconds(0.5);
        engine::GameObject* ok = h.Find(e.root + "/Panel/ButtonOk");
        ASSERT_TRUE(ok) << e.root;
        const engine::UiBounds before = ok->Get<engine::UiRect>()->ScreenBounds();
        ASSERT_TRUE(h.Click(e.root + "/Panel/InputNickName"));
        EXPECT_TRUE(field->isFocused()) << e.root;
        // Checked on each of 30 frames rather than once at the end, so a slow slide or a jump that
        // returns is caught too.
        for (int i = 0; i < 30; ++i) {
            h.Frames(1);
            const engine::UiBounds now = ok->Get<engine::UiRect>()->ScreenBounds();
            ASSERT_NEAR(now.y, before.y, 0.5f) << e.root << " after " << i << " frames";
            ASSERT_NEAR(now.x, before.x, 0.5f) << e.root;
        }
        // Removed by root name, since the loop only holds the field. The frames after it let the
        // removal finish before the next editor opens.
        engine::Destroy(engine::World::Instance().FindObject(e.root));
        h.Frames(2);
    }
}

TEST(PanelNickName, AChosenNameSurvivesARestart) {
    // Declared first so that the folder outlives both harnesses. The inner block ends the first
    // harness before the second opens the same folder, which is what makes this a restart.
    game::testing::ScratchDir dir("profile-restart");
    {
        engine::testing::Harness h(ProfileOptions(540, 960, dir.str()));
        ShownPage(h);
        game::PopupInputName* popup = game::PopupInputName::Create();
        h.Frames(1);
        popup->textNickInput->SetText("Keeper");
        popup->ClickOK();
        h.Frames(1);
    }
    engine::testing::Harness h(ProfileOptions(540, 960, dir.str()));
    // Read before the page is set up, so the name must come from the saved data.
    EXPECT_EQ(GameData::NickName(), "Keeper");
    EXPECT_EQ(ShownPage(h)->textName->text(), "Keeper");
}

// What a player sees: the page in info mode and in change mode (on a locked icon), and
// both nickname editors, at both window sizes. Saved to $VOLLEY_SHOT_DIR (else a
// temporary folder).
TEST(ProfileLook, BothModesAndBothEditors) {
    const int sizes[][2] = {{540, 960}, {1080, 1920}, {1080, 2340}, {400, 1000}};
    for (const auto& sz : sizes) {
        // Goes into each file name, for example "540x960", so the pictures of one size don't
        // overwrite those of another.
        const std::string tag = std::to_string(sz[0]) + "x" + std::to_string(sz[1]);
        const std::string dir = game::testing::ShotDir() + "/";
        engine::testing::Harness h(ProfileOptions(sz[0], sz[1]));
        GameData::SetNickName("Ace42");
        GameData::SetBestScore(48210);
        GameData::SetBestTurn(133);
        GameData::SetCountPlay(57);
        GameData::SetCountBreakBricks(12873);
        GameData::SetCountAllClear(9);
        GameData::SetCountLuckyBonus(31);
        GameData::SetCountHighestCombo(24);
        GameData::SetPlayerLevel(6);
        GameData::SetPlayerExp(GameData::PlayerMaxExp() * 0.6f);
        GameData::SetCoin(1250);
        GameData::SetGem(35);
        PanelMyPage* p = ShownPage(h);
        h.Seconds(0.5);
        // The test only checks that the picture could be saved; it compares it with nothing, so
        // how the page looks has to be judged by eye.
        ASSERT_TRUE(h.app().Screenshot(dir + "profile-info-" + tag + ".png"));
        p->Click_ChangeIcon();
        h.Seconds(0.4);
        Swipe(h, -120);
        Swipe(h, -120);
        h.Seconds(0.3);
        ASSERT_TRUE(h.app().Screenshot(dir + "profile-change-" + tag + ".png"));
        // In change mode this only returns to info mode, so the page stays open behind the
        // editors.
        p->Close();
        h.Seconds(0.4);

        game::PopupInputName* popup = game::PopupInputName::Create();
        h.Seconds(0.4);
        ASSERT_TRUE(h.app().Screenshot(dir + "nickname-popup-" + tag + ".png"));
        // Closed before the sheet opens, because both editors have a field called InputNickName
        // and the click below looks it up by that name alone.
        popup->Close();
        h.Frames(2);
        game::PanelNickName* sheet = game::PanelNickName::Create();
        h.Seconds(0.4);
        ASSERT_TRUE(h.Click("InputNickName"));
        h.Type("Zed99");
        h.Seconds(0.4);
        ASSERT_TRUE(h.app().Screenshot(dir + "nickname-sheet-" + tag + ".png"));
        sheet->ClosePanel();
        h.Frames(2);
    }
}
