// The two nickname editors' object trees: "Panel/Panel_NickName" (the first choice) and
// "Popup/Popup_InputName" (a change from the profile page). Both are a card over a dimmed
// screen on a canvas of their own, with a field that takes at most 12 characters.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"
#include "game/data/GameData.h"
#include "game/home/profile/NickNameRules.h"
#include "game/home/profile/PanelNickName.h"
#include "game/home/profile/PopupInputName.h"
#include "game/content/ButtonBase.h"

namespace game {

namespace {

using engine::Vec2;

struct Card {
    engine::GameObject* root;
    engine::UiRect* body;
    engine::InputField* field;
    ButtonBase* ok;
    ButtonBase* close;
};

// What the field keeps of what is typed, told under it (it drops anything else).
constexpr const char* kFieldHint = "Letters and digits, 3-12";

// Title, the field with its hint under it, OK, and a close button in the card's corner.
Card BuildCard(const std::string& canvasName, const std::string& title) {
    engine::Canvas* canvas = UiKit::Canvas(canvasName, UiKit::kOrderPopup);
    engine::GameObject* root = canvas->gameObject();
    engine::UiRect* top = canvas->rootRect();
    UiKit::Dim(top);
    engine::Image* panel = UiKit::Panel(top, {600, 440}, "Panel");
    engine::UiRect* body = panel->rect();

    // Clear of the close button in the corner.
    engine::Text* t = UiKit::Label(body, title, UiKit::kHud + 8, Palette::TextPrimary, true,
                                   engine::Text::Align::MiddleCenter, "Title");
    t->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {360, 64});
    t->SetWrap(false);
    t->SetFit(UiKit::kHud);
    engine::InputField* field = engine::UiFactory::MakeInputField(body, "InputNickName", "Nickname", {520, 96});
    field->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -160}, {520, 96});
    field->characterLimit = NickNameRules::kMaxLength;
    if (engine::Text* text = field->textComponent.Get()) text->SetFontSize(UiKit::kButtonText);
    if (auto* ph = dynamic_cast<engine::Text*>(field->placeholder.Get())) ph->SetFontSize(UiKit::kButtonText);
    engine::Text* hint = UiKit::Label(body, kFieldHint, UiKit::kSmall, Palette::TextSecondary, false,
                                      engine::Text::Align::MiddleCenter, "Hint");
    hint->rect()->Place({0.5f, 1}, {0.5f, 1}, {0, -256}, {520, 36});
    hint->SetWrap(false);

    ButtonBase* ok = UiKit::Button(body, "OK", ButtonStyle::Primary, {320, 96}, "ButtonOk");
    ok->rect()->Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {320, 96});
    ButtonBase* close = UiKit::IconButton(body, UiKit::kSpriteClose, {UiKit::kButtonHeight, UiKit::kButtonHeight},
                                          "ButtonClose");
    close->rect()->Place({1, 1}, {1, 1}, {-16, -16}, {UiKit::kButtonHeight, UiKit::kButtonHeight});
    return {root, body, field, ok, close};
}

template <class T>
void BindField(engine::InputField* field, engine::Ref<T> ref) {
    field->onSelect.AddListener([ref] {
        if (T* p = ref.Get()) p->StartEditing();
    });
    field->onValueChanged.AddListener([ref](const std::string&) {
        if (T* p = ref.Get()) p->ValueChanged();
    });
    field->onEndEdit.AddListener([ref](const std::string&) {
        if (T* p = ref.Get()) p->EndEditing();
    });
    // Return in the field confirms, as OK does.
    field->onSubmit.AddListener([ref](const std::string&) {
        if (T* p = ref.Get()) p->ClickOK();
    });
}

engine::GameObject* BuildPanelNickName() {
    Card c = BuildCard("Panel_NickName", "Your nickname");
    auto* sheet = c.root->Add<PanelNickName>();
    sheet->textNickInput = c.field;
    sheet->myPanel = c.body;
    engine::Ref<PanelNickName> ref = sheet;
    BindField(c.field, ref);
    c.ok->onClick.AddListener([ref] {
        if (PanelNickName* p = ref.Get()) p->ClickOK();
    });
    c.close->onClick.AddListener([ref] {
        if (PanelNickName* p = ref.Get()) p->ClosePanel();
    });
    return c.root;
}

engine::GameObject* BuildPopupInputName() {
    Card c = BuildCard("Popup_InputName", "Change nickname");
    c.root->SetActive(false);
    auto* group = c.root->Add<engine::CanvasGroup>();
    group->alpha = 0;  // grows in on Open
    auto* popup = c.root->Add<PopupInputName>();
    popup->canvasGroup = group;
    popup->popup = c.body->transform();
    c.body->transform()->SetLocalScale(0.9f);
    popup->textNickInput = c.field;
    // The field starts from the name in use, already clean.
    c.field->SetTextWithoutNotify(NickNameRules::Filter(GameData::NickName()).substr(0, NickNameRules::kMaxLength));
    engine::Ref<PopupInputName> ref = popup;
    BindField(c.field, ref);
    c.ok->onClick.AddListener([ref] {
        if (PopupInputName* p = ref.Get()) p->ClickOK();
    });
    c.close->onClick.AddListener([ref] {
        if (PopupInputName* p = ref.Get()) p->Close();
    });
    c.root->SetActive(true);
    popup->Open();
    return c.root;
}

}  // namespace

void RegisterPanelNickNameTemplate() {
    engine::Assets::AddTemplate("Panel/Panel_NickName", {"Panel_NickName", BuildPanelNickName});
}

void RegisterPopupInputNameTemplate() {
    engine::Assets::AddTemplate("Popup/Popup_InputName", {"Popup_InputName", BuildPopupInputName});
}

}  // namespace game
