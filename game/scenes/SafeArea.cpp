#include "game/scenes/SafeArea.h"

#include "engine/device/Device.h"
#include "engine/ui/UiRect.h"

namespace game {

void SafeArea::UpdateSafeArea() {
    const engine::Device::Rect area = engine::Device::SafeArea();
    const float W = static_cast<float>(engine::Device::ScreenWidth());
    const float H = static_cast<float>(engine::Device::ScreenHeight());
    if (W <= 0 || H <= 0) return;  // no screen yet: nothing sensible to fit
    // The safe area's own x and y are not used; the bands are the game's.
    const float x = 0, y = 66;
    const float width = static_cast<float>(area.w), height = static_cast<float>(area.h) + 88;
    saAnchorMin = {x / W, y / H, 0};
    saAnchorMax = {(x + width) / W, (y + height) / H, 0};
    if (engine::UiRect* r = safeArea.Get()) r->SetAnchors(saAnchorMin.xy(), saAnchorMax.xy());
}

}  // namespace game
