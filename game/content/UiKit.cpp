/*
 * Assembles the game's common UI pieces from engine parts, so that size, colour and touch handling
 * are settled in one place. Each builder creates a rect under the given parent, places or
 * stretches it, adds its components and returns the one the caller is likely to adjust. Builders
 * that show a picture register the shared sprites first, so no set-up call is needed before them.
 * Rects made with a fixed size start centred in their parent, and callers can move them
 * afterwards.
 */
#include "game/content/UiKit.h"


#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiFactory.h"
#include "game/content/ItemIcons.h"
#include "game/content/ButtonBase.h"

namespace game {

namespace {

// Icons are drawn for the largest canvas scale we ship (1080 × 1920 is 1.5 pixels per
// unit) with room to spare, and scaled down by the renderer.
constexpr int kIconPixels = 160;

std::shared_ptr<engine::Sprite> Spinner(int size) {
    // Eight dots round a circle, fading towards the tail: reads as turning when rotated.
    SDL_Surface* s = engine::ProceduralArt::NewSurface(size, size);
    if (!s) return nullptr;
    // The outermost reach is 0.36 + 0.085 = 0.445 of the size, less than the half available, so no
    // dot is clipped.
    const float c = size * 0.5f, r = size * 0.36f, dot = size * 0.085f;
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        // Clockwise from the top, the head (brightest) last: a clockwise spin leads with it.
        float a = engine::kPi * 2 * i / kDots;
        // The first dot gets 0.3 opacity and the last 1.0; the radius grows alongside, from about
        // 0.74 to 1.0 of the full dot.
        float alpha = 0.2f + 0.8f * static_cast<float>(i + 1) / kDots;
        float size_i = dot * (0.7f + 0.3f * static_cast<float>(i + 1) / kDots);
        // Sine for x and minus cosine for y start at the top and go clockwise, since surface y
        // points down: dot 2 of 8 sits at the far right.
        engine::ProceduralArt::FillCircle(s, c + r * std::sin(a), c - r * std::cos(a), size_i,
                                          engine::Color{1, 1, 1, alpha});
    }
    return engine::Sprite::FromSurface(s, 100.f, UiKit::kSpriteSpinner);
}

// Everything is captured by value, the name included, because the drawing function outlives this
// call and the caller's arguments.
void AddIcon(const std::string& name, engine::IconKind kind, engine::Color colour) {
    engine::Assets::AddSprite(name, [=] { return engine::ProceduralArt::Icon(kind, kIconPixels, colour, 100.f, name); });
}

// The accent is the icon's second colour, white unless given.
void AddItemIcon(const std::string& name, ItemIcon icon, engine::Color colour, engine::Color accent = {1, 1, 1, 1}) {
    engine::Assets::AddSprite(name, [=] { return ItemIcons::Sprite(icon, kIconPixels, colour, accent, 100.f, name); });
}

}  // namespace

void UiKit::RegisterSprites() {
    // The circle's name stands for the whole set. This early return makes repeated calls cheap,
    // which the builders below rely on.
    if (engine::Assets::HasSprite(kSpriteCircle)) return;
    engine::Assets::AddSprite(kSpriteCircle, engine::ProceduralArt::Circle(kIconPixels, {1, 1, 1, 1}, 100.f,
                                                                           kSpriteCircle));
    // Circle and spinner are drawn right here; the icons below are only stored as functions.
    engine::Assets::AddSprite(kSpriteSpinner, Spinner(kIconPixels));
    AddItemIcon(kSpriteCoin, ItemIcon::Coin, Palette::Coin);
    AddItemIcon(kSpriteGem, ItemIcon::Gem, Palette::Gem);
    AddIcon(kSpritePause, engine::IconKind::Pause, {1, 1, 1, 1});
    AddIcon(kSpritePlay, engine::IconKind::Play, {1, 1, 1, 1});
    AddIcon(kSpriteHome, engine::IconKind::Home, {1, 1, 1, 1});
    AddIcon(kSpriteClose, engine::IconKind::Close, {1, 1, 1, 1});
    AddIcon(kSpriteArrowLeft, engine::IconKind::ArrowLeft, {1, 1, 1, 1});
    AddIcon(kSpriteArrowRight, engine::IconKind::ArrowRight, {1, 1, 1, 1});
    AddIcon(kSpriteStar, engine::IconKind::Star, {1, 1, 1, 1});
    AddItemIcon(kSpriteRocket, ItemIcon::Rocket, Palette::TextPrimary, Palette::Danger);
}

