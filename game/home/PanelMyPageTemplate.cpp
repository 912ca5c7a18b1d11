// The object tree of the Profile panel: the shared panel frame, for now with no content.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/home/PanelMyPage.h"
#include "game/home/PanelFrame.h"
#include "game/scenes/ButtonBase.h"

namespace game {

PanelMyPage* BuildPanelMyPage(engine::UiRect* parent) {
    PanelFrame f = PanelFrame::Build(parent, "PanelMyPage", "Profile");
    auto* panel = f.root->gameObject()->Add<PanelMyPage>();
    panel->canvasGroup = f.group;
    engine::Ref<PanelMyPage> ref = panel;
    f.close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    f.root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace game
