// The object tree of the start panel: a dim over the home screen and a centred card with
// the offered turn and score, the resume button (an advert, with a pulsing highlight),
// a new-run button and a close button.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"
#include "game/home/hub/PanelStart.h"

namespace game {

namespace {

using engine::Vec2;

// The anchor and the pivot are both the centre, so pos is the offset from the parent's centre to
// the label's centre, with y upwards. The title at y 240 in the 640-high card therefore has its
// centre 80 below the top edge, which is at 320.
engine::Text* PlacedLabel(engine::UiRect* parent, const std::string& name, const std::string& text, float size,
                          engine::Color colour, Vec2 pos, Vec2 box) {
    engine::Text* t = UiKit::Label(parent, text, size, colour, true, engine::Text::Align::MiddleCenter, name);
    t->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
    return t;
}

}  // namespace

// Children are made in drawing order, the dim first and the card over it. The refs and the three
// listeners are set before the reset, and the object is switched off last, so the caller gets a
// complete panel that it only has to show.
PanelStart* BuildPanelStart(engine::UiRect* parent) {
    engine::UiRect* root = UiKit::Group(parent, "PanelStart");
    auto* group = root->gameObject()->Add<engine::CanvasGroup>();
    UiKit::Dim(root);
    engine::Image* card = UiKit::Panel(root, {600, 640}, "Card");
    engine::UiRect* body = card->rect();
    PlacedLabel(body, "Title", "RESUME?", UiKit::kTitle, Palette::TextPrimary, {0, 240}, {520, 72});
    PlacedLabel(body, "Hint", "Watch a video to pick up your last run", UiKit::kSmall,
                Palette::TextSecondary, {0, 176}, {520, 60})
        ->SetWrap(true);

    engine::Image* chip = UiKit::Panel(body, {500, 96}, "OfferChip", Palette::PanelLight);
    chip->rect()->SetAnchoredPosition({0, 78});
    engine::Text* offer = UiKit::Label(chip->rect(), "", UiKit::kHud, Palette::TextPrimary, true,
                                       engine::Text::Align::MiddleCenter, "TextTurnScore");
    offer->SetRichText(true);

    // The highlight: a soft glow behind the resume button that pulses while the panel shows.
    engine::UiRect* lightRect = engine::UiRect::Create("ReplayLight", body);
    // The same centre as the resume button, and 32 larger each way: 492 by 144 around 460 by 112
    // leaves a rim of 16 on each side. The corner radius grows by the same 16, so the rim stays
    // even round the corners.
    lightRect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {492, 144});
    auto* light = lightRect->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(light, Palette::Accent.WithAlpha(0.5f), UiKit::kRadius + 16, false);
    // The glow reaches past the button, so as a raycast target it would catch presses on the rim.
    light->raycastTarget = false;
    ButtonBase* replay = UiKit::Button(body, "RESUME", ButtonStyle::Primary, {460, 112}, "ButtonReplay");
    replay->rect()->SetAnchoredPosition({0, -60});
    engine::Image* badge = UiKit::Panel(replay->rect(), {64, 40}, "AdBadge", Palette::Danger);
    badge->rect()->SetAnchoredPosition({196, 46});
    // The badge lies over the button's corner; left as a target, it would take the presses that
    // land on it.
    badge->raycastTarget = false;
    UiKit::Label(badge->rect(), "AD", UiKit::kSmall, Palette::TextPrimary, true);

    ButtonBase* fresh = UiKit::Button(body, "New game", ButtonStyle::Secondary, {460, 96}, "ButtonNewGame");
    fresh->rect()->SetAnchoredPosition({0, -200});

    const float side = UiKit::kButtonHeight;
    ButtonBase* close = UiKit::IconButton(body, UiKit::kSpriteClose, {side, side}, "ButtonClose");
    // Anchor and pivot are both the top right corner, so the button's corner stays 16 inside the
    // card's, whatever the size of either.
    close->rect()->Place({1, 1}, {1, 1}, {-16, -16}, {side, side});

    auto* panel = root->gameObject()->Add<PanelStart>();
    panel->canvasGroup = group;
    panel->textTurnScore = offer;
    panel->replayLight = light;
    // The listeners hold this ref and test it at each press, so a press after the panel is gone
    // does nothing.
    engine::Ref<PanelStart> ref = panel;
    replay->onClick.AddListener([ref] {
        if (ref) ref->Click_Replay();
    });
    fresh->onClick.AddListener([ref] {
        if (ref) ref->Click_Play();
    });
    close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    panel->UIReset();
    root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace game
