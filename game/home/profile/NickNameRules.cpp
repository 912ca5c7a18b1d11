/*
 * Cleans, checks and stores nicknames, and moves the editor's body for an on-screen keyboard.
 * Submit filters the text again itself, so it does not depend on the field having been cleaned
 * first.
 */
#include "game/home/profile/NickNameRules.h"

#include "engine/app/App.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/data/GameData.h"
#include "game/home/hub/HomeLinks.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"

namespace game {

namespace {
void Toast(const std::string& text) {
    PlayManager* pm = PlayManager::Instance();
    if (CommonUI* ui = pm ? pm->commonUI.Get() : nullptr) ui->SetToast(text, 1.5f);
}
}  // namespace

std::string NickNameRules::Filter(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (keep) out += c;
    }
    return out;
}

void NickNameRules::FilterField(engine::InputField* field) {
    if (!field) return;
    const std::string clean = Filter(field->text());
    // SetText notifies the field's listeners, so a change handler that calls this comes round once
    // more, finds the text clean and stops.
    if (clean != field->text()) field->SetText(clean);
}

bool NickNameRules::Submit(const std::string& text) {
    const std::string name = Filter(text);
    // The length counts after filtering: "a-b!" becomes "ab", two characters, and is refused.
    if (static_cast<int>(name.size()) < kMinLength) {
        Toast(kTooShort);
        return false;
    }
    GameData::SetNickName(name.substr(0, kMaxLength));
    HomeLinks::MarkNickNameChosen();
    Toast(kSuccess);
    return true;
}

void NickNameRules::LiftForKeyboard(engine::UiRect* body, bool up) {
    if (!body || !engine::Device::ScreenKeyboard()) return;
    // Stops a lift still under way, so that two tweens never pull the body in opposite directions.
    engine::tween::Kill(body);
    engine::tween::AnchorPosY(body, up ? 150.f : 0.f, 0.25f).SetEase(engine::Ease::InOutFlash);
}

}  // namespace game
