// Shows: the UI toolkit on one screen — buttons (a toast drops in), a slider with its
// value, a text field, horizontal and radial fills, rich text, a skeletal banner with
// its "x2" skin, and a popup that fades in over a dim. Scene "examples/Ui".
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/SkeletonBanner.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"

namespace engine::examples {
namespace {

using Prop = SkeletonBanner::Property;

// A labelled card: a rounded panel across the screen with a small title in its corner.
UiRect* Card(UiRect* root, const std::string& name, const std::string& title, float top, float height) {
    // Cards hang from the top edge, with top as the distance down. The callers space them by hand
    // with a gap of 20: Buttons starts at 176 and is 168 high, so it ends at 344 and the next card
    // starts at 364. A changed height means moving every card below it.
    Image* panel = UiFactory::Panel(root, name, {672, height});
    UiRect* r = panel->rect();
    r->Place({0.5f, 1}, {0.5f, 1}, {0, -top}, {672, height});
    Text* t = UiFactory::Label(r, "Title", title, UiStyle::small, UiStyle::textSecondary, true, Text::Align::UpperLeft,
                               {624, 30});
    t->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -18}, {624, 30});
    return r;
}

// Holds the screen's behaviour, while Build makes the widgets and fills in the references. The
// component is added before the widgets exist. That works because OnUpdate tests its references
// and IntroCo waits before it touches the banner or the popup.
class UiExampleScreen : public Component {
public:
    Ref<UiRect> toast;
    Ref<Text> toastText;
    Ref<GameObject> popup;
    Ref<CanvasGroup> popupGroup;
    // Only the panel grows on opening; the dim behind it fades with the group but keeps its size.
    Ref<UiRect> popupBody;
    Ref<Image> radial;
    Ref<Text> radialText;
    Ref<Slider> slider;
    Ref<Text> sliderText;
    Ref<SkeletonBanner> banner;

    // Restarts the toast from its hidden place, even when one is already showing, so a quick
    // second press replaces the text and gets its full time on screen.
    void Toast(const std::string& s) {
        UiRect* t = toast.Get();
        if (!t) return;
        // Both steps are needed. Stopping the routine cancels a hide that is still waiting, but
        // once HideToastCo has started its slide the routine is over and only Kill stops that
        // tween.
        StopRoutine(toastRoutine_);
        tween::Kill(t);
        t->SetAnchoredPositionY(200);
        toastText->SetText(s);
        // Lands 24 below the top edge, overshooting a little because of OutBack. Real time keeps
        // the toast moving when game time is slowed or stopped.
        tween::AnchorPosY(t, -24, 0.2f).SetEase(Ease::OutBack).RealTime();
        toastRoutine_ = StartRoutine(HideToastCo());
    }

    // Can be called while the popup is still fading out: both properties go back to their start
    // values, so the opening looks the same each time.
    void OpenPopup() {
        popup->SetActive(true);
        // Tweens are killed by the object they were started on: the group for the fade, the
        // transform for the scale. A leftover close fade would pull alpha towards 0 against the
        // new one.
        tween::Kill(popupGroup.Get());
        tween::Kill(popupBody->transform());
        popupGroup->alpha = 0;
        popupBody->transform()->SetLocalScale(0.95f);
        tween::Fade(popupGroup.Get(), 1, UiStyle::inDuration).SetEase(Ease::OutCubic).RealTime();
        tween::Scale(popupBody->transform(), 1, UiStyle::inDuration).SetEase(Ease::OutCubic).RealTime();
    }

    // Fades the dim and panel together and leaves the object active until the fade ends; switching
    // it off at once would cut the fade short. The body's scale is left alone, as OpenPopup sets
    // it again.
    void ClosePopup() {
        tween::Kill(popupGroup.Get());
        tween::Fade(popupGroup.Get(), 0, UiStyle::outDuration)
            .SetEase(Ease::OutCubic)
            .RealTime()
            .OnComplete([g = popup] {
                // The callback holds its own copy of the reference and tests it, since the popup
                // may be gone by the time the fade completes.
                if (g) g->SetActive(false);
            });
    }

protected:
    void OnStart() override { StartRoutine(IntroCo()); }

