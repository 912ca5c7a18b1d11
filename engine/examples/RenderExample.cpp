// Shows: the camera with a gradient background, rounded bricks with shadows and numbers,
// sprites with alpha, a fading dashed aim line with a bounce dot, a looping glow burst
// and the procedural icons on a panel. Scene "examples/Render".
// The middle of the field (y from -3 to 1) holds 300 balls bouncing in a closed box.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Scenes.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TransformTweens.h"

namespace engine::examples {
namespace {

constexpr float kCamSize = 6.4f;  // 7.2 units across at 9:16

// Bricks from cool to hot, as the field's ramp does.
const Color kRamp[] = {Color::RGB(0x2bb39c), Color::RGB(0x3a9e4f), Color::RGB(0xb8961c), Color::RGB(0xd2691e),
                       Color::RGB(0xc8366f), Color::RGB(0x7a3df0)};

// Swings the aim line back and forth and bends it off the right wall, as aiming does.
class AimSweep : public Component {
public:
    LineRenderer* first = nullptr;
    LineRenderer* second = nullptr;
    Transform* dot = nullptr;
    Vec2 origin{0, -4.6f};
    float wall = 3.3f;

protected:
    void OnUpdate() override {
        float angle = 30.f + 12.f * static_cast<float>(std::sin(Time::now() * 0.8));  // degrees right of up
        Vec2 dir{std::sin(angle * kDeg2Rad), std::cos(angle * kDeg2Rad)};
        float toWall = (wall - origin.x) / dir.x;
        Vec2 hit = origin + dir * toWall;
        Vec2 bounce{-dir.x, dir.y};
        Vec2 end = hit + bounce * 2.2f;
        first->SetPositions({origin, hit});
        second->SetPositions({hit, end});
        dot->SetPosition(hit);
    }
};

// The art is drawn at the window's own pixels per unit, so it is sharp at any size.
struct Art {
    float ppu;
    int px(float units) const { return static_cast<int>(std::ceil(units * ppu)); }
};

// The camera with a gradient background.
void BuildCamera() {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->Add<Camera>();
    cam->size = kCamSize;
    cam->background = Color::RGB(0x241c3a);
    cam->backgroundBottom = Color::RGB(0x2f2550);
}

// Bricks: a rounded tile tinted per brick, a soft shadow below, a number on top.
void BuildBricks(const Art& art) {
    const float tile = 1.0f, gap = 0.12f;
    auto brick =
        ProceduralArt::RoundedRect(art.px(tile), art.px(tile), tile * art.ppu * 0.16f, Color{1, 1, 1, 1}, {}, art.ppu);
    // The shadow is its own sprite (it fades in with the brick): a blurred tile.
    const float blur = tile * art.ppu * 0.07f;
    const int pad = static_cast<int>(std::ceil(blur)) + 1;
    SDL_Surface* shadowArt =
        ProceduralArt::NewSurface(art.px(tile) + 2 * pad, art.px(tile) + 2 * pad, Color{0, 0, 0, 0});
    ProceduralArt::FillSoftRoundedRect(shadowArt, static_cast<float>(pad), static_cast<float>(pad),
                                       static_cast<float>(art.px(tile)), static_cast<float>(art.px(tile)),
                                       tile * art.ppu * 0.16f, blur, Color{0, 0, 0, 1});
    auto shadow = Sprite::FromSurface(shadowArt, art.ppu, "brick shadow");
    GameObject* field = GameObject::Create("Bricks");
    const int cols = 6, rows = 4;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if ((r + c) % 5 == 3) continue;  // a few holes, as a field has
            float x = (c - (cols - 1) * 0.5f) * (tile + gap);
            float y = 4.9f - r * (tile + gap);
            int n = 3 + (rows - 1 - r) * 17 + c * 9;
            const Color tint = kRamp[(r * 2 + c) % 6];
            GameObject* b = GameObject::Create("Brick", field->transform());
            b->transform()->SetPosition({x, y});
            GameObject* sh = GameObject::Create("Shadow", b->transform());
            sh->transform()->SetLocalPosition({0.f, -0.06f});
            sh->Add<SpriteRenderer>(shadow, Color{0, 0, 0, 0.45f})->sortingOrder = 0;
            b->Add<SpriteRenderer>(brick, tint)->sortingOrder = 1;
            GameObject* num = GameObject::Create("Number", b->transform());
            num->transform()->SetLocalScale(0.1f);  // bricks pulse their number from this scale
            auto* t = num->Add<WorldText>(std::to_string(n), 4.2f, Color{1, 1, 1, 1});
            t->bold = true;
            t->sortingOrder = 2;
            if ((r + c) % 4 == 0)
                tween::Scale(num->transform(), 0.125f, 0.25f).SetEase(Ease::InOutSine).Loops(-1, LoopType::Yoyo);
        }
}

// Sprites with alpha: three translucent discs overlapping.
void BuildDiscs(const Art& art) {
    auto disc = ProceduralArt::Circle(art.px(1.3f), Color{1, 1, 1, 1}, art.ppu);
    const Color discs[] = {Color::RGB(0xff5d73, 0.6f), Color::RGB(0xffd34d, 0.6f), Color::RGB(0x4de1ff, 0.6f)};
    for (int i = 0; i < 3; ++i) {
        GameObject* d = GameObject::Create("Disc " + std::to_string(i));
        float a = (90.f + i * 120.f) * kDeg2Rad;
        d->transform()->SetPosition({-2.2f + 0.38f * std::cos(a), -3.6f + 0.38f * std::sin(a)});
        d->Add<SpriteRenderer>(disc, discs[i])->sortingOrder = 3 + i;
    }
}

// Aim line: dashed, white, fading out over the second segment; the ball at the launch
// point and its count.
void BuildAimLine(const Art& art) {
    GameObject* aim = GameObject::Create("Aim");
    auto makeLine = [&](const char* name, float a0, float a1) {
        GameObject* go = GameObject::Create(name, aim->transform());
        auto* l = go->Add<LineRenderer>();
        l->SetWidth(0.07f);
        l->dashLength = 0.16f;
        l->gapLength = 0.1f;
        l->colorGradient = Gradient::Fade(Color{1, 1, 1, 1}, a0, a1);
        l->sortingOrder = 6;
        return l;
    };
    auto* sweep = aim->Add<AimSweep>();
    sweep->first = makeLine("Segment 1", 1.f, 0.8f);
    sweep->second = makeLine("Segment 2", 0.8f, 0.f);
    GameObject* dot = GameObject::Create("Bounce Dot", aim->transform());
    dot->Add<SpriteRenderer>(ProceduralArt::Circle(art.px(0.2f), Color{1, 1, 1, 1}, art.ppu), Color{1, 1, 1, 0.9f})
        ->sortingOrder = 7;
    sweep->dot = dot->transform();
    // The ball at the launch point and its count.
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition(sweep->origin);
    ball->Add<SpriteRenderer>(ProceduralArt::Circle(art.px(0.26f), Color{1, 1, 1, 1}, art.ppu))->sortingOrder = 8;
    GameObject* count = GameObject::Create("Ball Count");
    count->transform()->SetPosition(sweep->origin + Vec2{-0.62f, 0.f});
    auto* ct = count->Add<WorldText>("x12", 0.34f, Color::RGB(0xffd34d));
    ct->bold = true;
    ct->sortingOrder = 8;
}

// A pickup: a glowing ring that breathes, with a looping sparkle around it.
void BuildPickup(const Art& art) {
    GameObject* pickup = GameObject::Create("Pickup");
    pickup->transform()->SetPosition({2.2f, -3.4f});
    pickup
        ->Add<SpriteRenderer>(
            ProceduralArt::Ring(art.px(0.9f), 0.05f * art.ppu, Color::RGB(0x4de1ff), 0.08f * art.ppu, art.ppu))
        ->sortingOrder = 4;
    pickup->Add<SpriteRenderer>(ProceduralArt::Circle(art.px(0.3f), Color{1, 1, 1, 1}, art.ppu))->sortingOrder = 5;
    tween::Scale(pickup->transform(), 1.12f, 0.6f).SetEase(Ease::InOutSine).Loops(-1, LoopType::Yoyo);
    GameObject* sparkle = GameObject::Create("Sparkle", pickup->transform());
    auto* fx = sparkle->Add<ParticleBurst>();
    fx->count = 40;
    fx->duration = 0.8f;
    fx->loop = true;
    fx->lifetimeMin = 0.5f;
    fx->lifetimeMax = 0.9f;
    fx->speedMin = 0.3f;
    fx->speedMax = 0.9f;
    fx->emitRadius = 0.35f;
    fx->startSize = 0.2f;
    fx->endSize = 0.02f;
    fx->startColor = Color::RGB(0x4de1ff, 0.9f);
    fx->endColor = Color::RGB(0xffffff, 0.f);
    fx->additive = true;
    fx->worldSpace = false;
    fx->sortingOrder = 6;
}

// A panel with the icons, as a bottom band of buttons would hold them.
void BuildIconPanel(const Art& art) {
    ShadowStyle panelShadow;
    panelShadow.blur = 0.12f * art.ppu;
    panelShadow.offset = {0, 0.06f * art.ppu};
    panelShadow.alpha = 0.4f;
    GameObject* panel = GameObject::Create("Icon Panel");
    panel->transform()->SetPosition({0, -5.75f});
    panel
        ->Add<SpriteRenderer>(ProceduralArt::RoundedRect(art.px(6.8f), art.px(0.9f), 0.24f * art.ppu,
                                                         Color::RGB(0x3b3253), panelShadow, art.ppu))
        ->sortingOrder = 0;
    const IconKind kinds[] = {IconKind::Pause,      IconKind::Play,  IconKind::Home, IconKind::ArrowLeft,
                              IconKind::ArrowRight, IconKind::Close, IconKind::Star};
    for (int i = 0; i < 7; ++i) {
        IconKind k = kinds[i];
        Color base = k == IconKind::Star ? Color::RGB(0xffd34d) : Color{1, 1, 1, 1};
        GameObject* ic = GameObject::Create("Icon", panel->transform());
        ic->transform()->SetLocalPosition({(i - 3.f) * 0.9f, 0});
        ic->Add<SpriteRenderer>(ProceduralArt::Icon(k, art.px(0.6f), base, art.ppu))->sortingOrder = 1;
    }
}

// 300 balls on one layer (they pass through each other) in a box of static walls.
void BuildBouncingBalls(const Art& art) {
    const int ballLayer = Layers::Add("ExampleBall");
    Layers::SetCollides(ballLayer, ballLayer, false);
    const float left = -3.5f, right = 3.5f, bottom = -3.0f, top = 1.1f;
    auto wall = [](const char* name, Vec2 pos, Vec2 size) {
        GameObject* w = GameObject::Create(name);
        w->transform()->SetPosition(pos);
        w->Add<BoxShape>(size)->SetMaterial(PhysicsMaterial::Bounce());
    };
    wall("Wall L", {left - 0.25f, (top + bottom) / 2}, {0.5f, top - bottom + 1});
    wall("Wall R", {right + 0.25f, (top + bottom) / 2}, {0.5f, top - bottom + 1});
    wall("Wall B", {0, bottom - 0.25f}, {right - left + 1, 0.5f});
    wall("Wall T", {0, top + 0.25f}, {right - left + 1, 0.5f});
    auto ballArt = ProceduralArt::Circle(art.px(0.16f), Color{1, 1, 1, 1}, art.ppu);
    const float radius = 0.08f;
    for (int i = 0; i < 300; ++i) {
        GameObject* b = GameObject::Create("Ball");
        b->SetLayer(ballLayer);
        b->transform()->SetPosition(
            {Random::Range(left + 0.2f, right - 0.2f), Random::Range(bottom + 0.2f, top - 0.2f)});
        auto* body = b->Add<Body>(BodyType::Dynamic);
        body->SetGravityScale(0);
        body->SetFixedRotation(true);
        body->SetConstantSpeed(6.f);
        auto* c = b->Add<CircleShape>(radius);
        c->SetMaterial(PhysicsMaterial::Bounce());
        float a = Random::Range(0.f, 360.f) * kDeg2Rad;
        body->SetVelocity({6.f * std::cos(a), 6.f * std::sin(a)});
        b->Add<SpriteRenderer>(ballArt, Color{1, 1, 1, 0.9f})->sortingOrder = 6;
    }
}

// The example's name at the top.
void BuildCaption() {
    GameObject* title = GameObject::Create("Caption");
    title->transform()->SetPosition({0, 5.95f});
    auto* tt = title->Add<WorldText>("render example", 0.3f, Color::RGB(0xdbd5e4));
    tt->sortingOrder = 1;
}

}  // namespace

void RegisterRenderExample() {
    Scenes::Register("examples/Render", [] {
        BuildCamera();
        const Art art{std::max(Camera::CurrentViewport().y / (2 * kCamSize), 64.f)};
        BuildBricks(art);
        BuildDiscs(art);
        BuildAimLine(art);
        BuildPickup(art);
        BuildIconPanel(art);
        BuildBouncingBalls(art);
        BuildCaption();
    });
}

}  // namespace engine::examples
