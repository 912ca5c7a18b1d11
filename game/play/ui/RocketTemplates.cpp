// Templates of the rocket: the HUD's rocket button with its radial charge gauge, the
// target-area overlay and the close button of the target choice; and the pooled rocket.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiRect.h"
#include "game/content/IconArt.h"
#include "game/content/ItemIcons.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/content/PlayLayout.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/PlayExtras.h"
#include "game/play/ui/RocketArea.h"
#include "game/play/ui/Roket.h"
#include "game/content/ButtonBase.h"

namespace game {

namespace {

using engine::Vec2;
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kButtonSize = 132;
// The rocket button sits in the bottom band, right, clear of the aim area.
constexpr float kRing = 14;  // how far the gauge ring reaches past the button
constexpr Vec2 kButtonPos{-UiKit::kMargin - kRing - kButtonSize * 0.5f, UiKit::kMargin + kRing + kButtonSize * 0.5f};

constexpr int kRocketOrder = 45;  // over bricks and balls, under the combo pictures' overlay

const std::string kSpriteChevrons = "Play/IconChevrons";
const std::string kSpriteRocketBody = "Play/RocketBody";
const std::string kSpriteGlow = "Play/RocketGlow";

// Canvas units per world unit: the canvas and the field both span 7.2 world units across
// the portrait screens we lay out for, so the overlay's lanes line up with the columns.
constexpr float kCanvasPerWorld = 100;

// One choice of the overlay. Its band outlines exactly the columns the rocket clears
// (neighbouring bands share a column, so they overlap there); its hit area reaches
// halfway to the neighbouring choices' centres, so a press goes to the nearest arrow.
void BuildLane(engine::UiRect* lanes, int num, ButtonRocket* rocket, RocketArea* area) {
    const float half = PlayLayout::kHalfWidth * kCanvasPerWorld;
    const float centre = rocket->AreaWorldX(num) * kCanvasPerWorld;
    const float left = num == 0 ? -half : (rocket->AreaWorldX(num - 1) * kCanvasPerWorld + centre) * 0.5f;
    const float right =
        num + 1 == RocketArea::kAreaCount ? half : (rocket->AreaWorldX(num + 1) * kCanvasPerWorld + centre) * 0.5f;
    engine::UiRect* lane = engine::UiRect::Create("Area" + std::to_string(num), lanes);
    lane->SetAnchors({0.5f, 0}, {0.5f, 1});
    lane->pivot = {0.5f, 0.5f};
    lane->sizeDelta = {right - left, 0};
    lane->SetAnchoredPosition({(left + right) * 0.5f, 0});
    auto* hit = lane->gameObject()->Add<engine::Image>();
    hit->color = {1, 1, 1, 0};
    auto* button = lane->gameObject()->Add<engine::Button>();
    button->transition = engine::Selectable::Transition::None;
    engine::Ref<ButtonRocket> ref = rocket;
    button->onClick.AddListener([ref, num] {
        if (ref) ref->Click_Rocket_Area(num);
    });
    const float x = centre - (left + right) * 0.5f;  // the choice's centre, in the lane

    // The middle band stands a little inside the outer ones, so the shared columns show
    // both outlines apart.
    const float bandW = PlayLayout::kRocketColumns * PlayLayout::kPitch * kCanvasPerWorld;
    const float inset = num == 1 ? 26.f : 6.f;
    engine::UiRect* band = engine::UiRect::Create("Band", lane);
    band->SetAnchors({0.5f, 0}, {0.5f, 1});
    band->pivot = {0.5f, 0.5f};
    band->sizeDelta = {bandW - 8, -2 * inset};
    band->SetAnchoredPosition({x, 0});
    auto* fill = band->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(fill, Palette::Accent.WithAlpha(0.06f), 14, false);
    fill->raycastTarget = false;
    engine::UiRect* outline = engine::UiRect::Create("Outline", band);
    outline->Stretch();
    auto* ring = outline->gameObject()->Add<engine::Image>();
    ring->sprite = engine::UiArt::RoundedRing(14, 3);
    ring->type = engine::Image::Type::Sliced;
    ring->color = Palette::Accent.WithAlpha(0.45f);
    ring->raycastTarget = false;

    // The arrow stands over the column the rocket will be centred on.
    engine::Image* arrow = UiKit::Icon(lane, kSpriteChevrons, {110, 220}, "Arrow", Palette::Accent);
    arrow->rect()->SetAnchors({0.5f, 0}, {0.5f, 0});
    arrow->rect()->SetAnchoredPosition({x, 170});
    arrow->SetAlpha(RocketArea::kArrowRestAlpha);
    arrow->raycastTarget = false;
    area->arrow.emplace_back(arrow);
}

engine::GameObject* BuildButtonRocket() {
    UiKit::RegisterSprites();
    engine::UiRect* root = engine::UiRect::Create("ButtonRocket");
    root->gameObject()->SetActive(false);  // wired first, created under the HUD
    root->Stretch();
    auto* rocket = root->gameObject()->Add<ButtonRocket>();

    // The target overlay: the field between the HUD band and the launcher line.
    engine::UiRect* overlay = engine::UiRect::Create("RocketArea", root);
    overlay->Stretch();
    auto* area = overlay->gameObject()->Add<RocketArea>();
    engine::UiRect* lanes = engine::UiRect::Create("Lanes", overlay);
    // Field top (the ceiling) to the launcher line, from the canvas centre (world origin).
    const float top = PlayLayout::kTop * kCanvasPerWorld, bottom = PlayLayout::kLauncherY * kCanvasPerWorld;
    lanes->Place(kCentre, kCentre, {0, (top + bottom) * 0.5f},
                 {PlayLayout::kHalfWidth * 2 * kCanvasPerWorld, top - bottom});
    engine::UiRect* backGroup = UiKit::Group(lanes, "Back");
    // A light shade over the field that breathes (the pulse runs 0.5 to 1 of this group).
    backGroup->gameObject()->Add<engine::CanvasGroup>()->alpha = 0.28f;
    auto* back = backGroup->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(back, Palette::Dim, 18, false);
    back->raycastTarget = false;
    area->backImage = back;
    for (int i = 0; i < RocketArea::kAreaCount; ++i) BuildLane(lanes, i, rocket, area);
    // The hint stands in the bottom band, where the launcher was, clear of the bricks.
    // Centred on the field; small enough to keep clear of the close button on the right.
    engine::Text* hint = UiKit::Label(overlay, "TAP A LANE TO LAUNCH", UiKit::kSmall + 2, Palette::TextPrimary, true,
                                      engine::Text::Align::MiddleCenter, "Hint");
    hint->rect()->Place({0.5f, 0}, kCentre, {0, kButtonPos.y}, {320, 40});
    overlay->gameObject()->SetActive(false);
    rocket->rocketArea = overlay->gameObject();

    // The rocket button: a disc, the radial gauge round it, the icon, the ready halo.
    ButtonBase* button = UiKit::IconButton(root, UiKit::kSpriteRocket, {kButtonSize, kButtonSize}, "ButtonRocket");
    button->rect()->Place({1, 0}, kCentre, kButtonPos, {kButtonSize, kButtonSize});
    engine::Ref<ButtonRocket> ref = rocket;
    button->onClick.AddListener([ref] {
        if (ref) ref->Click_Rocket();
    });
    engine::UiRect* br = button->rect();
    engine::Image* icon = br->gameObject()->transform()->Find("Icon")->gameObject()->Get<engine::Image>();
    icon->rect()->SetSize({kButtonSize * 0.6f, kButtonSize * 0.6f});
    icon->SetAlpha(0.5f);  // charging: half transparent until full
    rocket->imageRocket = icon;

    engine::UiRect* track = engine::UiRect::Create("GaugeTrack", br);
    track->Place(kCentre, kCentre, {0, 0}, {kButtonSize + 2 * kRing, kButtonSize + 2 * kRing});
    auto* trackImg = track->gameObject()->Add<engine::Image>();
    trackImg->sprite = engine::UiArt::Ring(kButtonSize + 2 * kRing, 10);
    trackImg->color = Palette::Panel;
    trackImg->raycastTarget = false;
    engine::UiRect* gauge = engine::UiRect::Create("RocketFillAmount", br);
    gauge->Place(kCentre, kCentre, {0, 0}, {kButtonSize + 2 * kRing, kButtonSize + 2 * kRing});
    auto* gaugeImg = gauge->gameObject()->Add<engine::Image>();
    gaugeImg->sprite = engine::UiArt::Ring(kButtonSize + 2 * kRing, 10);
    gaugeImg->color = Palette::Accent;
    gaugeImg->type = engine::Image::Type::Filled;
    gaugeImg->fillMethod = engine::Image::FillMethod::Radial360;
    gaugeImg->fillOrigin = engine::Image::FillOrigin::Top;
    gaugeImg->SetFillAmount(0);
    gaugeImg->raycastTarget = false;
    // Its first child: the "ready" mark, a glowing ring and a small tag.
    engine::UiRect* ready = engine::UiRect::Create("Ready", gauge);
    ready->Stretch({-10, -10}, {-10, -10});
    auto* halo = ready->gameObject()->Add<engine::Image>();
    halo->sprite = engine::UiArt::Ring(kButtonSize + 36, 6);
    halo->color = Palette::Accent.WithAlpha(0.7f);
    halo->raycastTarget = false;
    // The tag straddles the disc's lower rim, inside the button and away from the
    // launcher line above it.
    engine::Image* tag = UiKit::Panel(ready, {96, 32}, "Tag", Palette::Accent);
    tag->rect()->Place({0.5f, 0}, kCentre, {0, 26}, {96, 32});
    tag->raycastTarget = false;
    UiKit::Label(tag->rect(), "READY", UiKit::kSmall - 4, Palette::TextDark, true);
    ready->gameObject()->SetActive(false);
    // The icon draws over the gauge.
    icon->transform()->SetAsLastSibling();
    rocket->rocketFiilAmount = gaugeImg;
    rocket->buttonRocket = button->gameObject();

    // Cancelling the choice: where the rocket button was.
    ButtonBase* close = UiKit::IconButton(root, UiKit::kSpriteClose, {kButtonSize, kButtonSize}, "ButtonClose");
    close->rect()->Place({1, 0}, kCentre, kButtonPos, {kButtonSize, kButtonSize});
    close->onClick.AddListener([ref] {
        if (ref) ref->Cancel();
    });
    close->gameObject()->SetActive(false);
    rocket->buttonClose = close->gameObject();

    root->gameObject()->SetActive(true);
    return root->gameObject();
}

engine::GameObject* BuildRoket() {
    auto* root = engine::GameObject::Create("Roket");
    root->SetActive(false);
    root->transform()->SetLocalScale(1.f);
    auto* body = root->Add<engine::Body>(engine::BodyType::Dynamic);
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    body->SetMass(2);  // an impulse of 18 gives 9 units a second: the field in about 1.4 s
    body->SetBullet(true);
    // As wide as a target area, a little short of its outer edges: it clears the area's
    // columns and leaves the next ones standing.
    const float width = PlayLayout::kPitch * PlayLayout::kRocketColumns;
    auto* shape = root->Add<engine::BoxShape>(Vec2{width - 0.2f, 1.1f}, Vec2{0, 0.2f});
    shape->SetTrigger(true);

    auto* glowGo = engine::GameObject::Create("Shock", root->transform());
    glowGo->transform()->SetLocalPosition({0, 0.55f, 0});
    glowGo->transform()->SetLocalScale(engine::Vec3{width - 0.1f, 0.7f, 1});
    auto* glow = glowGo->Add<engine::SpriteRenderer>();
    glow->sprite = engine::Assets::Sprite(kSpriteGlow);
    glow->color = Palette::Accent.WithAlpha(0.75f);
    glow->sortingOrder = kRocketOrder - 1;

    auto* trailGo = engine::GameObject::Create("Trail", root->transform());
    trailGo->transform()->SetLocalPosition({0, -0.55f, 0});
    auto* trail = trailGo->Add<engine::ParticleBurst>();
    trail->loop = true;
    trail->count = 24;
    trail->duration = 0.25f;
    trail->lifetimeMin = 0.35f;
    trail->lifetimeMax = 0.6f;
    trail->speedMin = 1.5f;
    trail->speedMax = 3.f;
    trail->direction = 270;
    trail->spread = 40;
    trail->emitRadius = 0.12f;
    trail->drag = 2;
    trail->startSize = 0.34f;
    trail->endSize = 0.6f;
    trail->startColor = Palette::RocketFlame;
    trail->endColor = Palette::RocketSmoke;
    trail->additive = true;
    trail->sortingOrder = kRocketOrder - 2;

    auto* spriteGo = engine::GameObject::Create("Sprite", root->transform());
    auto* sr = spriteGo->Add<engine::SpriteRenderer>();
    sr->sprite = engine::Assets::Sprite(kSpriteRocketBody);
    sr->sortingOrder = kRocketOrder;

    root->Add<Roket>();
    root->SetActive(true);
    return root;
}

}  // namespace

void RegisterRocketTemplates() {
    if (!engine::Assets::HasSprite(kSpriteChevrons)) {  // drawn when the play scene is built
        engine::Assets::AddSprite(kSpriteChevrons, [] { return IconArt::Chevrons(); });
        // The rocket is about a column and a quarter tall.
        engine::Assets::AddSprite(kSpriteRocketBody, [] {
            return ItemIcons::Sprite(ItemIcon::Rocket, 192, Palette::TextPrimary, Palette::Danger, 150.f,
                                     kSpriteRocketBody);
        });
        engine::Assets::AddSprite(kSpriteGlow,
                                  [] { return engine::ProceduralArt::SoftDot(128, {1, 1, 1, 1}, 128.f, kSpriteGlow); });
    }
    engine::Assets::AddTemplate("Play/ButtonRocket", {"ButtonRocket", BuildButtonRocket});
    engine::Assets::AddTemplate("Play/Roket", {"Roket", BuildRoket});
}

}  // namespace game
