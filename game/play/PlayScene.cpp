// The play scene "3_Play": camera, field, walls, rows, launcher, aim and HUD, laid out
// and wired. World units: the field is centred on x = 0 and 7.2 wide (PlayLayout).
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/BallSkins.h"
#include "game/content/Palette.h"
#include "game/content/PlayArt.h"
#include "game/content/UiKit.h"
#include "game/data/Data.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/play/CtrPool.h"
#include "game/play/PlayContent.h"
#include "game/play/PlayLayers.h"
#include "game/content/PlayLayout.h"
#include "game/play/Player.h"
#include "game/pool/PoolManager.h"
#include "game/play/ui/AimHint.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/ComboEffect.h"
#include "game/play/ui/ComboEffectText.h"
#include "game/play/ui/FastForward.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/DragRotation.h"
#include "game/play/ui/PlayKeys.h"
#include "game/play/ui/GuideLine.h"
#include "game/play/ui/PopupContinue.h"
#include "game/play/ui/PopupPause.h"
#include "game/play/ui/SetTriggerPos.h"
#include "game/play/ui/TiltCamera.h"
#include "game/replay/ReplayDriver.h"
#include "game/replay/ReplayMode.h"
#include "game/replay/ReplayRecorder.h"
#include "game/content/ButtonBase.h"
#include "game/replay/ReplayWatch.h"
#include "game/scenes/PlayManager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using L = PlayLayout;

constexpr float kWallThickness = 1.f;
constexpr float kFieldReach = 8.f;                          // walls run well past any screen's edge
constexpr float kFloorTop = L::kLauncherY - 1.6f;           // below the landing area, never seen
constexpr float kLandingTop = L::kLauncherY - L::kBallRadius - 0.01f;  // a ball at rest on the line is outside it

GameObject* Box(const std::string& name, Vec2 centre, Vec2 size, int layer, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(centre);
    auto* box = go->Add<engine::BoxShape>(size);
    box->SetTrigger(trigger);
    box->SetMaterial(engine::PhysicsMaterial::Bounce());
    return go;
}

engine::Camera* BuildCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    auto* cam = go->Add<engine::Camera>();
    cam->size = 6.4f;
    cam->background = Palette::BackgroundTop;
    cam->backgroundBottom = Palette::BackgroundBottom;
    go->Add<TiltCamera>();
    return cam;
}

void BuildWalls() {
    const float side = L::kHalfWidth + kWallThickness * 0.5f;
    const float top = L::kTop + kWallThickness * 0.5f;
    const Vec2 tall{kWallThickness, 2 * kFieldReach}, wide{2 * side + kWallThickness, kWallThickness};
    // What the balls bounce off.
    Box("Wall L", {-side, 0}, tall, PlayLayers::Wall(), false);
    Box("Wall R", {side, 0}, tall, PlayLayers::Wall(), false);
    Box("Wall T", {0, top}, wide, PlayLayers::Wall(), false);
    Box("Floor", {0, kFloorTop - kWallThickness * 0.5f}, wide, PlayLayers::Wall(), false);
    // What the aim line's rays see: the same walls, each moved in by a ball radius.
    auto ray = [&](const std::string& name, Vec2 at, Vec2 size, int layer, TriggerType type) {
        Box(name, at, size, layer, true)->Add<SetTriggerPos>()->triggerType = type;
    };
    ray("TriggerReal L", {-side, 0}, tall, PlayLayers::RayL(), TriggerType::Left);
    ray("TriggerReal R", {side, 0}, tall, PlayLayers::RayR(), TriggerType::Right);
    ray("TriggerReal T", {0, top}, wide, PlayLayers::RayT(), TriggerType::Top);
    // The landing area along the bottom.
    const float h = kLandingTop - kFloorTop;
    Box("InTrigger", {0, kFloorTop + h * 0.5f}, {2 * L::kHalfWidth, h}, PlayLayers::Landing(), true)
        ->SetTag("InTrigger");
}

