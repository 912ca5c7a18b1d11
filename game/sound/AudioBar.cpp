/*
 * Ties a slider to one of the two stored volumes, picked by sliderType. OnCreate loads the stored
 * value into the slider; after that each change is clamped, stored and shown by the icon. The
 * music bar also applies it to the playing track at once, while SoundManager reads the effect
 * volume whenever an effect starts.
 */
#include "game/sound/AudioBar.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/data/Data.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

float AudioBar::Value() const {
    return sliderType == SliderType::Music ? Data::VolumeMusic() : Data::VolumeEffect();
}

void AudioBar::SetValue(float v) {
    if (sliderType == SliderType::Music) Data::SetVolumeMusic(v);
    else Data::SetVolumeEffect(v);
}

void AudioBar::OnCreate() {
    slider = Get<engine::Slider>();
    engine::Slider* s = slider.Get();
    if (!s) return;
    // Set silently, so that loading the stored volume is not taken for a change by the player.
    s->SetValueWithoutNotify(Value());
    // The listeners hold a Ref and test it, so a call that comes after the bar has gone does
    // nothing.
    engine::Ref<AudioBar> self = this;
    s->onValueChanged.AddListener([self](float v) {
        if (AudioBar* bar = self.Get()) bar->OnValueChanged(v);
    });
    s->onRelease.AddListener([self] {
        if (AudioBar* bar = self.Get()) bar->OnRelease();
    });
    RefreshIcon();
}

void AudioBar::OnValueChanged(float v) {
    engine::Slider* s = slider.Get();
    const float clamped = engine::Clamp01(v);
    if (s && s->value() != clamped) s->SetValueWithoutNotify(clamped);
    SetValue(clamped);
    if (sliderType == SliderType::Music)
        if (SoundManager* sm = SoundManager::Instance()) sm->SetBgmVolume();
    RefreshIcon();
}

void AudioBar::OnRelease() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_common_btn_in, 1);
}

void AudioBar::RefreshIcon() {
    engine::Slider* s = slider.Get();
    const bool on = s ? s->value() > 0 : Value() > 0;
    // The chooser takes input while music is audible: only the music bar speaks for that.
    if (onMusicAudible && sliderType == SliderType::Music) onMusicAudible(on);
    if (engine::GameObject* mute = iconMude.Get()) mute->SetActive(!on);
    if (engine::Image* icon = audioIcon.Get()) icon->color = on ? colorOn : colorMute;
}

}  // namespace game
