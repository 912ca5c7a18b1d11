#include "game/home/hub/MyInfo.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/GameData.h"

namespace game {

void MyInfo::OnCreate() {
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
    if (engine::Image* i = imageIcon.Get()) i->sprite = GameData::Avatar;
    if (engine::Image* i = imageAvatar.Get()) i->sprite = GameData::Avatar;
    if (engine::Text* t = textName.Get()) {
        const std::string name = GameData::NickName();
        t->SetText(name);
        const int n = static_cast<int>(name.size());
        t->SetFontSize(n > nameFitChars ? std::max(14.f, nameSize * nameFitChars / n) : nameSize);
    }
}

}  // namespace game