// Going through here gives a canvas the game's minimum text size; one created directly from the
// engine doesn't get it from this code.
engine::Canvas* UiKit::Canvas(const std::string& name, int sortingOrder, engine::Transform* parent) {
    engine::Canvas* canvas = engine::Canvas::Create(name, sortingOrder, parent);
    canvas->minTextPixels = kMinTextPixels;
    return canvas;
}

// Returns null when the object has no UiRect, so check the result unless the object is known to
// have one.
engine::UiRect* UiKit::FullRect(engine::GameObject* go) {
    engine::UiRect* r = engine::UiRect::Of(go);
    if (r) r->Stretch();
    return r;
}

// A bare container as large as its parent. It has no image, so it draws nothing and only serves to
// move or hide its children together.
engine::UiRect* UiKit::Group(engine::UiRect* parent, const std::string& name) {
    engine::UiRect* r = engine::UiRect::Create(name, parent);
    r->Stretch();
    return r;
}

engine::Image* UiKit::Panel(engine::UiRect* parent, engine::Vec2 size, const std::string& name,
                            engine::Color colour) {
    engine::UiRect* r = engine::UiRect::Create(name, parent);
    r->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* img = r->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(img, colour, kRadius, true);
    return img;
}

// The label covers its whole parent, so the alignment alone decides where the text appears. To put
// text in a smaller spot, give it a smaller parent or change its rect afterwards.
engine::Text* UiKit::Label(engine::UiRect* parent, const std::string& text, float size, engine::Color colour,
                           bool bold, engine::Text::Align align, const std::string& name) {
    engine::UiRect* r = engine::UiRect::Create(name, parent);
    r->Stretch();
    auto* t = r->gameObject()->Add<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetBold(bold);
    t->color = colour;
    t->alignment = align;
    t->raycastTarget = false;  // the element under it takes the touch
    return t;
}

ButtonBase* UiKit::Button(engine::UiRect* parent, const std::string& label, ButtonStyle style, engine::Vec2 size,
                          const std::string& name) {
    // For the icon style the label isn't text but the name of the sprite to show.
    if (style == ButtonStyle::Icon) return IconButton(parent, label, size, name);
    // Only the height has a minimum; the width is taken as given, so the caller must leave room
    // for the label.
    size.y = std::max(size.y, kButtonHeight);
    engine::UiRect* r = engine::UiRect::Create(name.empty() ? "Button " + label : name, parent);
    r->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* img = r->gameObject()->Add<engine::Image>();
    const bool primary = style == ButtonStyle::Primary;
    engine::UiArt::MakeRounded(img, primary ? Palette::Accent : Palette::PanelLight, kRadius, true);
    auto* button = r->gameObject()->Add<ButtonBase>();
    button->targetGraphic = img;
    // The text is added last, as a child of the button, and lets touches through to the rounded
    // image. Dark text goes on the bright accent, light text on the panel colour.
    Label(r, label, kButtonText, primary ? Palette::TextDark : Palette::TextPrimary, true);
    return button;
}

