// The fast-forward button: a small pill at the bottom centre of the HUD, level with the
// call-back button (bottom left) and clear of the rocket (bottom right). Hidden (scale 0)
// until a volley has run for 3 s.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"
#include "game/play/ui/FastForward.h"
#include "game/play/ui/PlayExtras.h"
#include "game/content/ButtonBase.h"

namespace game {
namespace {

constexpr engine::Vec2 kSize{150, 88};
constexpr float kCentreY = UiKit::kMargin + 16 + 52;  // the call-back button's centre line

engine::GameObject* BuildButtonSpeed() {
    UiKit::RegisterSprites();
    // A root filling the HUD (it takes no touches), so the button is placed against it.
    engine::UiRect* root = engine::UiRect::Create("ButtonSpeed");
    root->Stretch();
    auto* ff = root->gameObject()->Add<FastForward>();
    engine::UiRect* holder = engine::UiRect::Create("SpeedHolder", root);
    holder->Place({0.5f, 0}, {0.5f, 0.5f}, {0, kCentreY}, kSize);
    ButtonBase* button = UiKit::Button(holder, "x2", ButtonStyle::Secondary, kSize, "ButtonSpeedFace");
    engine::Ref<FastForward> ref = ff;
    button->onClick.AddListener([ref] {
        if (ref) ref->Click_Speed();
    });
    ff->button = holder->gameObject();
    ff->face = button->gameObject()->Get<engine::Image>();
    ff->label = button->gameObject()->GetInChildren<engine::Text>();
    holder->transform()->SetLocalScale(0.f);
    return root->gameObject();
}

}  // namespace

void RegisterFastForwardTemplate() { engine::Assets::AddTemplate("Play/ButtonSpeed", {"ButtonSpeed", BuildButtonSpeed}); }

}  // namespace game
