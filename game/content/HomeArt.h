#pragma once
// Pictures of the home screen, drawn by code: the four hub icons (shop, skins, profile,
// ranking), the settings gear, the link icons and the default avatar. The icons are white
// so an image's colour tints them.
#include <string>

namespace game {

class HomeArt {
public:
    static inline const std::string kSpriteShop = "home/icon_shop";
    static inline const std::string kSpriteSkins = "home/icon_skins";
    static inline const std::string kSpriteProfile = "home/icon_profile";
    static inline const std::string kSpriteRanking = "home/icon_ranking";
    static inline const std::string kSpriteSettings = "home/icon_settings";
    static inline const std::string kSpriteReview = "home/icon_review";
    static inline const std::string kSpriteGames = "home/icon_games";
    static inline const std::string kSpriteSocial = "home/icon_social";
    static inline const std::string kSpriteAvatar = "home/avatar_default";
    // The settings dimmer's picture: the popup dim in its pixels, so that the image's own
    // alpha runs from 0 (clear) to 1 (dimmed).

    // Draws and registers every picture above; later calls do nothing.
    static void RegisterSprites();
};

}  // namespace game
