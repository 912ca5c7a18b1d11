#pragma once
// The frame every home panel shares: a full-screen group with its canvas group, a close
// button at the top left (the coin and gem bar keeps the top right), the panel's name on
// the row below, and a content area under that. Panel templates build theirs with
// it so that panels made by different hands look alike.
#include <string>

namespace engine {
class UiRect;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class ButtonBase;

struct PanelFrame {
    engine::UiRect* root = nullptr;       // the panel object: full screen, starts inactive
    engine::CanvasGroup* group = nullptr; // the panel's canvasGroup
    engine::Text* title = nullptr;
    ButtonBase* close = nullptr;          // "ButtonClose"; the caller binds it
    engine::UiRect* content = nullptr;    // below the title bar, inside the side margins

    // Height of the title bar, from the top edge.
    static constexpr float kTitleBarHeight = 208;

    static PanelFrame Build(engine::UiRect* parent, const std::string& objectName, const std::string& title);
};

}  // namespace game