engine::LineRenderer* Line(GameObject* parent, const std::string& name, float width, engine::Gradient g, int order) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    auto* lr = go->Add<engine::LineRenderer>();
    lr->SetWidth(width);
    lr->colorGradient = g;
    lr->sortingOrder = order;
    return lr;
}

void BuildFieldLines() {
    // The launcher line the balls sit on, and the line no brick may cross.
    const float floorY = L::kLauncherY - L::kBallRadius - 0.02f;
    GameObject* floor = GameObject::Create("LauncherLine");
    floor->transform()->SetPosition({0, floorY, 0});
    auto* bar = floor->Add<engine::SpriteRenderer>(engine::Assets::Sprite(PlayArt::kBar), Palette::FieldLine);
    bar->drawMode = engine::SpriteDrawMode::Sliced;
    bar->size = {2 * L::kHalfWidth, 0.03f};
    bar->sortingOrder = 1;
    // The danger colour at most of its strength: plainly there, but still and thin.
    auto* danger = Line(nullptr, "DangerLine", 0.03f, engine::Gradient::Fade(Palette::Danger, 0.8f, 0.8f), 1);
    danger->dashLength = 0.16f;
    danger->gapLength = 0.1f;
    danger->SetPositions({Vec3{-L::kHalfWidth, L::DangerY(), 0}, Vec3{L::kHalfWidth, L::DangerY(), 0}});
}

CtrBlock* BuildField() {
    GameObject* go = GameObject::Create("CtrBlock");
    auto* field = go->Add<CtrBlock>();
    for (int i = 0; i < L::kRows; ++i) {
        GameObject* pos = GameObject::Create("RowPos " + std::to_string(i), go->transform());
        pos->transform()->SetPosition({0, L::RowY(i), 0});
        field->transfomY.emplace_back(pos->transform());
    }
    // New items appear a little above the top row and settle into it.
    for (int i = 0; i < L::kColumns; ++i) {
        GameObject* slot = GameObject::Create("Slot " + std::to_string(i), go->transform());
        slot->transform()->SetPosition({L::ColumnX(i), L::RowY(0) + L::kSpawnLift, 0});
        field->firstTransform.emplace_back(slot->transform());
    }
    field->blockSprites = PlayArt::BrickSprites();
    return field;
}

const engine::Template* Optional(const std::string& path) { return engine::Assets::Template(path); }

void BuildPools() {
    GameObject* go = GameObject::Create("CtrPool");
    go->Add<PoolManager>();  // the registry empties when the scene goes
    auto* pools = go->Add<CtrPool>();
    pools->pBlockGroups = engine::Assets::Template("Play/BlockGroup");
    pools->pComboEffect = Optional("Play/ComboEffect");
    pools->pBlockDefault = engine::Assets::Template("Play/Block");
    pools->pBlockAddBall = engine::Assets::Template("Play/BlockBall");
    pools->pFxBlockHit = engine::Assets::Template("Play/FxBlockHit");
    pools->pFxBlockBoom = engine::Assets::Template("Play/FxBlockBoom");
    pools->pFxBallGet = engine::Assets::Template("Play/FxBallGet");
    pools->pRoket = Optional("Play/Roket");
}

