/*
 * Holds the fixed table of profile icons and turns each entry into a named sprite. An icon's
 * position in the table is its number, and that number also picks its sprite name and its disc
 * colour. Registration only stores drawing functions; fetching the sprite list registers them
 * first and then looks each one up.
 */
#include "game/content/ProfileIcons.h"

#include "engine/core/Assets.h"
#include "game/content/IconArt.h"
#include "game/content/Palette.h"

namespace game {

// Add new icons at the end: moving an entry changes its number, and with it the picture and price
// behind every stored number.
const std::vector<ProfileIcon>& ProfileIcons::All() {
    // Cheap coin icons first, then gem icons; prices climb with the page.
    static const std::vector<ProfileIcon> icons = {
        {"Ball", CostType::Default, 0, IconSymbol::Ball},
        {"Star", CostType::Coin, 50, IconSymbol::Star},
        {"Heart", CostType::Coin, 80, IconSymbol::Heart},
        {"Bolt", CostType::Coin, 120, IconSymbol::Bolt},
        {"Leaf", CostType::Coin, 150, IconSymbol::Leaf},
        {"Moon", CostType::Coin, 200, IconSymbol::Moon},
        {"Note", CostType::Coin, 300, IconSymbol::Note},
        {"Cat", CostType::Coin, 500, IconSymbol::Cat},
        {"Flame", CostType::Gem, 10, IconSymbol::Flame},
        {"Ghost", CostType::Gem, 15, IconSymbol::Ghost},
        {"Planet", CostType::Gem, 20, IconSymbol::Planet},
        {"Rocket", CostType::Gem, 30, IconSymbol::Rocket},
        {"Diamond", CostType::Gem, 40, IconSymbol::Diamond},
        {"Crown", CostType::Gem, 60, IconSymbol::Crown},
    };
    return icons;
}

int ProfileIcons::Count() { return static_cast<int>(All().size()); }

std::string ProfileIcons::SpriteName(int id) { return "icon_" + std::to_string(id); }

void ProfileIcons::RegisterSprites() {
    if (engine::Assets::HasSprite(SpriteName(0))) return;
    for (int i = 0; i < Count(); ++i) {
        // The number is captured by value because the function may run after the loop has ended.
        engine::Assets::AddSprite(SpriteName(i), [i] {
            // With 14 icons and 14 inks none repeats; an icon 14 would wrap round to ink 0.
            const engine::Color ink = Palette::ProfileIconInks[i % Palette::ProfileIconInkCount];
            return IconArt::ProfileIcon(All()[static_cast<size_t>(i)].symbol, ink, SpriteName(i));
        });
    }
}

std::vector<std::shared_ptr<engine::Sprite>> ProfileIcons::Sprites() {
    RegisterSprites();
    std::vector<std::shared_ptr<engine::Sprite>> v;
    for (int i = 0; i < Count(); ++i) v.push_back(engine::Assets::Sprite(SpriteName(i)));
    return v;
}

}  // namespace game