ButtonBase* UiKit::IconButton(engine::UiRect* parent, const std::string& iconName, engine::Vec2 size,
                              const std::string& name) {
    RegisterSprites();
    // Each side is raised to the minimum on its own, so a wide, low request stays wide but becomes
    // tall enough to press.
    size = {std::max(size.x, kIconSize), std::max(size.y, kIconSize)};
    engine::UiRect* r = engine::UiRect::Create(name.empty() ? "Button " + iconName : name, parent);
    r->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* disc = r->gameObject()->Add<engine::Image>();
    disc->sprite = engine::Assets::Sprite(kSpriteCircle);
    disc->color = Palette::PanelLight;
    // In a box that isn't square the disc stays round and fits the shorter side.
    disc->preserveAspect = true;
    auto* button = r->gameObject()->Add<ButtonBase>();
    button->targetGraphic = disc;
    // Measured from the shorter side, as the disc is: a 200 × 150 box gives a symbol of 84. Its
    // diagonal is about 0.79 of the disc's width, so even the corners stay inside.
    const float side = std::min(size.x, size.y) * 0.56f;
    engine::Image* icon = Icon(r, iconName, {side, side});
    // Icon() leaves touches at the image's default, so they are turned off here; the disc is the
    // part to be pressed.
    icon->raycastTarget = false;
    return button;
}

// Any registered sprite name works, not just the kit's own; other sets must be registered before
// this call. The picture keeps its proportions inside the given size.
engine::Image* UiKit::Icon(engine::UiRect* parent, const std::string& spriteName, engine::Vec2 size,
                           const std::string& name, engine::Color colour) {
    RegisterSprites();
    engine::UiRect* r = engine::UiRect::Create(name, parent);
    r->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* img = r->gameObject()->Add<engine::Image>();
    img->sprite = engine::Assets::Sprite(spriteName);
    img->color = colour;
    img->preserveAspect = true;
    return img;
}

engine::Image* UiKit::Dim(engine::UiRect* parent, const std::string& name) {
    engine::UiRect* r = engine::UiRect::Create(name, parent);
    // Reaches past the canvas on every side, so a taller phone never shows a gap.
    r->Stretch({-200, -200}, {-200, -200});
    auto* img = r->gameObject()->Add<engine::Image>();
    img->color = Palette::Dim;
    // Takes the touches that land on it, so that what lies beneath can't be pressed while the
    // screen is dimmed. Controls meant to stay usable must be placed above it.
    img->raycastTarget = true;
    return img;
}

// Turns an ordinary slider into a display-only progress bar by switching off input and hiding the
// knob. The parts are found by the child names MakeSlider gives them; if a name changes there, the
// matching step here is skipped without an error.
engine::Slider* UiKit::Bar(engine::UiRect* parent, const std::string& name, engine::Vec2 size,
                          engine::Color track) {
    engine::Slider* s = engine::UiFactory::MakeSlider(parent, name, size, Palette::Accent);
    s->interactable = false;
    // With no transition, being non-interactable doesn't alter the bar's look.
    s->transition = engine::Selectable::Transition::None;
    if (engine::Transform* handle = s->transform()->Find("Handle Slide Area/Handle"))
        handle->gameObject()->SetActive(false);
    if (engine::Transform* bg = s->transform()->Find("Background"))
        if (auto* img = bg->gameObject()->Get<engine::Image>()) img->color = track;
    // Without the knob the fill can run the whole track.
    if (engine::Transform* area = s->transform()->Find("Fill Area")) {
        auto* r = area->gameObject()->Get<engine::UiRect>();
        // Zero extra width makes the area exactly as wide as its anchors span; the height stays as
        // built. The fill's own offsets are cleared below for the same reason.
        r->sizeDelta = {0, r->sizeDelta.y};
        if (engine::Transform* fill = area->Find("Fill"))
            fill->gameObject()->Get<engine::UiRect>()->SetOffsets({0, 0}, {0, 0});
    }
    // Touches pass through to whatever is behind the bar.
    if (auto* hit = s->gameObject()->Get<engine::Image>()) hit->raycastTarget = false;
    // Starts empty without telling listeners, since no real change of value has happened yet.
    s->SetValueWithoutNotify(0);
    return s;
}

}  // namespace game
