/*
 * Draws the numbered brick: picks its colour, fits its number, fades it in and plays its reaction
 * to hits. SetData fixes a starting colour index from the turn; a ball's collision then goes to
 * InDamage, where BlockBase lowers the number and calls HitFx, and the colour is worked out again
 * from what is left. HitFx only starts two scale pulses, which OnUpdate advances and applies.
 * Reset leaves a pooled brick transparent with its tweens stopped, so SetData has to follow it
 * before the brick can be seen.
 */
#include "game/play/Block.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TransformTweens.h"
#include "game/content/Palette.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/content/PlayLayout.h"

namespace game {
namespace {

constexpr float kTextScale = 0.1f;  // the number's resting scale; the hit pulse goes to 0.125

}  // namespace

// Grows in a straight line with the turn and stops at the last colour. With 0.1 and 0.11, turn 10
// gives 2.1; with 8 colours the cap of 7 is reached at turn 34 (7.14).
float Block::StartIndex(float b, float a, int turn, int colours) {
    const float t = static_cast<float>(turn);
    float index = b * t + a * t;
    if (index > static_cast<float>(colours - 1)) index = static_cast<float>(colours - 1);
    return index;
}

// Scales the starting index by the share of health left. From 10 health and index 2.1, 5 left
// gives 1.05, so colour 1, and 4 left gives 0.84, so colour 0. When the index is at least the
// health, the colour follows the health itself, one step per point: 3 left shows 2.
int Block::IndexFor(int h, int startHealth, float startIndex) {
    if (startIndex >= static_cast<float>(startHealth)) return std::max(h - 1, 0);
    // A starting index of 0 makes the inner division infinite, and the outer one then gives colour
    // 0.
    return static_cast<int>(static_cast<float>(h) / (static_cast<float>(startHealth) / startIndex));
}

float Block::FontSizeFor(const std::string& text) {
    // Bold digits are about 0.7 em wide and a comma about 0.38; the number keeps clear of
    // the brick's rounded edges and never grows past half the brick's height.
    float em = 0;
    for (char ch : text) em += ch == ',' ? 0.38f : 0.7f;
    constexpr float kMaxEm = 0.52f;
    constexpr float kRoom = PlayLayout::kBrickSize * 0.8f;
    // Empty text has no width to divide by and takes the largest size.
    const float fit = em > 0 ? std::min(kMaxEm, kRoom / em) : kMaxEm;
    // The text's transform shrinks it by kTextScale, so the size is raised by the same factor: a
    // fit of 0.52 becomes 5.2.
    return fit / kTextScale;
}

// Must measure the text exactly as FontSizeFor does, or the limit is wrong. Where the width
// decided the font size, the limit is always 0.86 / 0.8 * 0.1 = 0.1075, less than the hit pulse's
// peak of 0.125.
float Block::TextScaleLimit(const std::string& text) {
    // The widest the number may get: inside the brick's flat middle, clear of its corners.
    float em = 0;
    for (char ch : text) em += ch == ',' ? 0.38f : 0.7f;
    constexpr float kInside = PlayLayout::kBrickSize * 0.86f;
    const float width = em * FontSizeFor(text);  // at scale 1
    return width > 0 ? kInside / width : kTextScale;
}

void Block::OnEnable() { Reset(); }

void Block::OnCollision(const engine::Collision& c) {
    // One more contact after the break would raise the combo again, since InDamage counts before
    // Destory checks this flag.
    if (isDestory) return;
    if (!c.other || !c.other->gameObject()->CompareTag("Ball")) return;
    InDamage(c);
}

void Block::ShowColour(int index) {
    CtrBlock* field = CtrBlock::instance();
    if (!field || field->blockSprites.empty()) return;
    const int n = static_cast<int>(field->blockSprites.size());
    index = std::clamp(index, 0, n - 1);
    if (engine::SpriteRenderer* r = mySprite.Get()) r->sprite = field->blockSprites[static_cast<size_t>(index)];
    // Destory gives this colour to the break burst. It runs inside BlockBase::InDamage, before the
    // last recolouring, so the burst has the colour shown before the final hit.
    fxColor_ = index < Palette::BrickRampSize ? Palette::BrickRamp[index] : Palette::TextPrimary;
    // Keeps the number's present alpha and changes only its colour.
    if (engine::WorldText* text = textHealht.Get()) text->color = Palette::BrickNumber(index).WithAlpha(text->color.a);
}

void Block::SetData(int health) {
    CtrGame* game = CtrGame::instance();
    CtrBlock* field = CtrBlock::instance();
    const int t = game ? game->turnCount : 1;
    bHealth = health;
    // Kept unrounded, because IndexFor scales it as the health falls.
    bSpriteCount = StartIndex(valueB, valueA, t, field ? static_cast<int>(field->blockSprites.size()) : 1);
    ShowColour(static_cast<int>(bSpriteCount));
    if (engine::SpriteRenderer* s = shadow.Get()) engine::tween::Fade(s, 1.f, 0.2f).SetEase(engine::Ease::OutCubic);
    if (engine::SpriteRenderer* s = mySprite.Get()) engine::tween::Fade(s, 1.f, 0.2f).SetEase(engine::Ease::OutCubic);
    engine::tween::LocalMoveY(transform(), 0.f, 0.2f).SetEase(engine::Ease::OutCubic);
    // Writes the number's text, which the font size on the next line is measured from.
    BlockBase::SetData(health);
    if (engine::WorldText* text = textHealht.Get()) text->fontSize = FontSizeFor(text->text());
}

void Block::InDamage(const engine::Collision& collision) {
    BlockBase::InDamage(collision);
    ShowColour(IndexFor(blockHealth, bHealth, bSpriteCount));
}

void Block::Reset() {
    if (engine::SpriteRenderer* s = shadow.Get()) {
        // A fade still running would write over the alpha set here, so the tweens are stopped
        // first.
        engine::tween::Kill(s);
        s->color.a = 0;
    }
    if (engine::SpriteRenderer* s = mySprite.Get()) {
        engine::tween::Kill(s);
        engine::tween::Kill(s->transform());
        s->color.a = 0;
        s->transform()->SetLocalScale(1.f);
    }
    // A default pulse has t = -1, which counts as not running. The scales are restored by hand
    // because a pulse may be dropped halfway.
    spritePulse_ = {};
    textPulse_ = {};
    if (engine::WorldText* text = textHealht.Get()) text->transform()->SetLocalScale(kTextScale);
    engine::tween::Kill(transform());
    engine::Vec3 p = transform()->localPosition();
    p.y = PlayLayout::kSpawnLift;
    transform()->SetLocalPosition(p);
}

void Block::HitFx() {
    // The number starts from its resting scale at every hit, so quick hits never add up to a
    // larger swell.
    textPulse_.Start(kTextScale, 0.125f, kTextScale, 0.05f, 0.05f, engine::Ease::OutCubic, engine::Ease::OutCubic);
    if (engine::WorldText* text = textHealht.Get()) text->transform()->SetLocalScale(kTextScale);
    if (engine::ParticleBurst* fx = fxHit.Get()) fx->Play();
    if (engine::SpriteRenderer* s = mySprite.Get()) {
        // Stopping the fade-in must not leave a brick see-through for good.
        engine::tween::Kill(s);
        s->color.a = 1;
        // The brick starts from its present scale instead, so a hit during a pulse causes no jump.
        spritePulse_.Start(s->transform()->localScale().x, 0.95f, 1.f, 0.1f, 0.1f, engine::Ease::OutCubic,
                           engine::Ease::OutCirc);
    }
}

void Block::OnUpdate() {
    const float dt = engine::Time::delta();
    engine::SpriteRenderer* picture = mySprite.Get();
    // The brick goes first, because the number's limit below uses the scale it has in this frame.
    if (spritePulse_.Running() && picture) picture->transform()->SetLocalScale(spritePulse_.Advance(dt));
    if (textPulse_.Running())
        if (engine::WorldText* text = textHealht.Get()) {
            // The number swells with the hit but never past the brick, which shrinks meanwhile.
            const float brick = picture ? picture->transform()->localScale().x : 1.f;
            // For a limit of 0.1075 and a brick shrunk to 0.97, the number stops at about 0.104.
            const float limit = TextScaleLimit(text->text()) * brick;
            text->transform()->SetLocalScale(std::min(textPulse_.Advance(dt), limit));
        }
}

void Block::Pulse::Start(float from_, float peak_, float rest_, float up_, float down_, engine::Ease e1,
                         engine::Ease e2) {
    t = 0;
    from = from_;
    peak = peak_;
    rest = rest_;
    up = up_;
    down = down_;
    upEase = e1;
    downEase = e2;
}

// With 0.05 up and 0.05 down and frames of 0.03, t = 0.03 is 0.6 of the rise, 0.06 is 0.2 of the
// return, and 0.12 is past the end. The last call returns exactly `rest`, however far the frame
// overshoots, and t = -1 stops the pulse.
float Block::Pulse::Advance(float dt) {
    t += dt;
    if (t < up) return from + (peak - from) * engine::Evaluate(upEase, t / up);
    if (t < up + down) return peak + (rest - peak) * engine::Evaluate(downEase, (t - up) / down);
    t = -1;
    return rest;
}

}  // namespace game
