#include "game/play/ui/ComboEffect.h"

#include <string>

#include "engine/core/Trace.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/play/CtrGame.h"
#include "game/pool/PoolManager.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/TiltCamera.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

std::string ComboEffect::SpriteName(int combo) { return "Play/Combo" + std::to_string(combo); }

std::shared_ptr<engine::Sprite> ComboEffect::ComboSprite(int combo) { return engine::Assets::Sprite(SpriteName(combo)); }

namespace {

std::string BreakSound(int c) {
    if (c <= 1) return SoundList::sound_play_sfx_block1_destory();
    if (c <= 3) return SoundList::sound_play_sfx_block2_destory();
    if (c <= 5) return SoundList::sound_play_sfx_block3_destory();
    if (c <= 7) return SoundList::sound_play_sfx_block4_destory();
    if (c <= 9) return SoundList::sound_play_sfx_block5_destory();
    return SoundList::sound_play_sfx_block6_dsstory();
}

}  // namespace

void ComboEffect::SetCombo() {
    CtrGame* game = CtrGame::instance();
    if (!game) return;
    const int c = game->comboCount;
    if (engine::Trace::Enabled()) engine::Trace::Event("combo", {{"count", c}});

    // 1. The picture of this combo in both renderers.
    CtrUI* ui = CtrUI::instance();
    if (ui && !game->IsVerifying() && c >= 1 && c <= static_cast<int>(ui->spriteCombo.size())) {
        auto& sprite = ui->spriteCombo[static_cast<size_t>(c - 1)];
        if (!sprite) sprite = ComboSprite(c);
        if (imageCombo) imageCombo->sprite = sprite;
        if (imageCombo_overay) imageCombo_overay->sprite = sprite;
    }

    // 2. The break sound; at 10 the lucky bonus comes first.
    if (c >= 10 && ui) ui->LuckyBonus();
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(BreakSound(c), 1);

    // 3. Pop in.
    engine::Transform* t = transform();
    engine::tween::Kill(t);
    t->SetLocalScale(static_cast<float>(c) + 0.5f);
    engine::tween::Scale(t, 1.f, 0.15f).SetEase(engine::Ease::OutBounce);

    // 4. Shake, 5. score.
    if (TiltCamera* cam = game->tiltCamera.Get()) cam->Shaking(static_cast<float>(c) * 0.02f);
    game->turnScore += c * 10;

    // 6. Opaque at once, then both fade; the picture's fade ends the effect. Alpha only,
    // held high and dropped late: a bright label half see-through over the violet field
    // reads as a muddy brown, so it spends as little of its life there as it can.
    engine::SpriteRenderer* picture = imageCombo.Get();
    engine::SpriteRenderer* overlay = imageCombo_overay.Get();
    if (overlay) {
        engine::tween::Kill(overlay);
        overlay->color.a = 1;
        engine::tween::Fade(overlay, 0.f, 1.f).SetEase(engine::Ease::InCubic);
    }
    engine::Ref<engine::GameObject> self = gameObject();
    if (picture) {
        engine::tween::Kill(picture);
        picture->color.a = 1;
        engine::tween::Fade(picture, 0.f, 1.f).SetEase(engine::Ease::InCubic).Delay(0.15f).OnComplete([self] {
            if (engine::GameObject* go = self.Get()) PoolManager::Despawn(go, 0);
        });
    } else {
        PoolManager::Despawn(gameObject(), 1.15f);
    }
}

}  // namespace game