Player* BuildLauncher() {
    GameObject* go = GameObject::Create("Player");
    go->transform()->SetPosition({0, L::kLauncherY, 0});
    auto* player = go->Add<Player>();
    for (int i = 0; i < BallSkins::Count(); ++i)
        player->balls.push_back(engine::Assets::Template(BallSkins::TemplatePath(i)));

    // The launch point and aim pivot; its first child is what GuidelineOn shows.
    GameObject* pivot = GameObject::Create("GuideLine", go->transform());
    auto* guide = pivot->Add<GuideLine>();
    GameObject* shown = GameObject::Create("Line", pivot->transform());
    const engine::Color aim = Palette::AimLine;
    // The whole path dashed and fading, under a solid line up to the first wall.
    guide->lr0 = Line(shown, "lr0", 0.04f, engine::Gradient::Fade(aim, 0.75f, 0.15f), 5);
    guide->lr0->dashLength = 0.14f;
    guide->lr0->gapLength = 0.1f;
    guide->lr1 = Line(shown, "lr1", 0.03f, engine::Gradient::Fade(aim, 1.f, 0.8f), 5);
    guide->lr2 = Line(shown, "lr2", 0.03f, engine::Gradient::Fade(aim, 0.8f, 0.f), 5);
    guide->lr3 = Line(shown, "lr3", 0.03f, engine::Gradient::Fade(aim, 0.8f, 0.f), 5);
    for (int i = 0; i < 2; ++i) {
        GameObject* dot = GameObject::Create("Dot" + std::to_string(i), shown->transform());
        dot->Add<engine::SpriteRenderer>(engine::Assets::Sprite(PlayArt::kAimDot))->sortingOrder = 5;
        dot->SetActive(false);
        guide->dots[static_cast<size_t>(i)] = dot;
    }
    player->guideLine = guide;

    GameObject* marker = GameObject::Create("Center", pivot->transform());
    marker->Add<engine::SpriteRenderer>(engine::Assets::Sprite(BallSkins::PlaySpriteName(0)))->sortingOrder = 6;
    player->center = marker;

    GameObject* fx = GameObject::Create("FxGet", go->transform());
    auto* burst = fx->Add<engine::ParticleBurst>();
    burst->playOnEnable = false;
    burst->count = 12;
    burst->speedMin = 0.8f;
    burst->speedMax = 2.4f;
    burst->drag = 3;
    burst->startSize = 0.1f;
    burst->startColor = Palette::Pickup;
    burst->endColor = Palette::Pickup.WithAlpha(0);
    burst->additive = true;
    burst->sortingOrder = 7;
    burst->sprite = engine::Assets::Sprite(PlayArt::kParticle);
    player->fxGet = burst;

    GameObject* label = GameObject::Create("TextGetBallCount", go->transform());
    auto* gained = label->Add<engine::WorldText>("", 0.4f, Palette::Pickup.WithAlpha(0));
    gained->bold = true;
    gained->sortingOrder = 8;
    player->textGetBallCount = gained;
    return player;
}

CtrGame* BuildTurnLoop(TiltCamera* shake) {
    GameObject* go = GameObject::Create("CtrGame");
    auto* game = go->Add<CtrGame>();
    game->MusicNames = {"Neon Bounce", "Midnight Drift", "Candy Glow"};
    game->tiltCamera = shake;
    game->audio = go->Add<engine::AudioSource>();
    game->clip = engine::Assets::Clip(Data::path_sound + "ball_click");
    return game;
}

// A full-screen piece of G3's HUD made from its template, or null when it is not there.
template <class T>
T* HudPiece(engine::UiRect* root, const std::string& path) {
    const engine::Template* t = Optional(path);
    if (!t) return nullptr;
    GameObject* go = engine::CreateFromTemplate(*t, {}, 0);
    if (!go) return nullptr;
    go->transform()->SetParent(root->transform(), false);
    return go->GetInChildren<T>(true);
}

engine::Text* Caption(engine::UiRect* parent, const std::string& name, const std::string& text, float size,
                      engine::Color colour, bool bold, engine::Text::Align align, Vec2 anchor, Vec2 pos, Vec2 box) {
    engine::Text* t = UiKit::Label(parent, text, size, colour, bold, align, name);
    t->rect()->Place(anchor, anchor, pos, box);
    return t;
}