    // Reads the values each frame instead of listening for changes, so the dial's label follows
    // its tween and the slider's label follows a drag. Rounding matters: a fill of 0.3 shows
    // "30%", and a float just under a whole percent does not show one less.
    void OnUpdate() override {
        if (radial && radialText)
            radialText->SetText(std::to_string(static_cast<int>(std::lround(radial->fillAmount() * 100))) + "%");
        if (slider && sliderText)
            sliderText->SetText(std::to_string(static_cast<int>(std::lround(slider->value() * 100))));
    }

private:
    // The wait counts from the call to Toast, so it includes the 0.2 s drop. The toast is back
    // above the edge after about 1.75 s.
    Routine HideToastCo() {
        co_await RealSeconds(1.5);
        tween::AnchorPosY(toast.Get(), 200, 0.25f).SetEase(Ease::OutCubic).RealTime();
    }
    // Plays the banner once, then opens the popup by itself. The second wait matches the 0.8 s
    // length of the banner's animation, so change the two together.
    Routine IntroCo() {
        co_await Seconds(0.2);
        // The skin brings in the badge before the pose is reset and the animation starts, so the
        // badge's tracks have something visible to move.
        banner->SetSkin("x2");
        banner->SetToSetupPose();
        banner->SetAnimation(0, "animation", false);
        co_await Seconds(0.8);
        OpenPopup();
    }
    // The latest hide timer, kept so that the next toast can cancel it.
    RoutineHandle toastRoutine_;
};

