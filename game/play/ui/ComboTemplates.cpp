// Templates of the combo and bonus effects: the pooled combo picture (a world object) and
// the banners of the HUD ("ALL CLEAR" with its "x2" skin, "LUCKY!").
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonBanner.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/ComboArt.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/play/ui/ComboEffect.h"
#include "game/play/ui/ComboEffectText.h"
#include "game/play/ui/PlayExtras.h"

namespace game {

namespace {

using engine::Ease;
using engine::SkeletonBanner;
using engine::Vec2;
using Property = SkeletonBanner::Property;
// With this as the reference, the positions given to Place below are offsets from the parent's
// centre, y upward.
constexpr Vec2 kCentre{0.5f, 0.5f};

// Combo pictures draw over the bricks and balls; the overlay over the picture.
constexpr int kComboOrder = 40;

// Two renderers on separate children, because ComboEffect::SetCombo gives both the same sprite but
// fades them on different schedules: the overlay at once, the picture 0.15 s later. It scales the
// root, so both pop as one.
engine::GameObject* BuildComboEffect() {
    auto* root = engine::GameObject::Create("ComboEffect");
    root->SetActive(false);  // wired first, created when the pool hands it out
    auto* picture = engine::GameObject::Create("Picture", root->transform());
    auto* pr = picture->Add<engine::SpriteRenderer>();
    pr->sortingOrder = kComboOrder;  // its picture is the combo's, set as it shows
    auto* overlay = engine::GameObject::Create("Overlay", root->transform());
    // A second copy over the picture that fades first: the pop reads as a flash.
    auto* orr = overlay->Add<engine::SpriteRenderer>();
    // SetCombo resets only the alpha on each reuse, so the white tint set here is the one that
    // stays.
    orr->color = {1, 1, 1, 1};
    orr->sortingOrder = kComboOrder + 1;
    auto* effect = root->Add<ComboEffect>();
    effect->imageCombo = pr;
    effect->imageCombo_overay = orr;
    root->SetActive(true);
    return root;
}

// Returns the same rect so that creating and placing fit in one expression.
engine::UiRect* Place(engine::UiRect* r, Vec2 pos, Vec2 size) {
    r->Place(kCentre, kCentre, pos, size);
    return r;
}

// Here the object's name comes before the shown text; UiKit::Label takes the text first and the
// name last. Place then sets the position and box.
engine::Text* Label(engine::UiRect* parent, const std::string& name, const std::string& text, float size,
                    engine::Color colour, Vec2 pos, Vec2 box) {
    engine::Text* t = UiKit::Label(parent, text, size, colour, true, engine::Text::Align::MiddleCenter, name);
    Place(t->rect(), pos, box);
    return t;
}

// "ALL CLEAR": a violet ribbon that pops in, a yellow "x2" badge on the second and later
// all clears in a row, and the bonus "+100" / "+200" that grows in under it.
void BuildAllClear(engine::UiRect* root, ComboEffectText* fx) {
    // The banner component sits on the outer object, which ComboEffectText switches on and off.
    // The animation moves the body and its children, never this object.
    engine::UiRect* all = Place(engine::UiRect::Create("AllClear", root), {0, 160}, {620, 200});
    auto* banner = all->gameObject()->Add<SkeletonBanner>();

    engine::UiRect* body = Place(engine::UiRect::Create("Body", all), {0, 0}, {620, 200});
    body->gameObject()->Add<engine::CanvasGroup>()->blocksRaycasts = false;  // the animation fades it
    // The dark panel spans y -83 to 67 and the face -70 to 70, so a rim of 13 units shows along
    // the bottom and none at the top.
    engine::Image* shadow = UiKit::Panel(body, {600, 150}, "Ribbon", Palette::BannerRibbonDark);
    shadow->rect()->SetAnchoredPosition({0, -8});
    shadow->raycastTarget = false;
    engine::Image* ribbon = UiKit::Panel(body, {600, 140}, "RibbonFace", Palette::BannerRibbon);
    ribbon->raycastTarget = false;
    engine::UiRect* title = Label(ribbon->rect(), "Title", "ALL CLEAR", UiKit::kTitle * 1.25f,
                                  Palette::TextPrimary, {0, 0}, {580, 100})->rect();
    // Each star reaches 262 + 22 = 284, which leaves 16 units to the ribbon's end at 300.
    for (float x : {-262.f, 262.f}) {
        engine::Image* star = UiKit::Icon(ribbon->rect(), UiKit::kSpriteStar, {44, 44}, "Star", Palette::Accent);
        star->rect()->SetAnchoredPosition({x, 0});
        star->raycastTarget = false;
    }

    engine::Image* badge = UiKit::Icon(body, UiKit::kSpriteCircle, {112, 112}, "X2", Palette::Accent);
    // A child of the body, not of the ribbon face: it fades with the whole banner and sticks out
    // past the top right corner, up to x 318 and y 134.
    badge->rect()->SetAnchoredPosition({262, 78});
    badge->raycastTarget = false;
    Label(badge->rect(), "Text", "x2", UiKit::kHud + 8, Palette::TextDark, {0, 2}, {100, 60});

    // The animation tracks below refer to their targets by these names, so a renamed bone needs
    // its tracks renamed too.
    banner->AddBone("body", body);
    banner->AddBone("title", title);
    banner->AddBone("x2", badge->rect());
    // ComboEffectText::AllClear selects a skin by these exact strings. "None" lists no objects, so
    // the badge belongs to "x2" alone.
    banner->AddSkin("None", {});
    banner->AddSkin("x2", {badge->gameObject()});
    // Name and length are shared with AllClearCo, which plays "animation" and hides the banner
    // after 1.8 s. The body's alpha holds from 0.12 to 1.5 s and reaches 0 at 1.8 s, just as the
    // banner goes; a longer animation would be cut off. The badge stays at scale 0 until 0.25 s,
    // so it lands after the ribbon has popped in.
    banner->AddAnimation({"animation",
                          1.8f,
                          {
                              {"body", Property::Scale, {{0, 0.2f}, {0.22f, 1.08f, Ease::OutBack}, {0.35f, 1}}},
                              {"body", Property::Alpha,
                               {{0, 0}, {0.12f, 1}, {1.5f, 1}, {1.8f, 0, Ease::OutCubic}}},
                              {"title", Property::Y, {{0, -20}, {0.3f, 0, Ease::OutBack}}},
                              {"x2", Property::Scale, {{0, 0}, {0.25f, 0}, {0.45f, 1.2f, Ease::OutBack}, {0.6f, 1}}},
                              {"x2", Property::Rotation, {{0.25f, -30}, {0.6f, 8, Ease::OutBack}, {1.6f, 0}}},
                          }});
    banner->SetSkin("None");
    all->gameObject()->SetActive(false);
    fx->animAllClear = banner;

    // A sibling of the banner, so the body's scale and fade do not affect it. It must stay the
    // direct parent of the text, since that parent is what ComboEffectText scales.
    engine::UiRect* bonus = Place(engine::UiRect::Create("BonusAllClear", root), {0, 10}, {400, 110});
    // "+100" is only a starting text; AllClearCo writes the real bonus before the label grows in.
    engine::Text* text = Label(bonus, "TextAllClear", "+100", UiKit::kScore * 1.25f, Palette::Accent, {0, 0},
                               {400, 110});
    text->gameObject()->SetActive(false);
    bonus->transform()->SetLocalScale(0.f);
    fx->textAllClear = text;
}

// "LUCKY!": a gold burst of stars round a rounded plate, with the bonus under the word.
void BuildLucky(engine::UiRect* root, ComboEffectText* fx) {
    engine::UiRect* lucky = Place(engine::UiRect::Create("Lucky", root), {0, 40}, {560, 360});
    auto* anim = lucky->gameObject()->Add<SkeletonBanner>();

    // LuckyCo scales this object and fades its group, while the animation drives only the
    // children, so tweens and tracks never write to the same rect.
    engine::UiRect* picture = Place(engine::UiRect::Create("ImageLucky", lucky), {0, 0}, {560, 360});
    auto* group = picture->gameObject()->Add<engine::CanvasGroup>();
    group->blocksRaycasts = false;

    engine::UiRect* halo = Place(engine::UiRect::Create("Stars", picture), {0, 0}, {520, 520});
    for (int i = 0; i < 8; ++i) {
        const float a = engine::kPi * 2 * static_cast<float>(i) / 8.f;
        // Even stars are large and far out, odd ones small and closer in, 45 degrees apart.
        const float r = i % 2 ? 190.f : 230.f;
        engine::Image* star = UiKit::Icon(halo, UiKit::kSpriteStar, {i % 2 ? 40.f : 56.f, i % 2 ? 40.f : 56.f},
                                          "Star", i % 2 ? Palette::Coin : Palette::Accent);
        // Flattened to an ellipse to suit the wide plate: star 0 stands at (230, 0), star 1 at
        // about (134, 83) and star 2 at (0, 143), while the plate reaches 220 sideways and 85 up.
        star->rect()->SetAnchoredPosition({r * std::cos(a), r * std::sin(a) * 0.62f});
        star->raycastTarget = false;
    }
    engine::Image* plate = UiKit::Panel(picture, {440, 170}, "Plate", Palette::Accent);
    plate->raycastTarget = false;
    engine::UiRect* word =
        Label(plate->rect(), "Title", "LUCKY!", UiKit::kTitle * 1.4f, Palette::TextDark, {0, 14}, {420, 110})->rect();
    // Fixed text: it has to agree with the 200 that LuckyCo adds and with the combo of 10 at which
    // ComboEffect::SetCombo asks for the bonus.
    Label(plate->rect(), "Bonus", "COMBO x10  +200", UiKit::kSmall + 2, Palette::TextDark, {0, -54}, {420, 34});

    anim->AddBone("stars", halo);
    anim->AddBone("word", word);
    anim->AddBone("plate", plate->rect());
    // Runs 1.5 s, the wait in LuckyCo. There is no alpha track because LuckyCo fades the group
    // itself. The word's pop starts at 0.25 s, once the picture's 0.2 s growth is over.
    anim->AddAnimation({"animation",
                        1.5f,
                        {
                            {"stars", Property::Rotation, {{0, -25}, {1.5f, 20, Ease::OutCubic}}},
                            {"stars", Property::Scale, {{0, 0.6f}, {0.3f, 1.05f, Ease::OutBack}, {1.5f, 1}}},
                            {"word", Property::Scale,
                             {{0, 1}, {0.25f, 1}, {0.35f, 1.12f, Ease::OutQuad}, {0.5f, 1, Ease::OutBack}}},
                            {"plate", Property::Rotation, {{0, -6}, {0.3f, 2, Ease::OutBack}, {0.6f, 0}}},
                        }});
    // Both levels start hidden and both must be switched on: the outer one by Lucky, the picture
    // by LuckyCo a step later.
    picture->gameObject()->SetActive(false);
    lucky->gameObject()->SetActive(false);
    fx->animLucky = anim;
    fx->imageLucky = group;
}

engine::GameObject* BuildComboEffectText() {
    // Comes first because the builders below use the kit's star and circle sprites.
    UiKit::RegisterSprites();
    engine::UiRect* root = engine::UiRect::Create("ComboEffectText");
    root->gameObject()->SetActive(false);  // wired first, created under the HUD
    root->Stretch();
    auto* fx = root->gameObject()->Add<ComboEffectText>();
    BuildAllClear(root, fx);
    BuildLucky(root, fx);
    // Has to follow both builders, which set the references it works on.
    fx->UIReset();
    root->gameObject()->SetActive(true);
    return root->gameObject();
}

}  // namespace

void RegisterComboTemplates() {
    // The check keeps sprites that are already registered if this runs again. The maker captures c
    // by value because it is run after the loop has moved on.
    for (int c = 1; c <= 10; ++c)
        if (!engine::Assets::HasSprite(ComboEffect::SpriteName(c)))  // drawn at the first combo of c
            engine::Assets::AddSprite(ComboEffect::SpriteName(c), [c] { return ComboArt::Picture(c); });
    engine::Assets::AddTemplate("Play/ComboEffect", {"ComboEffect", BuildComboEffect});
    engine::Assets::AddTemplate("Play/ComboEffectText", {"ComboEffectText", BuildComboEffectText});
}

}  // namespace game
