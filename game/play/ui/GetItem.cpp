#include "game/play/ui/GetItem.h"

#include <climits>

#include "engine/app/Trace.h"
#include "game/data/GameData.h"
#include "game/play/ui/GetItemObject.h"

namespace game {
namespace {

int SaturatingAdd(int total, int add) {
    const long long sum = static_cast<long long>(total) + add;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

}  // namespace

void GetItem::GetCoin(int value, engine::Vec2 /*firstPos*/) {
    GameData::SetCoin(SaturatingAdd(GameData::Coin(), value));
    engine::Trace::Event("grant", {{"kind", "coin"}, {"value", value}});
    if (GetItemObject* spawner = _itemCoin.Get()) spawner->GetItem(value, {}, false);
}

void GetItem::GetGem(int value, engine::Vec2 /*firstPos*/) {
    GameData::SetGem(SaturatingAdd(GameData::Gem(), value));
    engine::Trace::Event("grant", {{"kind", "gem"}, {"value", value}});
    if (GetItemObject* spawner = _itemGem.Get()) spawner->GetItem(value, {}, false);
}

}  // namespace game
