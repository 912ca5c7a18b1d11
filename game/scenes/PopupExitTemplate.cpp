// The "Popup/Popup_Exit" template: the quit confirmation over a dimmed screen. It opens
// itself as it is created (the popup flag goes up, the body grows in), and OK quits
// while Cancel or the back key closes it.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"
#include "game/content/ButtonBase.h"
#include "game/scenes/PopupExit.h"

namespace game {

namespace {

// Builds the whole popup while it is inactive, wires its references and buttons, then wakes and
// opens it, so the returned root is already open.
engine::GameObject* BuildPopupExit() {
    engine::Canvas* canvas = UiKit::Canvas("Popup_Exit", UiKit::kOrderPopup);
    engine::GameObject* root = canvas->gameObject();
    // Kept inactive during the build so that PopupExit does not wake before its references are
    // set.
    root->SetActive(false);
    engine::UiRect* top = canvas->rootRect();
    auto* group = root->Add<engine::CanvasGroup>();
    group->alpha = 0;  // grows in on Open
    auto* exit = root->Add<PopupExit>();
    exit->canvasGroup = group;

    // The dim hangs on the canvas root, not on the panel, so the panel's scale-in does not resize
    // it.
    UiKit::Dim(top);
    engine::Image* panel = UiKit::Panel(top, {560, 400}, "Panel");
    engine::UiRect* body = panel->rect();
    // Open scales the body from here to 1, so the 560 by 400 panel first appears at 504 by 360.
    body->transform()->SetLocalScale(0.9f);
    exit->popup = body->transform();

    engine::Text* title = UiKit::Label(body, "Quit the game?", UiKit::kTitle - 12, Palette::TextPrimary, true,
                                       engine::Text::Align::MiddleCenter, "Title");
    title->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -56}, {500, 64});
    engine::Text* text = UiKit::Label(body, "Your coins, skins and best score are kept.", UiKit::kBody,
                                      Palette::TextSecondary, false, engine::Text::Align::MiddleCenter, "Text");
    text->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -136}, {480, 84});

    ButtonBase* cancel = UiKit::Button(body, "Cancel", ButtonStyle::Secondary, {236, 96}, "ButtonClose");
    // The two buttons are centred 128 either side of the middle: at 236 wide they span -246 to -10
    // and 10 to 246, which leaves a gap of 20.
    cancel->rect()->Place({0.5f, 0}, {0.5f, 0}, {-128, 40}, {236, 96});
    ButtonBase* ok = UiKit::Button(body, "Quit", ButtonStyle::Primary, {236, 96}, "ButtonOk");
    ok->rect()->Place({0.5f, 0}, {0.5f, 0}, {128, 40}, {236, 96});

    // The listeners hold a Ref and test it on each click, so they do nothing once the popup is
    // gone.
    engine::Ref<PopupExit> ref = exit;
    ok->onClick.AddListener([ref] {
        if (PopupExit* p = ref.Get()) p->Click_Okay();
    });
    cancel->onClick.AddListener([ref] {
        if (PopupExit* p = ref.Get()) p->Close();
    });

    root->SetActive(true);
    // Must follow the assignments above: Open skips a null reference, and without canvasGroup the
    // popup would stay at alpha 0.
    exit->Open();
    return root;
}

}  // namespace

void RegisterPopupExitTemplate() {
    engine::Assets::AddTemplate("Popup/Popup_Exit", {"Popup_Exit", BuildPopupExit});
}

}  // namespace game
