#pragma once
// The game's own marks, drawn by code: the "VOLLEY" wordmark (the splash logo and the
// home screen's title mark) and the title picture (a field of bricks with a volley on
// its way up). Registered once as sprites under the names below.
#include <string>

namespace game {

class LogoArt {
public:
    static inline const std::string kSpriteWordmark = "logo/wordmark";
    static inline const std::string kSpriteTitlePicture = "logo/title";

    // Draws and registers both; later calls do nothing.
    static void RegisterSprites();
};

}  // namespace game
