#pragma once
// Tween helpers on audio sources; each targets its source, so tween::Kill(source) stops
// them and they die with it. Fades of music usually want .RealTime() so a pause of game
// time does not freeze them.
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// Animates the source's volume to `end` (0..1). A null source gives a tween that does nothing.
Tween& Volume(AudioSource* s, float end, float duration);

}  // namespace engine::tween
