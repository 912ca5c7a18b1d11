#include "game/scenes/GetItemObject.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiRect.h"
#include "game/data/Data.h"
#include "game/scenes/CoinGem.h"
#include "game/pool/PoolManager.h"
#include "game/scenes/GetItem.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {
namespace {

// How far (canvas units) the icons scatter around the start point before they fly; the
// burst's unit circle scaled to the bar's icon size.
constexpr float kScatter = 0.9f * 100.f;

}  // namespace

int GetItemObject::IconCount(int value, bool ignore) {
    if (ignore || value == 1) return value;
    if (value <= 10) return 3;  // also any amount below 1
    if (value <= 50) return 5;
    if (value <= 100) return 7;
    if (value <= 300) return 9;
    if (value <= 500) return 11;
    if (value <= 1000) return 13;
    return 20;
}

void GetItemObject::OnStart() {
    if (engine::Scenes::Active().name == Data::scene_home) PoolManager::CreatePool(pItem, 20, false, 0);
}

engine::Vec2 GetItemObject::TargetPosition() const {
    game::GetItem* owner = Get<game::GetItem>();
    engine::Transform* target = nullptr;
    if (owner) target = itemGetType == ItemGetType::Coin ? owner->posCoin.Get() : owner->posGem.Get();
    auto* self = Get<engine::UiRect>();
    auto* to = target ? target->gameObject()->Get<engine::UiRect>() : nullptr;
    if (!self || !to) return last;
    // The target's pivot, in canvas units, then in this rectangle's own units.
    const engine::Vec2 onCanvas = to->ToCanvas().Apply({0, 0});
    return self->ToCanvas().Inverse().Apply(onCanvas);
}

void GetItemObject::GetItem(int value, engine::Vec2 /*f*/, bool ignore) {
    engine::Log::Info("GetItem > " + std::to_string(value));
    count = std::max(IconCount(value, ignore), 0);
    last = TargetPosition();
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlayEffect(itemGetType == ItemGetType::Coin ? SoundList::sound_common_sfx_coin
                                                        : SoundList::sound_common_sfx_gem,
                       1);
    for (int i = 0; i < count; ++i) StartRoutine(ItemCo());

    // The counter follows 0.8 s later: a wait, then a move of this object onto itself.
    engine::Ref<GetItemObject> self = this;
    engine::Transform* t = transform();
    engine::tween::LocalMove(t, t->localPosition(), 0.15f).Delay(0.65f).OnComplete([self, value] {
        if (GetItemObject* o = self.Get()) o->RefreshCounter(value);
    });
}

void GetItemObject::RefreshCounter(int value) {
    PlayManager* pm = PlayManager::Instance();
    CommonUI* ui = pm ? pm->commonUI.Get() : nullptr;
    CoinGem* bar = ui ? ui->_CoinGem.Get() : nullptr;
    if (!bar) return;
    if (itemGetType == ItemGetType::Coin) bar->SetCoin(value);
    else bar->SetGem(value);
}

engine::Routine GetItemObject::ItemCo() {
    const float d = engine::Random::Cosmetic().Range(0.f, 0.15f);
    co_await engine::Seconds(d);
    engine::GameObject* icon = pItem ? PoolManager::Spawn(pItem, {}, 0) : nullptr;
    if (!icon) co_return;
    engine::Ref<engine::GameObject> iconRef = icon;
    engine::Transform* t = icon->transform();
    t->SetParent(transform(), false);
    t->SetLocalPosition({first.x, first.y, 0});
    t->SetLocalScale({1, 1, 1});
    const engine::Vec2 scatter = first + engine::Random::Cosmetic().InsideUnitCircle() * kScatter;
    engine::tween::LocalMove(t, {scatter.x, scatter.y, 0}, 0.2f).SetEase(engine::Ease::OutSine);
    co_await engine::Seconds(d + 0.15f);
    if (!iconRef) co_return;
    engine::tween::Kill(t);
    engine::tween::LocalMove(t, {last.x, last.y, 0}, 0.5f).SetEase(engine::Ease::InCubic);
    co_await engine::Seconds(0.5f);
    if (engine::GameObject* go = iconRef.Get()) {
        // The pool lives in the scene; one that went with a scene change takes nothing back.
        if (PoolManager::GetPool(go)) PoolManager::Despawn(go, 0);
        else engine::Destroy(go);
    }
    co_await engine::Seconds(0.25f);
}

}  // namespace game
