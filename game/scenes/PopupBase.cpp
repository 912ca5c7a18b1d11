/*
 * Ties the manager's shared popup flag, one layer handle and the entrance animation together, so
 * that opening and closing undo each other.
 */
#include "game/scenes/PopupBase.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/scenes/PlayManager.h"

namespace game {

void PopupBase::Open() {
    if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = true;
    // The handler calls Close virtually, so a derived popup's own closing runs here too.
    layer_.Open(gameObject()->name(), gameObject(), [this] { Close(); });
    if (engine::CanvasGroup* g = canvasGroup.Get())
        engine::tween::Fade(g, 1.f, 0.15f).SetEase(engine::Ease::OutCubic);
    if (engine::Transform* t = popup.Get()) engine::tween::Scale(t, 1.f, 0.15f).SetEase(engine::Ease::OutCubic);
}

void PopupBase::Close() {
    if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = false;
    // The layer is released before the object it was opened with is destroyed.
    layer_.Close();
    engine::Destroy(gameObject());
}

}  // namespace game