// Builds the whole screen in code, top to bottom, and hands the parts that change later to the
// screen component. Objects under the same canvas hold the raw screen pointer in their listeners,
// and the component sits on the canvas object itself.
void Build() {
    GameObject::Create("EventSystem")->Add<InputDispatcher>();
    Canvas* canvas = Canvas::Create("Canvas");
    UiRect* root = canvas->rootRect();
    auto* screen = canvas->gameObject()->Add<UiExampleScreen>();

    Text* title = UiFactory::Label(root, "Title", "UI toolkit", UiStyle::title, UiStyle::text, true,
                                   Text::Align::MiddleCenter, {672, 72});
    title->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -52}, {672, 72});
    Text* sub = UiFactory::Label(root, "Subtitle", "Everything on this screen is drawn by the engine's UI",
                                 UiStyle::small, UiStyle::textSecondary, false, Text::Align::MiddleCenter, {672, 32});
    sub->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -126}, {672, 32});

    // Buttons.
    UiRect* buttons = Card(root, "Buttons", "BUTTONS", 176, 168);
    // Two buttons 300 wide, placed 324 apart, leave a gap of 24 between them.
    Button* play = UiFactory::MakeButton(buttons, "Button_Play", "Play", {300, 96}, true);
    play->rect()->SetAnchoredPosition({-162, -18});
    play->onClick.AddListener([screen] { screen->Toast("Play pressed"); });
    Button* open = UiFactory::MakeButton(buttons, "Button_Popup", "Popup", {300, 96}, false);
    open->rect()->SetAnchoredPosition({162, -18});
    open->onClick.AddListener([screen] { screen->OpenPopup(); });

    // Slider with its value.
    UiRect* sliders = Card(root, "Sliders", "MUSIC VOLUME", 364, 136);
    Slider* s = UiFactory::MakeSlider(sliders, "Slider_Music", {512, 48});
    s->rect()->SetAnchoredPosition({-56, -16});
    s->SetValue(0.7f);
    // The starting text agrees with the 0.7 set above; OnUpdate rewrites it from then on.
    Text* value = UiFactory::Label(sliders, "Value", "70", UiStyle::hud, UiStyle::accent, true,
                                   Text::Align::MiddleRight, {96, 48});
    value->rect()->SetAnchoredPosition({264, -16});
    screen->slider = s;
    screen->sliderText = value;

    // Text field.
    UiRect* field = Card(root, "Field", "NICKNAME", 520, 160);
    InputField* in = UiFactory::MakeInputField(field, "Input_Nick", "Type a nickname", {624, 88});
    in->rect()->SetAnchoredPosition({0, -18});
    in->characterLimit = 12;
    // Ending the edit with an empty field shows no toast.
    in->onEndEdit.AddListener([screen](const std::string& t) {
        if (!t.empty()) screen->Toast("Hello, " + t);
    });

    // Fills: an experience bar and a radial dial.
    UiRect* fills = Card(root, "Fills", "FILLS", 700, 210);
    UiRect* barBack = UiFactory::Panel(fills, "Bar", {400, 40}, UiStyle::background, false, 20)->rect();
    barBack->SetAnchoredPosition({-112, -34});
    Image* bar = UiFactory::Panel(barBack, "Fill", {400, 40}, UiStyle::accent, false, 20);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // The start matches the label: 1,240 of 2,000 xp is 0.62. The tween then swings the bar
    // between 0.62 and 0.95, while the label stays as written.
    bar->SetFillAmount(0.62f);
    // Smaller than its 400 by 40 back by 8 each way, which leaves a rim of 4 when centred.
    bar->rect()->sizeDelta = {392, 32};
    tween::Fill(bar, 0.95f, 2.0f).SetEase(Ease::InOutSine).Loops(-1, LoopType::Yoyo);
    Text* lv = UiFactory::Label(fills, "Level", "Lv 7  <color=#dbd5e4><size=22>1,240 / 2,000 xp</size></color>",
                                UiStyle::hud, UiStyle::text, true, Text::Align::MiddleLeft, {400, 44});
    lv->rect()->SetAnchoredPosition({-112, 20});

    Image* ringBack = UiFactory::Picture(fills, "RingBack", UiArt::Ring(150, 16), {150, 150}, UiStyle::background);
    ringBack->rect()->SetAnchoredPosition({232, -14});
    // Same art, size and place as the ring behind it, so the unfilled part shows the darker track.
    Image* ring = UiFactory::Picture(fills, "Ring", UiArt::Ring(150, 16), {150, 150}, UiStyle::gem);
    ring->rect()->SetAnchoredPosition({232, -14});
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::FillOrigin::Top;
    ring->SetFillAmount(0.3f);
    // No yoyo here: the dial climbs from 0.3 to 1 in 2.5 s and starts over.
    tween::Fill(ring, 1, 2.5f).SetEase(Ease::Linear).Loops(-1);
    // Left empty because OnUpdate writes the percentage.
    Text* pct = UiFactory::Label(ring->rect(), "Percent", "", UiStyle::hud, UiStyle::text, true);
    screen->radial = ring;
    screen->radialText = pct;

    // Rich text.
    UiRect* rich = Card(root, "Rich", "RICH TEXT", 930, 120);
    // Puts a size with bold nested inside it, two colours and a tag without a meaning through the
    // rich text parser in one line.
    Text* rt = UiFactory::Label(rich, "Score",
                                "Score <size=44><b>12,480</b></size>  <color=#ffd34d>+200</color> "
                                "<color=#4de1ff>gems</color> <size=22>broken <tag></size>",
                                UiStyle::body, UiStyle::text, false, Text::Align::MiddleCenter, {624, 60});
    rt->rect()->SetAnchoredPosition({0, -16});

    // The banner: "ALL CLEAR" with an "x2" badge, popping in once.
    UiRect* bannerRoot = UiFactory::Rect(root, "AllClear", {520, 120});
    bannerRoot->Place({0.5f, 0}, {0.5f, 0}, {0, 44}, {520, 120});
    auto* banner = bannerRoot->gameObject()->Add<SkeletonBanner>();
    Image* plate = UiFactory::Panel(bannerRoot, "Plate", {460, 96}, UiStyle::danger, true, 48);
    UiFactory::Label(plate->rect(), "Text", "ALL CLEAR", 44, UiStyle::text, true);
    Image* badge = UiFactory::Picture(bannerRoot, "X2", UiArt::Circle(84), {84, 84}, UiStyle::accent);
    badge->rect()->SetAnchoredPosition({226, 34});
    UiFactory::Label(badge->rect(), "Text", "x2", UiStyle::hud, UiStyle::accentText, true);
    // The animation's tracks find their targets by these names, so the spelling must match in both
    // places.
    banner->AddBone("plate", plate->rect());
    banner->AddBone("badge", badge->rect());
    banner->AddSkin("None", {});
    // A skin names the objects that belong to it: "None" has none, "x2" has the badge.
    banner->AddSkin("x2", {badge->gameObject()});
    // Each key is a time, a value and an optional ease. The plate grows past full size to 1.12 at
    // 0.25 s and settles at 0.4 s. The badge is held at 0 until 0.3 s, peaks at 1.2 at 0.55 s and
    // rests at 1 when the animation ends.
    banner->AddAnimation({"animation",
                          0.8f,
                          {{"plate", Prop::Scale, {{0, 0}, {0.25f, 1.12f, Ease::OutCubic}, {0.4f, 1, Ease::InOutSine}}},
                           {"plate", Prop::Rotation, {{0, -8}, {0.4f, 0, Ease::OutCubic}}},
                           {"badge", Prop::Scale, {{0, 0}, {0.3f, 0}, {0.55f, 1.2f, Ease::OutBack}, {0.8f, 1}}},
                           {"badge", Prop::Rotation, {{0.3f, -30}, {0.8f, 0, Ease::OutCubic}}}}});
    banner->SetSkin("None");
    // IntroCo waits 0.2 s before it plays the banner; without the zero scale the plate would stand
    // there at full size and then vanish to pop in.
    plate->rect()->transform()->SetLocalScale(0);
    badge->rect()->transform()->SetLocalScale(0);
    screen->banner = banner;

    // The toast, hidden above the top edge.
    Image* toast = UiFactory::Panel(root, "Toast", {560, 88}, UiStyle::backgroundLight, true);
    // The y of 200 is also where Toast starts its drop and HideToastCo ends its slide; keep the
    // three equal.
    toast->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, 200}, {560, 88});
    Text* tt = UiFactory::Label(toast->rect(), "Text", "", UiStyle::body, UiStyle::text, true);
    screen->toast = toast->rect();
    screen->toastText = tt;

    // The popup: a dim and a panel, hidden until opened.
    UiRect* popup = UiFactory::Fill(root, "Popup");
    auto* group = popup->gameObject()->Add<CanvasGroup>();
    UiFactory::Dim(popup);
    Image* body = UiFactory::Panel(popup, "Body", {560, 440});
    UiFactory::Label(body->rect(), "Title", "Popup", UiStyle::title, UiStyle::text, true, Text::Align::MiddleCenter,
                     {500, 72})
        ->rect()
        ->SetAnchoredPosition({0, 140});
    // The text quotes the opening's numbers, so it must follow UiStyle::inDuration and the 0.95 in
    // OpenPopup.
    UiFactory::Label(body->rect(), "Body", "It faded in over 0.2 s while its body grew from 95 %.", UiStyle::body,
                     UiStyle::textSecondary, false, Text::Align::MiddleCenter, {480, 120})
        ->rect()
        ->SetAnchoredPosition({0, 20});
    Button* ok = UiFactory::MakeButton(body->rect(), "Button_OK", "OK", {240, 96}, true);
    ok->rect()->SetAnchoredPosition({0, -140});
    ok->onClick.AddListener([screen] { screen->ClosePopup(); });
    // Switched off only after its children are built; OpenPopup switches it on.
    popup->gameObject()->SetActive(false);
    screen->popup = popup->gameObject();
    screen->popupGroup = group;
    screen->popupBody = body->rect();
}

}  // namespace

void RegisterUiExample() { Scenes::Register("examples/Ui", Build); }

}  // namespace engine::examples
