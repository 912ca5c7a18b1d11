#include "game/content/BallSkins.h"

#include "engine/core/Assets.h"
#include "engine/render/ProceduralArt.h"
#include "game/content/Palette.h"
#include "game/play/PlayLayout.h"

namespace game {

const std::vector<BallSkin>& BallSkins::All() {
    static const std::vector<BallSkin> skins = {
        {"Basic", Palette::Ball},
    };
    return skins;
}

int BallSkins::Count() { return static_cast<int>(All().size()); }

int BallSkins::Valid(int skin) { return skin >= 0 && skin < Count() ? skin : 0; }

std::string BallSkins::SpriteName(int skin) { return "skin_" + All()[Valid(skin)].ballName; }

std::string BallSkins::TemplatePath(int skin) { return "Play/Ball" + std::to_string(Valid(skin)); }

float BallSkins::ColliderRadius() { return PlayLayout::kBallRadius; }

void BallSkins::RegisterSprites() {
    if (engine::Assets::Sprite(SpriteName(0))) return;
    // 48 pixels across a 0.24-unit ball: sharper than any window we ship draws it.
    constexpr int kPixels = 48;
    const float ppu = kPixels / (2 * PlayLayout::kBallRadius);
    for (int i = 0; i < Count(); ++i)
        engine::Assets::AddSprite(SpriteName(i),
                                  engine::ProceduralArt::Circle(kPixels, All()[i].color, ppu, SpriteName(i)));
}

}  // namespace game
