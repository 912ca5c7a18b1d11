/*
 * Flips a setting through the two callbacks it was given and redraws the pill from what is read
 * back, so the pill shows what was really stored. A tap goes through Toggle; enabling the object
 * only redraws.
 */
#include "game/home/hub/SettingToggle.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/Palette.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

void SettingToggle::Toggle() {
    if (!read || !write) return;
    write(!read());
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_common_btn_in, 1);
    Refresh();
}

void SettingToggle::Refresh() {
    // With no reader set the pill shows OFF, so enabling it before set-up does no harm.
    const bool on = read && read();
    if (engine::Image* bg = background.Get()) bg->color = on ? Palette::Accent : Palette::ExpTrack;
    if (engine::Text* t = label.Get()) {
        t->SetText(on ? "ON" : "OFF");
        t->color = on ? Palette::TextDark : Palette::TextSecondary;
        t->rect()->SetAnchoredPosition({on ? -20.f : 20.f, 0});
    }
    // The knob sits at the end the label leaves free.
    if (engine::UiRect* k = knob.Get()) k->SetAnchoredPosition({on ? 36.f : -36.f, 0});
}

void SettingToggle::OnPointerClick(const engine::PointerEvent&) { Toggle(); }

}  // namespace game
