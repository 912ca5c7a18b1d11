// The object tree of the Ranking panel: the shared panel frame, for now with no content.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/home/PanelRanking.h"
#include "game/home/PanelFrame.h"
#include "game/scenes/ButtonBase.h"

namespace game {

PanelRanking* BuildPanelRanking(engine::UiRect* parent) {
    PanelFrame f = PanelFrame::Build(parent, "PanelRanking", "Ranking");
    auto* panel = f.root->gameObject()->Add<PanelRanking>();
    panel->canvasGroup = f.group;
    engine::Ref<PanelRanking> ref = panel;
    f.close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    f.root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace game
