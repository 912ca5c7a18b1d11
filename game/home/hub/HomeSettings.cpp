// The settings sheet: it rises from the bottom edge (anchored Y -930 hidden, -180 shown,
// so its lower 180 units stay below the screen as the rise overshoots). Rows from the
// top: the player's avatar and name, the music and effect volumes (the same stored
// volumes as the pause popup), "Speed up long volleys", the three links, "Controls" (with
// "Quit" beside it on a desktop), "Ranking server" (the score service's address) and the
// haptic row, which the home controller switches off at start.
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRect.h"
#include "game/content/HomeArt.h"
#include "game/content/IconArt.h"
#include "game/content/UiKit.h"
#include "game/data/GameData.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/hub/HomeSettings.h"
#include "game/home/hub/MyInfo.h"
#include "game/home/ranking/PanelRanking.h"
#include "game/home/hub/PopupControls.h"
#include "game/home/hub/SettingToggle.h"
#include "game/scenes/Switch.h"
#include "game/services/ScoreServer.h"
#include "game/sound/AudioBar.h"

namespace game {

namespace {

using engine::Vec2;

constexpr float kSheetHeight = 900;
constexpr float kRowWidth = 600;
const std::string kSpriteSpeaker = "Play/IconSpeaker";
const std::string kSpriteNote = "Play/IconNote";

#if defined(__ANDROID__)
constexpr bool kDesktop = false;
#else
constexpr bool kDesktop = true;  // a window can be closed, so the sheet offers it
#endif

// A row of the sheet, `y` units below its top edge (to the row's centre).
engine::UiRect* Row(engine::UiRect* sheet, const std::string& name, float y, float height = 80) {
    engine::UiRect* r = engine::UiRect::Create(name, sheet);
    r->Place({0.5f, 1}, {0.5f, 0.5f}, {0, -y}, {kRowWidth, height});
    return r;
}

engine::Text* RowLabel(engine::UiRect* row, const std::string& text, float x = 0, float width = 360) {
    engine::Text* t = UiKit::Label(row, text, UiKit::kBody, Palette::TextPrimary, true, engine::Text::Align::MiddleLeft,
                                   "Label");
    t->rect()->Place({0, 0.5f}, {0, 0.5f}, {x, 0}, {width, 60});
    return t;
}

void VolumeRow(engine::UiRect* sheet, const std::string& name, SliderType type, const std::string& icon, float y) {
    engine::UiRect* row = Row(sheet, name, y);
    engine::Image* img = UiKit::Icon(row, icon, {56, 56}, "AudioIcon");
    img->rect()->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {56, 56});
    img->raycastTarget = false;
    engine::UiRect* mute = engine::UiRect::Create("IconMute", img->rect());
    mute->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 8});
    mute->transform()->SetLocalRotation(-45);
    auto* slash = mute->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(slash, Palette::Danger, 4, false);
    slash->raycastTarget = false;
    mute->gameObject()->SetActive(false);

    engine::Slider* slider = engine::UiFactory::MakeSlider(row, "Slider", {500, 56}, Palette::Accent);
    slider->rect()->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {500, 56});
    if (engine::Transform* bg = slider->transform()->Find("Background"))
        if (auto* b = bg->gameObject()->Get<engine::Image>()) b->color = Palette::ExpTrack;
    auto* bar = slider->gameObject()->Add<AudioBar>();
    bar->sliderType = type;
    bar->audioIcon = img;
    bar->iconMude = mute->gameObject();
}

// "Speed up long volleys": an on/off pill at the row's right end; the whole row takes the tap.
void SpeedUpRow(engine::UiRect* sheet, float y) {
    engine::UiRect* row = Row(sheet, "SpeedUpVolleys", y, UiKit::kButtonHeight);
    auto* hit = row->gameObject()->Add<engine::Image>();
    hit->color = Palette::Panel.WithAlpha(0);
    RowLabel(row, "Speed up long volleys", 0, 440);
    engine::UiRect* pill = engine::UiRect::Create("Toggle", row);
    pill->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {128, 60});
    auto* bg = pill->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(bg, Palette::ExpTrack, 30, false);
    engine::Image* knob = UiKit::Icon(pill, UiKit::kSpriteCircle, {48, 48}, "Knob", Palette::TextPrimary);
    knob->raycastTarget = false;
    engine::Text* state = UiKit::Label(pill, "OFF", UiKit::kSmall, Palette::TextSecondary, true,
                                       engine::Text::Align::MiddleCenter, "State");
    state->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 40});
    bg->raycastTarget = false;
    auto* toggle = row->gameObject()->Add<SettingToggle>();
    toggle->read = [] { return GameData::SpeedUpVolleys(); };
    toggle->write = [](bool v) { GameData::SetSpeedUpVolleys(v); };
    toggle->background = bg;
    toggle->label = state;
    toggle->knob = knob->rect();
}

