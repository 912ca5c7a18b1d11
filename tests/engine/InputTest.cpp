// Input: "this frame" semantics of the pointer and the back key, injected and system
// events alike; multi-touch off; typing; focus loss; window quit.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// What game code sees in OnUpdate, frame by frame.
struct Seen {
    bool pressed, down, released, back;
    Vec2 pos;
};
// Adds one entry per OnUpdate, starting with the first frame run after it is added, so an index
// into `frames` is a frame number counted from the probe's creation.
class InputProbe : public Component {
public:
    std::vector<Seen> frames;

protected:
    void OnUpdate() override {
        frames.push_back({Input::PointerPressed(), Input::PointerDown(), Input::PointerReleased(), Input::BackDown(),
                          Input::PointerPosition()});
    }
};

InputProbe* Probe() { return GameObject::Create("Probe")->Add<InputProbe>(); }

// Everything else in the event stays zero, the key's sym included, so the checks built on this
// hold only while Translate maps keys by scancode.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

}  // namespace

// The probe sees 1 + 3 + 1 + 2 = 7 frames. The press injected after frame 0 shows in frame 1, the
// move in frame 4 and the release in frame 5; frame 6 shows that the release edge is gone too.
TEST(Input, AnInjectedPressIsPressedOnExactlyOneFrame) {
    Harness h;
    InputProbe* probe = Probe();
    h.Frames(1);
    Input::InjectPress(100, 200);
    EXPECT_FALSE(Input::PointerPressed()) << "injection waits for the next frame's input";
    h.Frames(3);
    Input::InjectMove(150, 260);
    h.Frames(1);
    Input::InjectRelease(150, 260);
    h.Frames(2);

    auto& f = probe->frames;
    ASSERT_EQ(f.size(), 7u);
    const bool pressed[] = {false, true, false, false, false, false, false};
    const bool down[] = {false, true, true, true, true, false, false};
    const bool released[] = {false, false, false, false, false, true, false};
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_EQ(f[i].pressed, pressed[i]) << "frame " << i;
        EXPECT_EQ(f[i].down, down[i]) << "frame " << i;
        EXPECT_EQ(f[i].released, released[i]) << "frame " << i;
    }
    EXPECT_EQ(f[1].pos, Vec2(100, 200));
    EXPECT_EQ(f[4].pos, Vec2(150, 260));
    EXPECT_EQ(Input::PointerId(), -1);
}

// Both edges are kept although the press is over before game code runs, so code that asks only
// PointerDown would miss a quick tap. The second frame brings no input and clears them.
TEST(Input, ATapWithinOneFrameIsSeenAsPressedAndReleased) {
    Harness h;
    Input::InjectPress(10, 10);
    Input::InjectRelease(12, 10);
    h.Frames(1);
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_FALSE(Input::PointerDown());
    h.Frames(1);
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_FALSE(Input::PointerReleased());
}

// Frame by frame: 0 idle, 1 key down, 2 auto-repeat, 3 key up, 4 the tap, 5 idle, 6 the other
// keys. Only 1 and 4 hold a fresh press of Back.
TEST(Input, BackIsDownOnlyInTheFrameTheKeyWentDown) {
    Harness h;
    InputProbe* probe = Probe();
    h.Frames(1);
    Input::InjectKeyDown(Key::Back);
    h.Frames(1);
    Input::InjectKeyDown(Key::Back, /*repeat=*/true);  // held: auto-repeat is not a new press
    h.Frames(1);
    EXPECT_TRUE(Input::GetKey(Key::Back));
    Input::InjectKeyUp(Key::Back);
    h.Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::Back));
    Input::InjectBack();  // a tap: down and up before the next frame
    h.Frames(2);
    Input::InjectKey(Key::Backspace);  // other keys are not back
    Input::InjectKey(Key::Return);
    h.Frames(1);

    const bool back[] = {false, true, false, false, true, false, false};
    ASSERT_EQ(probe->frames.size(), 7u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(probe->frames[i].back, back[i]) << "frame " << i;
}

TEST(Input, SystemKeysAndPointerEventsMapLikeInjectedOnes) {
    Harness h;
    // Escape and the phone's back key are both Back.
    for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        // Translate acts at once, so each step opens its own frame by hand. Without this the edge
        // left by Escape would still be set, and the check for the second key would prove nothing.
        Input::BeginFrame();
        InputModule::Translate(KeyEvent(SDL_KEYDOWN, sc));
        EXPECT_TRUE(Input::BackDown()) << SDL_GetScancodeName(sc);
        // Both scancodes share Key::Back, so it has to be up again before the next one can count
        // as a new press.
        InputModule::Translate(KeyEvent(SDL_KEYUP, sc));
    }
    Input::BeginFrame();
    InputModule::Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
    EXPECT_FALSE(Input::BackDown());

    // A touch also arrives as a mouse copy; only the finger counts.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    Input::BeginFrame();
    InputModule::Translate(copy);
    EXPECT_FALSE(Input::PointerPressed());

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    // No frame was opened since the copy, so the press seen next comes from the finger. System id
    // 7 becomes pointer id 0, and SDL's fractions of the window become 0.5 x 540 = 270 and 0.25 x
    // 960 = 240.
    InputModule::Translate(finger);
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerId(), 0);
    EXPECT_NEAR(Input::PointerPosition().x, 270, 1);  // window pixels of the 540 x 960 run
    EXPECT_NEAR(Input::PointerPosition().y, 240, 1);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "hé", sizeof(text.text.text));
    InputModule::Translate(text);
    ASSERT_EQ(Input::TextEvents().size(), 1u);
    EXPECT_EQ(Input::TextEvents()[0].text, "hé");
}

