/*
 * Grants coins or gems: the balance in GameData changes first, then the grant is traced, and last
 * the spawner is told the amount. Without a spawner the grant still counts.
 */
#include "game/play/ui/GetItem.h"

#include "engine/app/Trace.h"
#include "game/data/GameData.h"
#include "game/play/ui/GetItemObject.h"

namespace game {

void GetItem::GetCoin(int value, engine::Vec2 /*firstPos*/) {
    GameData::AddCoin(value);
    engine::Trace::Event("grant", {{"kind", "coin"}, {"value", value}});
    if (GetItemObject* spawner = _itemCoin.Get()) spawner->GetItem(value, {}, false);
}

void GetItem::GetGem(int value, engine::Vec2 /*firstPos*/) {
    GameData::AddGem(value);
    engine::Trace::Event("grant", {{"kind", "gem"}, {"value", value}});
    if (GetItemObject* spawner = _itemGem.Get()) spawner->GetItem(value, {}, false);
}

}  // namespace game