// "Ranking server": the score service's address, typed in; empty plays offline. Takes
// effect when editing ends: the submissions and the ranking panel use it from then on.
void RankingServerRow(engine::UiRect* sheet, float y, engine::Ref<CtrHome> ref) {
    engine::UiRect* row = Row(sheet, "RankingServer", y, 72);
    RowLabel(row, "Ranking server", 0, 300)->SetWrap(false);
    engine::InputField* field = engine::UiFactory::MakeInputField(row, "InputRankingServer", "offline", {290, 72});
    field->rect()->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {290, 72});
    field->characterLimit = 200;
    if (engine::Text* text = field->textComponent.Get()) {
        text->SetFontSize(UiKit::kSmall);
        text->SetWrap(false);
    }
    if (auto* ph = dynamic_cast<engine::Text*>(field->placeholder.Get())) ph->SetFontSize(UiKit::kSmall);
    field->SetTextWithoutNotify(GameData::RankingServer());
    field->onEndEdit.AddListener([ref](const std::string& typed) {
        const size_t from = typed.find_first_not_of(" \t"), to = typed.find_last_not_of(" \t");
        GameData::SetRankingServer(from == std::string::npos ? "" : typed.substr(from, to - from + 1));
        if (CtrHome* h = ref.Get())
            if (PanelRanking* p = h->panelRanking.Get()) p->servicesAddress = ScoreServer::Address();
    });
}

// The vibration row; kept for devices that vibrate, switched off at home start.
engine::GameObject* HapticRow(engine::UiRect* sheet, float y) {
    engine::UiRect* row = Row(sheet, "Haptic", y);
    RowLabel(row, "Vibration");
    engine::UiRect* sw = engine::UiRect::Create("Switch", row);
    sw->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {128, 60});
    auto* bg = sw->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(bg, Palette::ExpTrack, 30, false);
    auto* s = sw->gameObject()->Add<Switch>();
    s->imageBg = bg;
    return row->gameObject();
}

ButtonBase* LinkButton(engine::UiRect* row, const std::string& name, const std::string& icon, const std::string& label,
                       float x) {
    engine::UiRect* r = engine::UiRect::Create(name, row);
    r->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {184, 112});
    auto* img = r->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(img, Palette::PanelLight, UiKit::kRadius, false);
    auto* b = r->gameObject()->Add<ButtonBase>();
    b->targetGraphic = img;
    engine::Image* pic = UiKit::Icon(r, icon, {48, 48}, "Icon");
    pic->rect()->SetAnchoredPosition({0, 16});
    pic->raycastTarget = false;
    engine::Text* t = UiKit::Label(r, label, UiKit::kSmall, Palette::TextSecondary, true,
                                   engine::Text::Align::MiddleCenter, "Label");
    t->rect()->Place({0.5f, 0}, {0.5f, 0}, {0, 8}, {176, 32});
    return b;
}

}  // namespace