TEST(Input, MultiTouchOffIgnoresAFingerThatLandsWhileAnotherIsDown) {
    struct Case { bool multi; int touches; };
    for (Case c : {Case{false, 1}, Case{true, 2}}) {
        Harness h;
        Input::SetMultiTouch(c.multi);
        using T = InputEvent::Type;
        Input::InjectTouch(T::TouchDown, 101, 50, 60);
        h.Frames(1);
        Input::InjectTouch(T::TouchDown, 202, 400, 800);
        h.Frames(1);
        EXPECT_EQ(Input::TouchCount(), c.touches) << "multi-touch " << c.multi;
        EXPECT_FALSE(Input::PointerPressed()) << "a second finger is never the pointer";
        if (c.multi) {
            // With multi-touch off there is only one entry, so index 1 may be read only in this
            // case.
            EXPECT_EQ(Input::Touches()[1].id, 1);
        }

        // The first finger lifts; the second one, still down, does not take the pointer over.
        Input::InjectTouch(T::TouchUp, 101, 55, 65);
        h.Frames(1);
        EXPECT_TRUE(Input::PointerReleased());
        // The pointer must stay at (55, 65), where the first finger lifted. With multi-touch off
        // this finger was ignored when it landed, and its moves and its lift must change nothing
        // either.
        Input::InjectTouch(T::TouchMove, 202, 410, 810);
        h.Frames(1);
        EXPECT_EQ(Input::PointerPosition(), Vec2(55, 65));
        EXPECT_FALSE(Input::PointerDown());
        Input::InjectTouch(T::TouchUp, 202, 410, 810);
        h.Frames(2);
        EXPECT_EQ(Input::TouchCount(), 0);

        // With every finger up, the next one is the pointer again, whichever finger it is.
        Input::InjectTouch(T::TouchDown, 202, 300, 300);
        h.Frames(1);
        EXPECT_TRUE(Input::PointerPressed());
        // Ids are the engine's own, not the system's: finger 202 gets 0 now that no other finger
        // is down.
        EXPECT_EQ(Input::PointerId(), 0);
    }
}

// Six injections give five events, as only the repeated Return is dropped. Text and keys share one
// queue, so the first Backspace stays between the two strings.
TEST(Input, TypingIsQueuedInOrderForOneFrame) {
    Harness h;
    Input::InjectText("Ab");
    Input::InjectKey(Key::Backspace);
    Input::InjectText("ü");
    Input::InjectKeyDown(Key::Backspace, true);  // held backspace keeps deleting
    Input::InjectKeyDown(Key::Return);
    Input::InjectKeyDown(Key::Return, true);     // a held return submits once
    h.Frames(1);
    using K = Input::TextEvent::Kind;
    auto& ev = Input::TextEvents();
    ASSERT_EQ(ev.size(), 5u);
    const K kinds[] = {K::Text, K::Backspace, K::Text, K::Backspace, K::Return};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ev[i].kind, kinds[i]) << i;
    EXPECT_EQ(ev[0].text, "Ab");
    EXPECT_EQ(ev[2].text, "ü");
    h.Frames(1);
    EXPECT_TRUE(Input::TextEvents().empty());
}

// No release or key up is injected: the focus loss itself must end both, with the usual release
// edges, so that code waiting for one still gets it.
TEST(Input, LosingFocusLetsGoOfThePointerAndKeys) {
    Harness h;
    Input::InjectPress(5, 5);
    Input::InjectKeyDown(Key::Left);
    h.Frames(1);
    ASSERT_TRUE(Input::PointerDown());
    Input::Inject(InputEvent::Of(InputEvent::Type::FocusLost));
    h.Frames(1);
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_FALSE(Input::GetKey(Key::Left));
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
}

TEST(Input, ClosingTheWindowQuitsTheApp) {
    Harness h;
    h.Frames(1);
    EXPECT_FALSE(h.app().QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Goes through SDL's own queue, not Inject or Translate, so the frame's event polling is
    // covered too. SDL_PushEvent returns 1 only when the event was queued.
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    h.Frames(1);
    EXPECT_TRUE(h.app().QuitRequested());
}
