/*
 * Each click inverts the haptic-off flag in GameData; the switch keeps no copy.
 */
#include "game/scenes/Switch.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/data/GameData.h"

namespace game {

void Switch::OnPointerClick(const engine::PointerEvent&) { GameData::SetHapticOff(!GameData::HapticOff()); }

}  // namespace game
