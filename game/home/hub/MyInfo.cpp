/*
 * Fills the player header from GameData and fades it in, easing the experience bar to its new
 * value. The same picture goes to the header and to the settings sheet's avatar, whichever of them
 * is wired. SetMyInfo can be called again at any time, since each tween it starts first kills the
 * one before it on the same target.
 */
#include "game/home/hub/MyInfo.h"

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/content/ProfileIcons.h"
#include "game/data/GameData.h"

namespace game {

void MyInfo::OnCreate() {
    // Starting transparent lets the first SetMyInfo fade the header in instead of popping it.
    if (engine::CanvasGroup* g = canvasGroup.Get()) g->alpha = 0;
    gameObject()->SetActive(false);
}

void MyInfo::SetMyInfo() {
    gameObject()->SetActive(true);
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        engine::tween::Kill(g);
        engine::tween::Fade(g, 1.f, 0.25f).SetEase(engine::Ease::OutSine);
    }
    if (engine::Text* t = textLv.Get()) t->SetText(std::to_string(GameData::PlayerLevel()));
    if (engine::Slider* s = slider.Get()) {
        engine::tween::Kill(s);
        const float max = GameData::PlayerMaxExp();
        // A stored level of 0 or less would divide by nothing; the bar stays empty then.
        engine::tween::SliderValue(s, max > 0 ? GameData::PlayerExp() / max : 0.f, 0.25f)
            .SetEase(engine::Ease::InOutCubic);
    }
    const std::shared_ptr<engine::Sprite> picture = Picture();
    if (engine::Image* i = imageIcon.Get()) i->sprite = picture;
    if (engine::Image* i = imageAvatar.Get()) i->sprite = picture;
    // The label shrinks a long name itself (Text::SetFit).
    if (engine::Text* t = textName.Get()) t->SetText(GameData::NickName());
}

std::shared_ptr<engine::Sprite> MyInfo::Picture() {
    const int id = GameData::Select_Icon();
    // With a Count() of 10, ids 1 to 9 qualify; an id that is out of range or still locked falls
    // back to GameData::Avatar.
    if (id > 0 && id < ProfileIcons::Count() && GameData::IconUnlock(id)) {
        ProfileIcons::RegisterSprites();
        if (std::shared_ptr<engine::Sprite> icon = engine::Assets::Sprite(ProfileIcons::SpriteName(id))) return icon;
    }
    return GameData::Avatar;
}

}  // namespace game