// Until the first volley ever: a line in the lower field and a finger showing the drag.
void BuildAimHint(engine::UiRect* root, engine::Camera* cam, Player* player, DragRotation* drag) {
    engine::UiRect* hint = UiKit::Group(root, "AimHint");
    auto* group = hint->gameObject()->Add<engine::CanvasGroup>();
    group->blocksRaycasts = false;  // the aim area under it takes the drag
    // On a plate of its own, above where the finger moves, so the aim line never crosses it.
    engine::Image* plate = UiKit::Panel(hint, {520, 72}, "AimHintPlate", Palette::HudBand.WithAlpha(0.9f));
    plate->rect()->SetAnchoredPosition({0, -40});
    plate->raycastTarget = false;
    UiKit::Label(plate->rect(), "drag to aim, release to fire", UiKit::kBody, Palette::TextPrimary, true,
                 engine::Text::Align::MiddleCenter, "TextAimHint");
    engine::UiRect* finger = engine::UiRect::Create("Finger", hint);
    finger->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    finger->gameObject()->Add<engine::CanvasGroup>();
    UiKit::Icon(finger, UiKit::kSpriteCircle, {96, 96}, "Halo", Palette::TextPrimary.WithAlpha(0.22f))->raycastTarget =
        false;
    UiKit::Icon(finger, UiKit::kSpriteCircle, {48, 48}, "Tip", Palette::TextPrimary.WithAlpha(0.9f))->raycastTarget =
        false;
    auto* aim = hint->gameObject()->Add<AimHint>();
    aim->player = player;
    aim->drag = drag;
    aim->camera = cam;
    aim->group = group;
    aim->finger = finger;
}

// The run's record and its seed. A run draws from its own seed, so that its replay needs
// nothing of what came before it; a replay to watch or verify brings that seed along
// and a driver that plays it back.
void BuildReplay(CtrGame* game, Player* player) {
    const std::shared_ptr<const Replay> replay = ReplayMode::replay();
    const ReplayMode::Kind kind = ReplayMode::kind();
    if (kind == ReplayMode::Kind::Watch) ReplayMode::Set(ReplayMode::Kind::None, nullptr);  // watched once
    // 53 bits, so the seed reads back exactly from any JSON reader.
    engine::Random::Seed(replay ? replay->seed : engine::Random::NextU64() >> 11);
    GameObject* go = GameObject::Create("Replay");
    auto* recorder = go->Add<ReplayRecorder>();
    game->recorder = recorder;
    if (!replay) return;
    recorder->writes = false;
    auto* driver = go->Add<ReplayDriver>();
    driver->replay = replay;
    driver->recorder = recorder;
    driver->verify = kind == ReplayMode::Kind::Verify;
    if (PlayManager* pm = PlayManager::Instance(); pm && !driver->verify) driver->watch = pm->Watch();
    game->driver = driver;
    // Verifying, nothing is drawn: the aim line's rays would be cast for nobody.
    if (driver->verify && player->guideLine) player->guideLine->isOff = true;
}

