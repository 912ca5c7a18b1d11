// Templates of the play scene's popups: the continue offer and the pause popup. Both are
// full-screen children of the HUD canvas that dim the field and start inactive.
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRect.h"
#include "game/content/IconArt.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/play/ui/PlayExtras.h"
#include "game/play/ui/PopupContinue.h"
#include "game/play/ui/PopupPause.h"
#include "game/content/ButtonBase.h"
#include "game/scenes/Switch.h"
#include "game/sound/AudioBar.h"

namespace game {

namespace {

using engine::Vec2;
// Used as both anchor and pivot, so a placed element's position is the offset of its own centre
// from its parent's centre, with y growing upwards.
constexpr Vec2 kCentre{0.5f, 0.5f};
// Both keys are filled in by RegisterPopupTemplates, so it has to run before the pause popup is
// built: VolumeRow hands them to the kit as icon names.
const std::string kSpriteSpeaker = "Play/IconSpeaker";
const std::string kSpriteNote = "Play/IconNote";

// The position counts from the parent's centre: the pause title at y 345 with a height of 72
// reaches 381, inside the 840 high panel's half of 420.
engine::Text* Label(engine::UiRect* parent, const std::string& name, const std::string& text, float size,
                    engine::Color colour, bool bold, Vec2 pos, Vec2 box,
                    engine::Text::Align align = engine::Text::Align::MiddleCenter) {
    engine::Text* t = UiKit::Label(parent, text, size, colour, bold, align, name);
    t->rect()->Place(kCentre, kCentre, pos, box);
    return t;
}

// A full-screen popup root: its canvas group fades everything, the dim catches touches.
engine::UiRect* PopupRoot(const std::string& name, engine::CanvasGroup** group) {
    UiKit::RegisterSprites();
    engine::UiRect* root = engine::UiRect::Create(name);
    // Switched off before the popup component is added, so the builder can fill in all its
    // references before the object first becomes active.
    root->gameObject()->SetActive(false);
    root->Stretch();
    *group = root->gameObject()->Add<engine::CanvasGroup>();
    // The dim is the root's first child, so the panel and buttons added later are drawn over it
    // and get their presses first.
    UiKit::Dim(root);
    return root;
}

// It returns nothing, so a caller that needs the badge looks it up by the name it passed in.
void AdBadge(engine::UiRect* parent, Vec2 pos, const std::string& name) {
    engine::Image* badge = UiKit::Panel(parent, {64, 40}, name, Palette::Danger);
    badge->rect()->SetAnchoredPosition(pos);
    // The badge overlaps the button's corner; as a raycast target it would take the presses meant
    // for the button there.
    badge->raycastTarget = false;
    UiKit::Label(badge->rect(), "AD", UiKit::kSmall, Palette::TextPrimary, true);
}

engine::GameObject* BuildPopupContinue() {
    engine::CanvasGroup* group = nullptr;
    engine::UiRect* root = PopupRoot("PopupContinue", &group);
    auto* popup = root->gameObject()->Add<PopupContinue>();
    popup->canvasGroup = group;

    engine::Image* bg = UiKit::Panel(root, {600, 620}, "PopupBg");
    bg->rect()->SetAnchoredPosition({0, 60});
    engine::UiRect* panel = bg->rect();
    Label(panel, "Title", "CONTINUE?", UiKit::kTitle, Palette::TextPrimary, true, {0, 235}, {560, 72});
    engine::Image* chip = UiKit::Panel(panel, {220, 60}, "TurnChip", Palette::PanelLight);
    chip->rect()->SetAnchoredPosition({0, 160});
    popup->textTurn = UiKit::Label(chip->rect(), "Turn 1", UiKit::kHud, Palette::TextSecondary, true,
                                   engine::Text::Align::MiddleCenter, "TextTurn");
    Label(panel, "LabelScore", "SCORE", UiKit::kSmall, Palette::TextSecondary, true, {0, 92}, {300, 30});
    popup->textScore = Label(panel, "TextScore", "0", UiKit::kScore * 1.25f, Palette::TextPrimary, true, {0, 28},
                             {560, 96});

    ButtonBase* cont = UiKit::Button(panel, "CONTINUE", ButtonStyle::Primary, {460, 112}, "ButtonContinue");
    cont->rect()->SetAnchoredPosition({0, -110});
    // An inset of 80 on the left only moves the middle of the label's box 40 units to the right,
    // which makes room for the play icon at x -160.
    if (engine::Transform* label = cont->transform()->Find("Label"))
        label->gameObject()->Get<engine::UiRect>()->Stretch({80, 0}, {0, 0});
    engine::Image* play = UiKit::Icon(cont->rect(), UiKit::kSpritePlay, {52, 52}, "IconPlay", Palette::TextDark);
    play->rect()->SetAnchoredPosition({-160, 0});
    play->raycastTarget = false;
    AdBadge(cont->rect(), {206, 50}, "IconAds");
    // The name must stay the same as the one given to AdBadge above.
    popup->iconAds = cont->transform()->Find("IconAds")->gameObject();
    popup->buttonContinue = cont->gameObject();
    // The listeners hold this reference instead of the raw pointer and test it on each press, so a
    // press does nothing once the popup is gone.
    engine::Ref<PopupContinue> ref = popup;
    cont->onClick.AddListener([ref] {
        if (ref) ref->Click_Continue();
    });
    Label(panel, "Hint", "Watch a video to clear the four lowest rows", UiKit::kSmall, Palette::TextSecondary,
          false, {0, -212}, {540, 60});
    popup->popupBg = bg->gameObject();

    // A child of the root, not of the panel, so moving or scaling popupBg does not carry it along.
    ButtonBase* no = UiKit::Button(root, "No thanks", ButtonStyle::Secondary, {300, 88}, "BtnNoThanks");
    // The panel is 620 high and centred at y 60, so it ends at -250; this button's top edge is at
    // -326, which leaves 76 units between them.
    no->rect()->SetAnchoredPosition({0, -370});
    no->onClick.AddListener([ref] {
        if (ref) ref->Click_NoThanks();
    });
    popup->btnNoThanks = no->gameObject();

    popup->UIReset();
    return root->gameObject();
}

// One volume row: an icon with its mute mark, a slider wired to the stored volume.
AudioBar* VolumeRow(engine::UiRect* parent, const std::string& name, SliderType type, const std::string& icon,
                    float y, PopupPause* popup) {
    engine::UiRect* row = engine::UiRect::Create(name, parent);
    row->Place(kCentre, kCentre, {0, y}, {520, 72});
    engine::Image* img = UiKit::Icon(row, icon, {56, 56}, "AudioIcon");
    // The icon spans x -256 to -200 and the slider -160 to 240, so both fit the row's half width
    // of 260 without touching.
    img->rect()->SetAnchoredPosition({-228, 0});
    img->raycastTarget = false;
    // The mute mark is a thin bar turned 45 degrees across the icon. It is a child of the icon and
    // starts hidden; the AudioBar gets it through iconMude.
    engine::UiRect* mute = engine::UiRect::Create("IconMute", img->rect());
    mute->Place(kCentre, kCentre, {0, 0}, {70, 8});
    mute->transform()->SetLocalRotation(-45);
    auto* slash = mute->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(slash, Palette::Danger, 4, false);
    slash->raycastTarget = false;
    mute->gameObject()->SetActive(false);

    engine::Slider* slider = engine::UiFactory::MakeSlider(row, "Slider", {400, 56}, Palette::Accent);
    slider->rect()->SetAnchoredPosition({40, 0});
    if (engine::Transform* bg = slider->transform()->Find("Background"))
        if (auto* b = bg->gameObject()->Get<engine::Image>()) b->color = Palette::ExpTrack;
    auto* bar = slider->gameObject()->Add<AudioBar>();
    bar->sliderType = type;
    bar->audioIcon = img;
    bar->iconMude = mute->gameObject();
    engine::Ref<PopupPause> pause = popup;
    // Both volume rows pass this callback to the same popup, so the music chooser shows whatever
    // the bar that called last reported.
    bar->onMusicAudible = [pause](bool on) {
        if (PopupPause* p = pause.Get()) p->SetMusicOnOff(on);
    };
    return bar;
}

engine::GameObject* BuildPopupPause() {
    engine::CanvasGroup* group = nullptr;
    engine::UiRect* root = PopupRoot("PopupPause", &group);
    auto* popup = root->gameObject()->Add<PopupPause>();
    popup->canvasGroup = group;
    engine::Ref<PopupPause> ref = popup;

    engine::Image* bg = UiKit::Panel(root, {620, 840}, "PopupBg");
    engine::UiRect* panel = bg->rect();
    Label(panel, "Title", "PAUSED", UiKit::kTitle, Palette::TextPrimary, true, {0, 345}, {560, 72});

    engine::Image* bestChip = UiKit::Panel(panel, {440, 76}, "Best", Palette::PanelLight);
    bestChip->rect()->SetAnchoredPosition({0, 258});
    engine::Image* star = UiKit::Icon(bestChip->rect(), UiKit::kSpriteStar, {40, 40}, "IconBest", Palette::Accent);
    star->rect()->SetAnchoredPosition({-180, 0});
    star->raycastTarget = false;
    Label(bestChip->rect(), "LabelBest", "BEST", UiKit::kBody, Palette::Accent, true, {-95, 0}, {110, 44},
          engine::Text::Align::MiddleLeft);
    // The number's box runs from x -35 to 195 and the BEST label ends at -40, so a longer score
    // grows leftwards from its right edge towards the label.
    popup->textBest = Label(bestChip->rect(), "TextBest", "0", UiKit::kHud + 4, Palette::TextPrimary, true,
                            {80, 0}, {230, 50}, engine::Text::Align::MiddleRight);

    // Music first, effects second: the effect bar's refresh is the last word on the chooser.
    VolumeRow(panel, "MusicVolume", SliderType::Music, kSpriteNote, 148, popup);
    VolumeRow(panel, "EffectVolume", SliderType::Effect, kSpriteSpeaker, 60, popup);

    // The music chooser.
    engine::UiRect* music = engine::UiRect::Create("MusicGroup", panel);
    music->Place(kCentre, kCentre, {0, -42}, {520, 96});
    // A group of its own lets SetMusicOnOff block both arrows at once while the rest of the popup
    // still takes input.
    popup->musicGroup = music->gameObject()->Add<engine::CanvasGroup>();
    ButtonBase* left = UiKit::IconButton(music, UiKit::kSpriteArrowLeft, {88, 88}, "ButtonMusicLeft");
    left->rect()->SetAnchoredPosition({-210, 0});
    left->onClick.AddListener([ref] {
        if (ref) ref->Click_Music_Left_Arrow();
    });
    ButtonBase* right = UiKit::IconButton(music, UiKit::kSpriteArrowRight, {88, 88}, "ButtonMusicRight");
    right->rect()->SetAnchoredPosition({210, 0});
    right->onClick.AddListener([ref] {
        if (ref) ref->Click_Music_Right_Arrow();
    });
    // These are the icons inside the buttons, not the button faces: SetMusicOnOff tints only the
    // arrow shapes.
    popup->imageArrowL = left->transform()->Find("Icon")->gameObject()->Get<engine::Image>();
    popup->imageArrowR = right->transform()->Find("Icon")->gameObject()->Get<engine::Image>();
    // ShowMusic writes the track's name here on every opening and after each arrow press.
    popup->textMusic = Label(music, "TextMusic", "", UiKit::kBody, Palette::TextSecondary, true, {0, 0},
                             {300, 60});

    // The vibration switch lives in every settings screen; its row is hidden here.
    engine::UiRect* vib = engine::UiRect::Create("VibrationRow", panel);
    // At this place the row would overlap the chooser above by 16 units and the resume button
    // below by 32, so the layout counts on it being hidden.
    vib->Place(kCentre, kCentre, {0, -110}, {520, 72});
    engine::UiRect* sw = engine::UiRect::Create("Switch", vib);
    sw->Place(kCentre, kCentre, {180, 0}, {120, 64});
    auto* swImg = sw->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(swImg, Palette::PanelLight, 32, false);
    // UIReset hides the parent of this switch, so it has to stay a direct child of its own row;
    // placed straight on the panel, it would take the whole panel with it.
    popup->_Switch = sw->gameObject()->Add<Switch>();

    ButtonBase* resume = UiKit::Button(panel, "RESUME", ButtonStyle::Primary, {460, 108}, "ButtonResume");
    resume->rect()->SetAnchoredPosition({0, -168});
    // Close is also the handler Open gives to the layer, so both ways out unpause the game and
    // fade the popup alike.
    resume->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    ButtonBase* again = UiKit::Button(panel, "Restart", ButtonStyle::Secondary, {220, 96}, "ButtonAgain");
    // Two buttons of 220 at x -120 and 120 leave a gap of 20 and together span 460, the width of
    // the resume button.
    again->rect()->SetAnchoredPosition({-120, -296});
    again->onClick.AddListener([ref] {
        if (ref) ref->Click_Again();
    });
    ButtonBase* home = UiKit::Button(panel, "Home", ButtonStyle::Secondary, {220, 96}, "ButtonHome");
    home->rect()->SetAnchoredPosition({120, -296});
    home->onClick.AddListener([ref] {
        if (ref) ref->Click_Home();
    });
    // SetWatching needs these two: it disables the restart button and changes the home button's
    // text.
    popup->buttonAgain = again->gameObject();
    popup->textHome = home->transform()->Find("Label")->gameObject()->Get<engine::Text>();

    // Comes after canvasGroup and _Switch are set, because UIReset skips empty references
    // silently: run earlier, it would leave the vibration row showing.
    popup->UIReset();
    return root->gameObject();
}

}  // namespace

void RegisterPopupTemplates() {
    // The speaker stands for both icons, as the two are added together; a repeated call then skips
    // drawing them again.
    if (!engine::Assets::Sprite(kSpriteSpeaker)) {
        engine::Assets::AddSprite(kSpriteSpeaker, IconArt::Speaker());
        engine::Assets::AddSprite(kSpriteNote, IconArt::Note());
    }
    // The builders are handed over as functions, so registering a template builds no popup here.
    engine::Assets::AddTemplate("Play/PopupContinue", {"PopupContinue", BuildPopupContinue});
    engine::Assets::AddTemplate("Play/PopupPause", {"PopupPause", BuildPopupPause});
}

}  // namespace game
