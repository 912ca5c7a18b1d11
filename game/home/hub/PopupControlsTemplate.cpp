// The "Popup/Popup_Controls" template: a card over a dimmed screen listing what each key
// and gamepad button does, one row per action (ControlsList), and a Close button.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"
#include "game/home/hub/ControlsList.h"
#include "game/home/hub/PopupControls.h"
#include "game/content/ButtonBase.h"

namespace game {

namespace {

// kTop runs from the card's top edge to the middle of the heading row, not to its upper edge.
constexpr float kWidth = 640, kRowHeight = 56, kTop = 132;
// Column left edges and widths, from the card's left edge.
constexpr float kActionX = 32, kActionW = 196, kKeysX = 236, kKeysW = 236, kPadX = 480, kPadW = 136;

// Anchor and pivot are the middle of the left edge, so x is the column's left edge measured from
// the row's, and the text is centred in the row's height.
void Cell(engine::UiRect* row, const std::string& text, float x, float w, engine::Color color, bool bold) {
    engine::Text* t = UiKit::Label(row, text, UiKit::kSmall, color, bold, engine::Text::Align::MiddleLeft, "Cell");
    t->rect()->Place({0, 0.5f}, {0, 0.5f}, {x, 0}, {w, kRowHeight});
}

// The root stays off while the tree is built and the refs are set, so the popup is first enabled
// with its fields in place. Open comes last, on an active object.
engine::GameObject* BuildPopupControls() {
    engine::Canvas* canvas = UiKit::Canvas("Popup_Controls", UiKit::kOrderPopup);
    engine::GameObject* root = canvas->gameObject();
    root->SetActive(false);
    engine::UiRect* top = canvas->rootRect();
    auto* group = root->Add<engine::CanvasGroup>();
    group->alpha = 0;  // grows in on Open
    auto* popup = root->Add<PopupControls>();
    popup->canvasGroup = group;

    UiKit::Dim(top);
    const auto& rows = ControlsList::Rows();
    // One row more than the actions, for the heading. The closing 136 holds the Close button, 96
    // high and 32 above the bottom edge. Ten actions give 132 + 56 * 11 + 136 = 884; the last row
    // then ends at 720 and the button starts at 756.
    const float height = kTop + kRowHeight * static_cast<float>(rows.size() + 1) + 136;
    engine::Image* panel = UiKit::Panel(top, {kWidth, height}, "Panel");
    engine::UiRect* body = panel->rect();
    // The size from which the card grows on Open.
    body->transform()->SetLocalScale(0.9f);
    popup->popup = body->transform();

    engine::Text* title = UiKit::Label(body, "Controls", UiKit::kTitle - 12, Palette::TextPrimary, true,
                                       engine::Text::Align::MiddleCenter, "Title");
    title->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -56}, {kWidth - 64, 64});

    // The pivot is halfway up the row, so y places its middle: row 0 lies 132 below the card's
    // top, row 2 at 132 + 112 = 244.
    auto row = [&](int i, const std::string& name) {
        engine::UiRect* r = engine::UiRect::Create(name, body);
        r->Place({0, 1}, {0, 0.5f}, {0, -kTop - kRowHeight * static_cast<float>(i)}, {kWidth, kRowHeight});
        return r;
    };
    engine::UiRect* head = row(0, "Heading");
    Cell(head, "Keyboard", kKeysX, kKeysW, Palette::Accent, true);
    Cell(head, "Gamepad", kPadX, kPadW, Palette::Accent, true);
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::UiRect* r = row(static_cast<int>(i) + 1, std::string("Row_") + rows[i].action);
        Cell(r, rows[i].action, kActionX, kActionW, Palette::TextPrimary, true);
        Cell(r, rows[i].keys, kKeysX, kKeysW, Palette::TextSecondary, false);
        Cell(r, rows[i].pad, kPadX, kPadW, Palette::TextSecondary, false);
    }

    ButtonBase* close = UiKit::Button(body, "Close", ButtonStyle::Primary, {280, 96}, "ButtonClose");
    close->rect()->Place({0.5f, 0}, {0.5f, 0}, {0, 32}, {280, 96});
    engine::Ref<PopupControls> ref = popup;
    close->onClick.AddListener([ref] {
        if (PopupControls* p = ref.Get()) p->Close();
    });

    root->SetActive(true);
    popup->Open();
    return root;
}

}  // namespace

// The path must stay the one PopupControls::Create asks for, or Create finds no template and
// returns null.
void RegisterPopupControlsTemplate() {
    engine::Assets::AddTemplate("Popup/Popup_Controls", {"Popup_Controls", BuildPopupControls});
}

}  // namespace game
