// The object tree of the Shop panel: the shared panel frame, for now with no content.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/home/PanelShop.h"
#include "game/home/PanelFrame.h"
#include "game/scenes/ButtonBase.h"

namespace game {

PanelShop* BuildPanelShop(engine::UiRect* parent) {
    PanelFrame f = PanelFrame::Build(parent, "PanelShop", "Shop");
    auto* panel = f.root->gameObject()->Add<PanelShop>();
    panel->canvasGroup = f.group;
    engine::Ref<PanelShop> ref = panel;
    f.close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    f.root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace game
