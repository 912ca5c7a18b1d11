/*
 * Assembles the common skeleton of a panel under the given parent and returns plain pointers to
 * its parts. The caller binds the close button, fills the content area and raises the group's
 * alpha, which starts at 0.
 */
#include "game/home/hub/PanelFrame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"

namespace game {

PanelFrame PanelFrame::Build(engine::UiRect* parent, const std::string& objectName, const std::string& title) {
    PanelFrame f;
    f.root = UiKit::Group(parent, objectName);
    f.group = f.root->gameObject()->Add<engine::CanvasGroup>();
    f.group->alpha = 0;

    f.close = UiKit::IconButton(f.root, UiKit::kSpriteClose, {UiKit::kButtonHeight, UiKit::kButtonHeight}, "ButtonClose");
    f.close->rect()->Place({0, 1}, {0, 1}, {UiKit::kMargin, -UiKit::kMargin}, {UiKit::kButtonHeight, UiKit::kButtonHeight});
    // The name on a row of its own under the close button and the coin bar.
    f.title = UiKit::Label(f.root, title, UiKit::kTitle, Palette::TextPrimary, true, engine::Text::Align::MiddleLeft,
                           "Title");
    f.title->rect()->Place({0, 1}, {0, 1}, {UiKit::kMargin, -(UiKit::kMargin + UiKit::kButtonHeight + 12)},
                           {720 - 2 * UiKit::kMargin, 72});
    f.title->SetWrap(false);

    f.content = engine::UiRect::Create("Content", f.root);
    // The top inset is the fixed kTitleBarHeight, not measured from the title. The title row ends
    // at kMargin + kButtonHeight + 12 + 72, so margin and button height together must stay within
    // 124 or the title runs into the content.
    f.content->Stretch({UiKit::kMargin, UiKit::kMargin}, {UiKit::kMargin, kTitleBarHeight});
    return f;
}

}  // namespace game