void BuildHomeSettings(engine::UiRect* root, CtrHome* ctr) {
    if (!engine::Assets::Sprite(kSpriteSpeaker)) {
        engine::Assets::AddSprite(kSpriteSpeaker, IconArt::Speaker());
        engine::Assets::AddSprite(kSpriteNote, IconArt::Note());
    }
    engine::Ref<CtrHome> ref = ctr;
    auto onClick = [ref](ButtonBase* b, void (CtrHome::*fn)()) {
        b->onClick.AddListener([ref, fn] {
            if (CtrHome* h = ref.Get()) (h->*fn)();
        });
    };

    // The dimmer, the blocker and the sheet make one layer while the sheet is open.
    root = UiKit::Group(root, "Settings");
    ctr->settingRoot = root->gameObject();
    engine::Image* dim = UiKit::Dim(root, "SettingDim");
    dim->color = Palette::Dim.WithAlpha(0);  // fades in to the dim's own alpha
    dim->gameObject()->SetActive(false);
    ctr->settingDim = dim;

    // Everything behind the sheet ignores touches while it is open; a tap there closes it.
    engine::UiRect* lock = UiKit::Group(root, "LockScreen");
    auto* lockImage = lock->gameObject()->Add<engine::Image>();
    lockImage->color = Palette::Dim.WithAlpha(0);
    auto* lockButton = lock->gameObject()->Add<engine::Button>();
    lockButton->transition = engine::Selectable::Transition::None;
    lockButton->onClick.AddListener([ref] {
        if (CtrHome* h = ref.Get(); h && h->isOpenSetting) h->Click_Settings();
    });
    lock->gameObject()->SetActive(false);
    ctr->lockScreen = lock->gameObject();

    engine::Image* sheetImg = UiKit::Panel(root, {720, kSheetHeight}, "PanelSetting");
    engine::UiRect* sheet = sheetImg->rect();
    sheet->Place({0.5f, 0}, {0.5f, 0}, {0, ctr->posCloseY}, {720 + 2 * UiKit::kRadius, kSheetHeight});
    ctr->panelSetting = sheet;

    engine::Text* title = UiKit::Label(sheet, "SETTINGS", UiKit::kTitle * 0.75f, Palette::TextPrimary, true,
                                       engine::Text::Align::MiddleLeft, "Title");
    title->rect()->Place({0.5f, 1}, {0.5f, 0.5f}, {0, -64}, {kRowWidth, 72});
    const float side = UiKit::kButtonHeight;
    ButtonBase* close = UiKit::IconButton(sheet, UiKit::kSpriteClose, {side, side}, "ButtonCloseSettings");
    close->rect()->Place({0.5f, 1}, {0.5f, 0.5f}, {kRowWidth / 2 - side / 2, -64}, {side, side});
    onClick(close, &CtrHome::Click_Settings);

    // Who is playing: the avatar and the name, as the header shows them.
    engine::UiRect* account = Row(sheet, "Account", 136, 88);
    engine::Image* avatar = UiKit::Icon(account, HomeArt::kSpriteAvatar, {80, 80}, "ImageAvatar");
    avatar->rect()->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 80});
    avatar->preserveAspect = true;
    avatar->raycastTarget = false;
    engine::Text* name = RowLabel(account, "", 100, 500);
    name->SetText(GameData::NickName());
    name->SetWrap(false);
    name->SetFit(UiKit::kSmall);  // game-services names can be longer than the editor's
    ctr->textSettingName = name;
    if (MyInfo* info = ctr->_MyInfo.Get()) info->imageAvatar = avatar;

    VolumeRow(sheet, "MusicVolume", SliderType::Music, kSpriteNote, 214);
    VolumeRow(sheet, "EffectVolume", SliderType::Effect, kSpriteSpeaker, 286);
    SpeedUpRow(sheet, 360);

    engine::UiRect* links = Row(sheet, "Links", 462, 112);
    onClick(LinkButton(links, "ButtonReview", HomeArt::kSpriteReview, "Rate us", -204), &CtrHome::Click_Review);
    onClick(LinkButton(links, "ButtonOtherGames", HomeArt::kSpriteGames, "More games", 0), &CtrHome::Click_OtherGames);
    onClick(LinkButton(links, "ButtonFacebook", HomeArt::kSpriteSocial, "Community", 204), &CtrHome::Click_Facebook);

    // The keyboard and gamepad bindings, and on a desktop the way out beside them.
    engine::UiRect* lastRow = Row(sheet, "Controls", 570, 88);
    const float half = (kRowWidth - 16) / 2;
    const float controlsW = kDesktop ? half : kRowWidth;
    ButtonBase* controls =
        UiKit::Button(lastRow, "Controls", ButtonStyle::Secondary, {controlsW, 88}, "ButtonControls");
    controls->rect()->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {controlsW, 88});
    controls->onClick.AddListener([] { PopupControls::Create(); });
    if (kDesktop) {
        ButtonBase* quit = UiKit::Button(lastRow, "Quit", ButtonStyle::Secondary, {half, 88}, "ButtonQuit");
        quit->rect()->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, {half, 88});
        quit->onClick.AddListener([] { CtrHome::OpenExitPopup(); });
    }
    RankingServerRow(sheet, 662, ref);
    ctr->settingObjHaptic = HapticRow(sheet, 820);
}

}  // namespace game
