/*
 * Builds a float tween over a source's volume, with do-nothing callbacks when the source is null.
 */
#include "engine/audio/AudioTweens.h"

namespace engine::tween {

Tween& Volume(AudioSource* s, float end, float duration) {
    if (!s) return ToFloat([] { return 0.f; }, [](float) {}, 0.f, 0.f);
    return ToFloat([s] { return s->volume(); }, [s](float v) { s->SetVolume(v); }, end, duration).Target(s);
}

}  // namespace engine::tween
