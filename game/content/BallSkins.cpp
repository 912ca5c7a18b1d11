/*
 * Builds the skin table once, on first use, and answers lookups on it by skin number. Names and
 * paths go through Valid, which swaps a number outside the table for 0, so the index made from it
 * stays in range. Equipped applies the same range test, and then an ownership test, to the stored
 * choice and logs a warning when either fails. RegisterSprites hands the asset store functions
 * that read the same table later, when a picture is wanted.
 */
#include "game/content/BallSkins.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "game/content/BallSkinArt.h"
#include "game/content/Palette.h"
#include "game/data/GameData.h"
#include "game/content/PlayLayout.h"

namespace game {
namespace {

// Priced for what runs pay (a run of twenty-odd turns pays a few tens of coins, an advert
// 3 coins or 1 gem): the first coin skin after two or three runs, the dearest after weeks.
BallSkin Skin(int n, const char* name, CostType type, int cost, SkinPattern pattern, float glow = 0,
              bool trail = false) {
    // n picks the ink, while the lookups find a skin by its place in the table, so each row's n
    // must equal its place or the skin gets another's colours.
    const Palette::SkinInk& ink = Palette::SkinInks[n];
    return {name, type, cost, ink.base, ink.accent, ink.rim, pattern, glow, trail};
}

std::vector<BallSkin> BuildTable() {
    using C = CostType;
    using P = SkinPattern;
    std::vector<BallSkin> t = {
        Skin(0, "Basic", C::Default, 0, P::Solid),
        Skin(1, "Ember", C::Coin, 60, P::Gradient),
        Skin(2, "Mint", C::Coin, 120, P::Dots),
        Skin(3, "Candy", C::Coin, 200, P::Stripes),
        Skin(4, "Ocean", C::Ads, 0, P::Rings),
        Skin(5, "Lemon", C::Coin, 350, P::Meridian),
        Skin(6, "Checker", C::Coin, 500, P::Checker),
        Skin(7, "Grape", C::Gem, 5, P::Halves),
        Skin(8, "Sunset", C::Ads, 0, P::Gradient),
        Skin(9, "Orbit", C::Coin, 800, P::Band),
        Skin(10, "Frost", C::Gem, 10, P::Meridian, 0.7f),
        Skin(11, "Zebra", C::Coin, 1200, P::Stripes),
        Skin(12, "Volt", C::Ads, 0, P::Halves, 0.5f),
        Skin(13, "Lava", C::Coin, 2000, P::Swirl, 0.45f, true),
        Skin(14, "Star", C::Gem, 20, P::Star),
        Skin(15, "Melon", C::Coin, 3000, P::Meridian),
        Skin(16, "Nebula", C::Gem, 35, P::Swirl, 0.6f),
        Skin(17, "Target", C::Ads, 0, P::Rings),
        Skin(18, "Comet", C::Coin, 5000, P::Solid, 0.8f, true),
        Skin(19, "Ruby", C::Gem, 50, P::Checker, 0.35f),
        Skin(20, "Aurora", C::Coin, 8000, P::Gradient, 0.55f, true),
        Skin(21, "Eclipse", C::Gem, 80, P::Solid, 0.9f),
        Skin(22, "Plasma", C::Ads, 0, P::Swirl, 0.65f, true),
        Skin(23, "Royal", C::Coin, 15000, P::Cross, 0.6f, true),
    };
    // This checks the inks, not the rows. A new skin takes a row at the end, so that stored
    // numbers keep their meaning, an ink, and a new number here.
    static_assert(Palette::SkinInkCount == 24, "one ink per skin");
    return t;
}

}  // namespace

const std::vector<BallSkin>& BallSkins::All() {
    static const std::vector<BallSkin> skins = BuildTable();
    return skins;
}

int BallSkins::Count() { return static_cast<int>(All().size()); }

int BallSkins::Valid(int skin) { return skin >= 0 && skin < Count() ? skin : 0; }

int BallSkins::Equipped() {
    const int stored = GameData::SelectBallNum();
    if (stored < 0 || stored >= Count()) {
        engine::Log::Warning("Ball skin " + std::to_string(stored) + " is not available (not in the skin table); using skin 0");
        return 0;
    }
    // The range test comes first, so BallUnlock is asked only about numbers in the table. Skin 0
    // skips the ownership test, being the fallback itself.
    if (stored != 0 && !GameData::BallUnlock(stored)) {
        engine::Log::Warning("Ball skin " + std::to_string(stored) + " is not available (not owned); using skin 0");
        return 0;
    }
    return stored;
}

std::string BallSkins::SpriteName(int skin) { return "skin_" + All()[Valid(skin)].ballName; }

std::string BallSkins::PlaySpriteName(int skin) { return "ball_" + All()[Valid(skin)].ballName; }

std::string BallSkins::TemplatePath(int skin) { return "Play/Ball" + std::to_string(Valid(skin)); }

float BallSkins::ColliderRadius() { return PlayLayout::kBallRadius; }

void BallSkins::RegisterSprites() {
    // Skin 0's list picture stands for the whole set: once it is registered, the loop is not run
    // again.
    if (engine::Assets::HasSprite(SpriteName(0))) return;
    // Drawn when first shown: a skin nobody looks at costs nothing at start-up.
    for (int i = 0; i < Count(); ++i) {
        // i is captured by value because the function runs after the loop has ended.
        engine::Assets::AddSprite(SpriteName(i), [i] { return BallSkinArt::ListPicture(All()[i], SpriteName(i)); });
        engine::Assets::AddSprite(PlaySpriteName(i),
                                  [i] { return BallSkinArt::PlayPicture(All()[i], PlaySpriteName(i)); });
    }
}

}  // namespace game
