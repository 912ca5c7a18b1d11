// Whole sessions without a mouse, through real SDL events: from the home screen to a run,
// its end, the result screen and home again, once with the keyboard only and once with a
// virtual gamepad attached (hot-plugged) as a game controller. Every press goes through
// the focus ring or the play keys, so it reaches the same handlers a tap would.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Scenes.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/LayerStack.h"
#include "game/data/Data.h"
#include "game/play/CtrGame.h"
#include "game/play/Player.h"
#include "game/play/ui/GuideLine.h"
#include "game/play/ui/CtrUI.h"
#include "game/scenes/PlayManager.h"
#include "game/home/hub/ControlsList.h"
#include "tests/game/GameHarness.h"
#include "tests/game/LookTestKit.h"
#include "tests/game/KeyedSessionKit.h"
#include "tests/game/SceneFlowTestKit.h"
#include "tests/game/SdlEventsKit.h"

using game::testing::CentreOf;
using game::testing::Focused;
using game::testing::InScene;

namespace {

engine::testing::HarnessOptions Options() { return game::testing::KeyedSessionOptions("finish"); }

// The player's two hands: how a session moves the ring one step (towards a control it
// sees, dx/dy in window pixels), presses, aims and fires.
struct Hands {
    std::function<void(engine::Vec2 towards)> step;
    std::function<void()> press, fire, callBack;
    std::function<void(bool on)> holdLeft;
};

// Moves the ring step by step until it rests on `name`; false if it never gets there.
bool FocusOn(engine::testing::Harness& h, const Hands& hands, const std::string& name) {
    for (int i = 0; i < 40 && Focused() != name; ++i) {
        engine::GameObject* at = engine::FocusNavigator::Instance().focused();
        const engine::Vec2 from = at ? at->Get<engine::UiRect>()->ScreenCenter() : engine::Vec2{};
        hands.step(CentreOf(name) - from);
        h.Frames(1);
    }
    return Focused() == name;
}

void PlaySession(engine::testing::Harness& h, const Hands& hands) {
    ASSERT_NE(game::testing::GoHome(h), nullptr);

    // Home: the ring to Play, and press.
    ASSERT_TRUE(FocusOn(h, hands, "ButtonPlay"));
    EXPECT_TRUE(engine::FocusNavigator::Instance().ringVisible());
    hands.press();
    ASSERT_TRUE(h.RunUntil([] { return InScene(game::Data::scene_play); }, 3));
    game::CtrGame* g = nullptr;
    ASSERT_TRUE(h.RunUntil([&] { return (g = game::CtrGame::instance()) && !g->IsLock(); }, 5));

    // Play: turn the aim, fire, call the balls back, until the rows reach the bottom.
    engine::Transform* pivot = game::Player::instance()->guideLine->transform();
    const float before = pivot->rotation();
    hands.holdLeft(true);
    h.Seconds(0.5);
    hands.holdLeft(false);
    h.Frames(2);
    EXPECT_GT(pivot->rotation(), before + 10) << "the aim turned left";
    const int turn = g->turnCount;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            if (g->isGameOver) return true;
            if (!g->IsLock()) hands.fire();
            else hands.callBack();
            return false;
        },
        240));
    EXPECT_GT(g->turnCount, turn);
    EXPECT_GT(h.TraceCount("shot"), 0);

    // The continue offer: decline it once its button has grown in.
    EXPECT_EQ(engine::LayerStack::Instance().TopName(), "PopupContinue");
    h.Seconds(2);
    ASSERT_TRUE(FocusOn(h, hands, "BtnNoThanks"));
    hands.press();
    ASSERT_TRUE(h.RunUntil([] { return InScene(game::Data::scene_result); }, 3));

    // The result screen: home, once its buttons are in.
    h.Seconds(5);
    ASSERT_TRUE(FocusOn(h, hands, "ButtonHome"));
    hands.press();
    ASSERT_TRUE(h.RunUntil([] { return InScene(game::Data::scene_home); }, 3));
}

}  // namespace

