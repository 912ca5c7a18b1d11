// The object tree of the Skins panel: the shared panel frame, for now with no content.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/home/PanelBallSkin.h"
#include "game/home/PanelFrame.h"
#include "game/scenes/ButtonBase.h"

namespace game {

PanelBallSkin* BuildPanelBallSkin(engine::UiRect* parent) {
    PanelFrame f = PanelFrame::Build(parent, "PanelBallSkin", "Skins");
    auto* panel = f.root->gameObject()->Add<PanelBallSkin>();
    panel->canvasGroup = f.group;
    engine::Ref<PanelBallSkin> ref = panel;
    f.close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    f.root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace game
