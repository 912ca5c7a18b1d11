#pragma once
// Pictures of the shop: piles of coins for the coin offers (more coins for the dearer
// offer) and the free rewards' coin and gem with an advert badge. Registered by name.
#include <string>

namespace game {

class ShopArt {
public:
    // "shop/coins_0" … "shop/coins_2": 2, 3 and 6 coins; each 180 canvas units square.
    static std::string CoinPile(int offer);
    // "shop/free_gem", "shop/free_coin": the reward with a small play badge.
    static inline const std::string kFreeGem = "shop/free_gem";
    static inline const std::string kFreeCoin = "shop/free_coin";

    // Draws and registers the pictures; later calls do nothing.
    static void RegisterSprites();
};

}  // namespace game