CtrUI* BuildHud(engine::Camera* cam, Player* player, CtrGame* game, const PlayBot& bot) {
    UiKit::RegisterSprites();
    engine::Canvas* canvas = UiKit::Canvas("Canvas HUD", 10);
    canvas->camera = cam;
    engine::UiRect* root = canvas->rootRect();
    auto* ui = canvas->gameObject()->Add<CtrUI>();
    ui->mainCamera = cam;

    // The aim area: the field between the HUD band and the bottom band. Added first, so
    // every button lies over it.
    engine::UiRect* aimRect = engine::UiRect::Create("AimArea", root);
    aimRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    aimRect->SetOffsets({0, -470}, {0, 500});
    ui->aimArea = aimRect;
    auto* aimHit = aimRect->gameObject()->Add<engine::Image>();
    aimHit->color = Palette::TextPrimary.WithAlpha(0);
    auto* drag = aimRect->gameObject()->Add<DragRotation>();
    drag->playerCenter = player->guideLine->gameObject();

    // The band at the top, from the screen's top edge down to the ceiling of the field
    // (CtrUI keeps its lower edge there): pause left, score centred, turn right.
    engine::UiRect* band = engine::UiRect::Create("HudBand", root);
    band->SetAnchors({0, 0.5f}, {1, 1});
    band->SetOffsets({0, 500}, {0, 0});
    band->gameObject()->Add<engine::Image>()->color = Palette::HudBand;
    ui->hudBand = band;

    const float m = UiKit::kMargin, b = UiKit::kButtonHeight;
    ButtonBase* pause = UiKit::IconButton(band, UiKit::kSpritePause, {b, b}, "ButtonPause");
    pause->rect()->Place({0, 0.5f}, {0, 0.5f}, {m, 0}, {b, b});
    pause->onClick.AddListener([ui] { ui->Click_Pause(); });
    ui->textScore = Caption(band, "TextScore", "0", UiKit::kScore, Palette::TextPrimary, true,
                            engine::Text::Align::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {320, 80});
    // A watched replay says so under the score.
    if (game->IsReplaying())
        Caption(band, "LabelReplay", "REPLAY", UiKit::kSmall, Palette::Accent, true, engine::Text::Align::MiddleCenter,
                {0.5f, 0.5f}, {0, -52}, {200, 26});
    Caption(band, "LabelTurn", "TURN", UiKit::kSmall, Palette::TextSecondary, true, engine::Text::Align::MiddleRight,
            {1, 0.5f}, {-m, 24}, {150, 28});
    ui->textTurn = Caption(band, "TextTurn", "1", UiKit::kHud + 8, Palette::TextPrimary, true,
                           engine::Text::Align::MiddleRight, {1, 0.5f}, {-m, -14}, {150, 48});

    // The ball count follows the launch point (CtrUI places it every frame).
    engine::Text* count = UiKit::Label(root, "x1", UiKit::kHud - 4, Palette::Accent, true,
                                       engine::Text::Align::MiddleCenter, "TextBallCount");
    count->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 40});
    ui->textBallCount = count;

    // The call-back button, bottom left in the band below the launcher line. Its holder
    // is what shows and hides, so the button's own press spring never fights that.
    engine::UiRect* holder = engine::UiRect::Create("ReturnBall", root);
    holder->Place({0, 0}, {0, 0}, {m, m + 16}, {104, 104});
    ButtonBase* recall = UiKit::IconButton(holder, PlayArt::kIconRecall, {104, 104}, "ButtonReturnBall");
    recall->onClick.AddListener([ui] { ui->Click_ReturnBall(); });
    ui->btnReturnBall = holder->gameObject();

    // A replay is watched, not aimed: no hint (and its first-volley mark stays as it was).
    if (!game->IsReplaying()) BuildAimHint(root, cam, player, drag);

    // Pieces made elsewhere, in the order they lie over each other.
    ui->_ComboEffectText = HudPiece<ComboEffectText>(root, "Play/ComboEffectText");
    ui->_ButtonRocket = HudPiece<ButtonRocket>(root, "Play/ButtonRocket");
    ui->_FastForward = HudPiece<FastForward>(root, "Play/ButtonSpeed");
    ui->_PopupContinue = HudPiece<PopupContinue>(root, "Play/PopupContinue");
    ui->_PopupPause = HudPiece<PopupPause>(root, "Play/PopupPause");
    game->_ButtonRocket = ui->_ButtonRocket;
    drag->rocket = ui->_ButtonRocket;
    ui->spriteCombo.assign(10, nullptr);  // each picture is drawn when its combo first shows

    // A replay plays its own inputs; the viewer's keys must not add any.
    if (!game->IsReplaying()) {
        auto* keys = canvas->gameObject()->Add<PlayKeys>();
        keys->aim = drag;
        keys->rocket = ui->_ButtonRocket;
        keys->fastForward = ui->_FastForward;
        keys->buttonPause = pause->gameObject();
        keys->buttonReturn = holder->gameObject();
    }

    if (bot && !game->IsReplaying()) bot(canvas->gameObject(), drag);
    return ui;
}

void BuildPlayScene(const PlayBot& bot) {
    PlayLayers::SetUp();
    engine::Camera* cam = BuildCamera();
    BuildPools();
    BuildWalls();
    BuildFieldLines();
    BuildField();
    Player* player = BuildLauncher();
    CtrGame* game = BuildTurnLoop(cam->Get<TiltCamera>());
    BuildReplay(game, player);
    BuildHud(cam, player, game, bot);
}

}  // namespace

void RegisterPlayScene(PlayBot bot) {
    engine::Scenes::Register(Data::scene_play, [bot] { BuildPlayScene(bot); });
}

void RegisterPlayContent(PlayBot bot) {
    static bool done = false;
    if (done) return;
    done = true;
    PlayLayers::SetUp();
    RegisterBlockTemplates();
    RegisterBallTemplates();
    RegisterPlayScene(std::move(bot));
}

}  // namespace game
