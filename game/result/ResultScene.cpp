// The result scene "4_Result": the finished run's score, the best score and the turn, the
// new-best ribbon, the experience bar with the level and the level-up label, the coin
// reward, and the ways on (home, a fresh run, a replay after an advert).
#include "game/result/ResultContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"
#include "game/result/CtrResult.h"
#include "game/data/Data.h"
#include "game/content/ButtonBase.h"
#include "game/scenes/CentredRow.h"
#include "game/replay/ReplayWatch.h"
#include "game/scenes/PlayManager.h"

namespace game {

namespace {

using engine::Vec2;
// Passed to Place for both anchor and pivot, so the positions in this scene are offsets from the
// middle of the parent, with y growing upwards.
constexpr Vec2 kCentre{0.5f, 0.5f};

// Makes a bare rectangle with no picture of its own, for grouping other elements so that they move
// and scale together.
engine::UiRect* Box(engine::UiRect* parent, const std::string& name, Vec2 pos, Vec2 size) {
    engine::UiRect* r = engine::UiRect::Create(name, parent);
    r->Place(kCentre, kCentre, pos, size);
    return r;
}

// Creates the label through the kit, then sets its rectangle to a fixed box. The alignment decides
// where the text sits inside that box, so neighbouring boxes may overlap as long as their texts do
// not.
engine::Text* PlacedLabel(engine::UiRect* parent, const std::string& name, const std::string& text, float size,
                          engine::Color colour, bool bold, Vec2 pos, Vec2 box,
                          engine::Text::Align align = engine::Text::Align::MiddleCenter) {
    engine::Text* t = UiKit::Label(parent, text, size, colour, bold, align, name);
    t->rect()->Place(kCentre, kCentre, pos, box);
    return t;
}

// A small "AD" tag for controls that play an advert.
void AdBadge(engine::UiRect* parent, Vec2 pos) {
    // On the 440 by 92 button at {190, 40} the badge spans 158 to 222 across and 20 to 60 up, so
    // it pokes out over the top right corner.
    engine::Image* badge = UiKit::Panel(parent, {64, 40}, "AdBadge", Palette::Danger);
    badge->rect()->SetAnchoredPosition(pos);
    // Keeps the badge out of pointer hits, so a press on it is meant for the button underneath.
    badge->raycastTarget = false;
    UiKit::Label(badge->rect(), "AD", UiKit::kSmall, Palette::TextPrimary, true);
}

// A "Watch" button with its caption above, in the coin row at x. The two grow in as one.
ButtonBase* WatchButton(engine::UiRect* parent, const std::string& caption, const std::string& name, float x) {
    // The button sits 18 below the group's centre, at -232 - 18 = -250, level with the coin chip.
    // With x = 250 it spans 160 to 340, clear of the chip, which ends at 140.
    engine::UiRect* group = Box(parent, name + "Group", {x, -232}, {190, 130});
    PlacedLabel(group, "Caption", caption, UiKit::kSmall, Palette::TextSecondary, true, {0, 46}, {190, 30});
    // The plain name goes to the button itself; the enclosing box carries the same name with
    // "Group" added.
    ButtonBase* b = UiKit::Button(group, "Watch", ButtonStyle::Secondary, {180, 88}, name);
    b->rect()->SetAnchoredPosition({0, -18});
    return b;
}

// Valid only for buttons made by WatchButton, whose direct parent is the box that also holds the
// caption. For another button this would return whatever it was placed on, such as the whole
// screen.
engine::GameObject* GroupOf(ButtonBase* b) { return b->transform()->parent()->gameObject(); }

// Builds the scene from back to front: camera, canvas, the widgets from top to bottom, and last
// the controller, which needs references to the finished widgets. The click handlers are attached
// at the very end, once there is a controller to call.
void BuildResultScene() {
    auto* camGo = engine::GameObject::Create("Main Camera");
    // The common UI layer outlives scenes and points its canvases at the current main camera, the
    // role this tag names.
    camGo->SetTag("MainCamera");
    auto* cam = camGo->Add<engine::Camera>();
    cam->background = Palette::BackgroundTop;
    cam->backgroundBottom = Palette::BackgroundBottom;

    // Done before any widget is made, because the icons below refer to the kit's sprites by name.
    UiKit::RegisterSprites();
    engine::Canvas* canvas = UiKit::Canvas("Canvas");
    engine::UiRect* root = canvas->rootRect();

    // The controller's object fills the canvas and is the parent of every widget on the screen.
    // The controller component itself is added only after they all exist.
    auto* ctrGo = engine::GameObject::Create("CtrResult", root->transform());
    engine::UiRect* screen = UiKit::FullRect(ctrGo);

    PlacedLabel(screen, "Title", "GAME OVER", UiKit::kTitle, Palette::TextPrimary, true, {0, 545}, {640, 80});

    // Turn chip.
    engine::Image* chip = UiKit::Panel(screen, {240, 64}, "TurnChip", Palette::PanelLight);
    chip->rect()->SetAnchoredPosition({0, 462});
    engine::Text* textTurn = UiKit::Label(chip->rect(), "Turn 0", UiKit::kHud, Palette::TextSecondary, true,
                                          engine::Text::Align::MiddleCenter, "TextTurn");

    // Score panel: the run's score, then the best.
    engine::Image* panel = UiKit::Panel(screen, {600, 340}, "ScorePanel");
    // The panel covers y from 20 to 360, which leaves 70 units up to the turn chip and 30 down to
    // the experience panel. Changing its height means shifting its neighbours too.
    panel->rect()->SetAnchoredPosition({0, 190});
    engine::UiRect* pr = panel->rect();
    PlacedLabel(pr, "LabelScore", "SCORE", UiKit::kSmall, Palette::TextSecondary, true, {0, 118}, {400, 32});
    engine::Text* textScore =
        PlacedLabel(pr, "TextScore", "0", UiKit::kScore * 1.25f, Palette::TextPrimary, true, {0, 50}, {560, 100});
    engine::Image* rule = engine::UiFactory::Box(pr, "Rule", Palette::PanelLight, {500, 3}, {0, -30});
    rule->raycastTarget = false;
    engine::UiRect* bestRow = Box(pr, "BestRow", {0, -92}, {500, 60});
    engine::Image* crown = UiKit::Icon(bestRow, UiKit::kSpriteStar, {40, 40}, "IconBest", Palette::Accent);
    crown->raycastTarget = false;
    // The zero x and the width of 110 are only starting values: CentredRow replaces both for a
    // label and keeps its y and height.
    engine::Text* labelBest = PlacedLabel(bestRow, "LabelBest", "BEST", UiKit::kBody, Palette::Accent, true, {0, 0},
                                          {110, 44}, engine::Text::Align::MiddleCenter);
    engine::Text* textBest = PlacedLabel(bestRow, "TextBestScore", "0", UiKit::kHud + 8, Palette::TextPrimary,
                                         true, {0, 0}, {240, 52}, engine::Text::Align::MiddleCenter);
    // Star, word and number stay centred on the panel whatever the number's length.
    auto* bestLayout = bestRow->gameObject()->Add<CentredRow>();
    // The order here is the order on screen, from left to right.
    bestLayout->items = {crown->rect(), labelBest->rect(), textBest->rect()};
    bestLayout->gap = 14;

    // New-best ribbon across the panel's top edge.
    engine::Image* ribbon = UiKit::Panel(pr, {300, 64}, "ObjRibon", Palette::Accent);
    // The panel's top edge is at 170, so before tilting the 64 high ribbon spans 146 to 210 and
    // straddles it.
    ribbon->rect()->SetAnchoredPosition({0, 178});
    // The label and stars are children of the ribbon, so they tilt, appear and disappear with it.
    ribbon->transform()->SetLocalRotation(-3);
    ribbon->raycastTarget = false;
    UiKit::Label(ribbon->rect(), "NEW BEST!", UiKit::kHud, Palette::TextDark, true);
    // One star at each end: half of 32 added to 122 gives 138, which stays 12 inside the ribbon's
    // half width of 150.
    for (float x : {-122.f, 122.f}) {
        engine::Image* star = UiKit::Icon(ribbon->rect(), UiKit::kSpriteStar, {32, 32}, "Star", Palette::TextDark);
        star->rect()->SetAnchoredPosition({x, 0});
        star->raycastTarget = false;
    }
    // Starts hidden and is handed to the controller as objRibon, to be revealed for a new best.
    ribbon->gameObject()->SetActive(false);

    // Experience: level badge, bar, level-up label, on a panel of their own.
    engine::Image* expPanel = UiKit::Panel(screen, {600, 150}, "ExperiencePanel");
    expPanel->rect()->SetAnchoredPosition({0, -85});
    engine::UiRect* exp = expPanel->rect();
    engine::Image* badge = UiKit::Icon(exp, UiKit::kSpriteCircle, {100, 100}, "LevelBadge", Palette::Accent);
    // The badge takes -275 to -175 and the bar below takes -140 to 260, so both fit side by side
    // in the 600 wide panel.
    badge->rect()->SetAnchoredPosition({-225, 0});
    badge->raycastTarget = false;
    PlacedLabel(badge->rect(), "LabelLv", "LV", 18, Palette::TextDark, true, {0, 24}, {80, 22});
    engine::Text* textLv = PlacedLabel(badge->rect(), "TextLv", "1", UiKit::kHud + 4, Palette::TextDark, true,
                                       {0, -10}, {96, 48});
    // This box starts at -140, the bar's left end, and the level-up box ends at 260, its right
    // end. The boxes overlap between 40 and 80, but the texts are aligned to opposite sides.
    PlacedLabel(exp, "LabelExp", "EXPERIENCE", UiKit::kSmall, Palette::TextSecondary, true, {-30, 28}, {220, 30},
                engine::Text::Align::MiddleLeft);
    engine::Text* levelUp = PlacedLabel(exp, "LevelupText", "LEVEL UP!", UiKit::kBody, Palette::Accent, true,
                                        {150, 28}, {220, 34}, engine::Text::Align::MiddleRight);
    // Hidden until a level is gained; the controller gets it as levelupText.
    levelUp->gameObject()->SetActive(false);
    engine::Slider* bar = UiKit::Bar(exp, "SlideExpBar", {400, 28}, Palette::ExpTrack);
    bar->rect()->SetAnchoredPosition({60, -22});

    // Coin reward.
    engine::Image* coinChip = UiKit::Panel(screen, {280, 84}, "CoinObject");
    coinChip->rect()->SetAnchoredPosition({0, -250});
    engine::Image* coin = UiKit::Icon(coinChip->rect(), UiKit::kSpriteCoin, {52, 52}, "IconCoin");
    coin->raycastTarget = false;
    // The sign is a label of its own, so textCoin holds nothing but the number. CentredRow keeps
    // the two together as the number grows.
    engine::Text* plus = PlacedLabel(coinChip->rect(), "Plus", "+", UiKit::kHud, Palette::Coin, true, {0, 0}, {30, 50});
    engine::Text* textCoin = PlacedLabel(coinChip->rect(), "TextCoin", "0", UiKit::kHud + 4, Palette::Coin, true,
                                         {0, 0}, {130, 50}, engine::Text::Align::MiddleCenter);
    auto* coinLayout = coinChip->gameObject()->Add<CentredRow>();
    coinLayout->items = {coin->rect(), plus->rect(), textCoin->rect()};
    coinLayout->gap = 4;

    // Watch again: the run just played on the left of the coins, the best run on the right.
    ButtonBase* watchLast = WatchButton(screen, "LAST RUN", "ButtonWatchLast", -250);
    ButtonBase* watchBest = WatchButton(screen, "BEST RUN", "ButtonWatchBest", 250);

    // The ways on.
    ButtonBase* replay = UiKit::Button(screen, "Continue run", ButtonStyle::Secondary, {440, 92}, "ButtonReplay");
    replay->rect()->SetAnchoredPosition({0, -420});
    AdBadge(replay->rect(), {190, 40});
    ButtonBase* home = UiKit::IconButton(screen, UiKit::kSpriteHome, {112, 112}, "ButtonHome");
    home->rect()->SetAnchoredPosition({-220, -550});
    ButtonBase* play = UiKit::Button(screen, "PLAY AGAIN", ButtonStyle::Primary, {380, 112}, "ButtonPlay");
    play->rect()->SetAnchoredPosition({70, -550});

    auto* ctr = ctrGo->Add<CtrResult>();
    ctr->buttonHome = home->gameObject();
    ctr->buttonPlay = play->gameObject();
    ctr->textScore = textScore;
    ctr->textBestScore = textBest;
    ctr->textTurn = textTurn;
    ctr->objRibon = ribbon->gameObject();
    ctr->coinObject = coinChip->gameObject();
    ctr->textCoin = textCoin;
    ctr->levelupText = levelUp;
    ctr->slideExpBar = bar;
    ctr->textLv = textLv;
    ctr->buttonReplay = replay->gameObject();
    // The controller gets the groups rather than the buttons, so growing or hiding one takes its
    // caption along.
    ctr->buttonWatchLast = GroupOf(watchLast);
    ctr->buttonWatchBest = GroupOf(watchBest);
    // Without a play manager the watch reference simply stays empty and the rest of the scene is
    // still built.
    if (PlayManager* pm = PlayManager::Instance()) ctr->watch = pm->Watch();

    // The handlers hold a checked reference instead of the raw pointer, so a click that arrives
    // after the controller is gone does nothing.
    engine::Ref<CtrResult> ref = ctr;
    home->onClick.AddListener([ref] { if (ref) ref->Click_Home(); });
    play->onClick.AddListener([ref] { if (ref) ref->Click_Play(); });
    replay->onClick.AddListener([ref] { if (ref) ref->ClickReplay(); });
    // The flag picks the replay: false for the run just played, true for the best run.
    watchLast->onClick.AddListener([ref] { if (ref) ref->Click_Watch(false); });
    watchBest->onClick.AddListener([ref] { if (ref) ref->Click_Watch(true); });
}

}  // namespace

// Only records the builder under the scene's name; no object is created here.
void RegisterResultContent() { engine::Scenes::Register(Data::scene_result, BuildResultScene); }

}  // namespace game