TEST(KeyboardSession, HomeToAResultAndBackWithTheKeyboardOnly) {
    engine::testing::Harness h(Options());
    using game::testing::KeyTap;
    using game::testing::PushKey;
    Hands hands;
    hands.step = [&](engine::Vec2) { KeyTap(h, SDL_SCANCODE_TAB); };
    hands.press = [&] { KeyTap(h, SDL_SCANCODE_RETURN); };
    hands.fire = [&] { KeyTap(h, SDL_SCANCODE_SPACE); };
    hands.callBack = [&] { KeyTap(h, SDL_SCANCODE_C); };
    hands.holdLeft = [&](bool on) { PushKey(SDL_SCANCODE_LEFT, on); };
    PlaySession(h, hands);
}

TEST(GamepadSession, HomeToAResultAndBackWithAVirtualGamepad) {
    engine::testing::Harness h(Options());
    // A standard pad, plugged in once the game runs.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    h.Frames(2);
    EXPECT_TRUE(h.Logged("gamepad connected"));

    auto button = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, SDL_PRESSED);
        h.Frames(1);
        SDL_JoystickSetVirtualButton(pad, b, SDL_RELEASED);
        h.Frames(1);
    };
    Hands hands;
    // The d-pad towards the control the player looks at: the larger way first.
    hands.step = [&](engine::Vec2 d) {
        if (std::abs(d.y) >= std::abs(d.x))
            button(d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_UP);
        else
            button(d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    };
    hands.press = [&] { button(SDL_CONTROLLER_BUTTON_A); };
    hands.fire = [&] { button(SDL_CONTROLLER_BUTTON_A); };
    hands.callBack = [&] { button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER); };
    hands.holdLeft = [&](bool on) { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, on ? -32767 : 0); };
    PlaySession(h, hands);

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    h.Frames(2);
    EXPECT_TRUE(h.Logged("gamepad disconnected"));
}

// The settings sheet's Controls row, reached and pressed with keys: the popup lists every
// binding, the ring shows on its Close button, and Escape takes it off the sheet again.
TEST(KeyboardSession, TheControlsRowListsTheBindingsAndTheRingShowsWhereTheKeysAre) {
    engine::testing::Harness h(Options());
    using game::testing::KeyTap;
    ASSERT_NE(game::testing::GoHome(h), nullptr);
    Hands hands;
    hands.step = [&](engine::Vec2) { KeyTap(h, SDL_SCANCODE_TAB); };
    hands.press = [&] { KeyTap(h, SDL_SCANCODE_RETURN); };

    ASSERT_TRUE(FocusOn(h, hands, "ButtonSettings"));
    ASSERT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/focus-home.png"));
    hands.press();
    h.Seconds(0.5);
    EXPECT_EQ(engine::LayerStack::Instance().TopName(), "Settings");
    ASSERT_TRUE(FocusOn(h, hands, "ButtonControls"));
    hands.press();
    h.Seconds(0.5);
    EXPECT_EQ(engine::LayerStack::Instance().TopName(), "Popup_Controls");
    for (const auto& row : game::ControlsList::Rows())
        EXPECT_NE(engine::World::Instance().FindObject(std::string("Row_") + row.action), nullptr) << row.action;
    // The popup's only control takes the ring; nothing on the sheet beneath is reachable.
    const auto controls = engine::FocusNavigator::Instance().Controls();
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_EQ(controls[0]->name(), "ButtonClose");
    KeyTap(h, SDL_SCANCODE_TAB);
    EXPECT_EQ(Focused(), "ButtonClose");
    ASSERT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/focus-controls.png"));

    KeyTap(h, SDL_SCANCODE_ESCAPE);
    h.Frames(2);
    EXPECT_EQ(engine::LayerStack::Instance().TopName(), "Settings");
    // A pointer press hides the ring; the next key brings it back.
    game::testing::MouseTap(h, engine::Vec2{5, 5});
    EXPECT_FALSE(engine::FocusNavigator::Instance().ringVisible());
    KeyTap(h, SDL_SCANCODE_TAB);
    EXPECT_TRUE(engine::FocusNavigator::Instance().ringVisible());
}
