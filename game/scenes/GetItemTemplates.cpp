// The reward icons that fly to the coin and gem bar: small UI pictures, pooled.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"

namespace game {
namespace {

// A little smaller than the bar's own icons, so that a burst reads as many coins.
constexpr float kIconSize = 56;

engine::GameObject* BuildIcon(const std::string& name, const std::string& sprite) {
    engine::UiRect* r = engine::UiRect::Create(name);
    r->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kIconSize, kIconSize});
    auto* img = r->gameObject()->Add<engine::Image>();
    img->SetSprite(engine::Assets::Sprite(sprite));
    img->preserveAspect = true;
    img->raycastTarget = false;  // a flying picture never takes a touch
    return r->gameObject();
}

}  // namespace

void RegisterGetItemTemplates() {
    engine::Assets::AddTemplate("UI/ItemCoin", {"ItemCoin", [] { return BuildIcon("ItemCoin", UiKit::kSpriteCoin); }});
    engine::Assets::AddTemplate("UI/ItemGem", {"ItemGem", [] { return BuildIcon("ItemGem", UiKit::kSpriteGem); }});
}

}  // namespace game
