/*
 * Stores a grant in the wallet before playing its burst, so the amount counts even when no spawner
 * is set.
 */
#include "game/scenes/GetItem.h"

#include "game/data/Wallet.h"
#include "game/scenes/GetItemObject.h"

namespace game {

void GetItem::GetCoin(int value, engine::Vec2 /*firstPos*/) {
    Wallet::Grant(Currency::Coin, value, Reveal::ByBurst);
    Burst(ItemGetType::Coin, value);
}

void GetItem::GetGem(int value, engine::Vec2 /*firstPos*/) {
    Wallet::Grant(Currency::Gem, value, Reveal::ByBurst);
    Burst(ItemGetType::Gem, value);
}

void GetItem::Burst(ItemGetType type, int value) {
    GetItemObject* spawner = (type == ItemGetType::Coin ? _itemCoin : _itemGem).Get();
    // With false the spawner picks the icon count from its table: 25 coins fly as 5 icons.
    if (spawner) spawner->GetItem(value, {}, false);
}

}  // namespace game
