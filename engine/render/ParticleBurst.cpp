/*
 * Spawns, moves and draws a burst of short-lived quads. OnShown sizes the store and leaves a
 * request that the next OnUpdate turns into Play; each update then emits what is due and runs
 * Simulate, and Draw turns the live particles into one triangle batch. The store is a ring of
 * slots that Emit overwrites in turn. alive_ must match the number of alive flags, because
 * Simulate and Draw return early when it is zero.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/SpriteDraw.h"

namespace engine {
namespace {
// Raised before use, so the first burst gets 1. A nonzero count times an odd constant stays
// nonzero modulo 2^64, and the xorshift in Rand01 needs that: a zero state would stay zero.
std::uint64_t g_seeds = 0;
constexpr int kMaxParticles = 8192;

std::shared_ptr<Sprite>& DefaultDot() {
    static std::shared_ptr<Sprite> dot;
    if (!dot) dot = ProceduralArt::SoftDot(64, Color{1, 1, 1, 1});
    return dot;
}
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

// Each burst has its own stream, so effects never draw from the game's random numbers.
ParticleBurst::ParticleBurst() : rng_(0x9E3779B97F4A7C15ull * (++g_seeds)) {}

float ParticleBurst::Rand01() {
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
}

float ParticleBurst::CycleLength() const {
    float c = duration > 0 ? duration : lifetimeMax;
    // The floor keeps the divisor in Reserve and in OnUpdate's fmod above zero.
    return std::max(c, 0.05f);
}

void ParticleBurst::Reserve() {
    int need = std::max(count, 0);
    if (loop) {
        // Cycles overlap when particles outlive a cycle.
        need *= 1 + static_cast<int>(std::ceil(std::max(lifetimeMax, lifetimeMin) / CycleLength()));
    } else {
        need *= 2;  // room for a replay while the last burst still fades
    }
    need = std::min(need, kMaxParticles);
    // The store never shrinks, so live particles and cursor_ stay valid.
    if (need <= capacity()) return;
    particles_.resize(static_cast<size_t>(need));
    verts_.reserve(static_cast<size_t>(need) * 4);
    indices_.reserve(static_cast<size_t>(need) * 6);
}

void ParticleBurst::OnShown() {
    Reserve();
    // Played at the next update rather than now, so that whoever enabled the effect
    // (a pool handing it out) can still place it and change its settings first.
    playPending_ = true;
}

void ParticleBurst::OnHidden() { Stop(true); }

void ParticleBurst::Play() {
    // Cancels the pending request, so a Play called before the first update is not repeated by it.
    playPending_ = false;
    Reserve();
    emitting_ = true;
    cycleTime_ = 0;
    emittedThisCycle_ = 0;
    if (duration <= 0) {
        Emit(count);
        emittedThisCycle_ = count;
    }
}

void ParticleBurst::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        for (auto& p : particles_) p.alive = false;
        alive_ = 0;
    }
}

void ParticleBurst::Emit(int n) {
    // With nothing to draw them (a verification re-play) particles are not worth making.
    if (particles_.empty() || n <= 0 || !RenderModule::Instance()) return;
    const Transform* t = transform();
    float scale = std::fabs(t->lossyScale().x);
    Vec2 at = t->position().xy();
    origin_ = at;
    // With direction 90 and spread 30, angles fall between 75 and 105 degrees plus the rotation.
    float baseAngle = direction + t->rotation();
    for (int i = 0; i < n; ++i) {
        // Round robin: when the store is full the oldest particle makes way.
        Particle& p = particles_[static_cast<size_t>(cursor_)];
        cursor_ = (cursor_ + 1) % capacity();
        // A recycled live slot is already counted.
        if (!p.alive) ++alive_;
        p.alive = true;
        p.age = 0;
        // Draw divides by life, so it must not reach zero.
        p.life = std::max(RandRange(lifetimeMin, lifetimeMax), 0.01f);
        float a = (baseAngle + RandRange(-0.5f, 0.5f) * spread) * kDeg2Rad;
        float speed = RandRange(speedMin, speedMax) * scale;
        p.vel = {std::cos(a) * speed, std::sin(a) * speed};
        Vec2 off{};
        if (emitRadius > 0) {
            // The square root spreads points evenly over the area: a quarter of them land within
            // half the radius.
            float r = std::sqrt(Rand01()) * emitRadius * scale, b = Rand01() * 2 * kPi;
            off = {std::cos(b) * r, std::sin(b) * r};
        }
        // Local particles hold only the offset; Draw adds the emitter's current position.
        p.pos = worldSpace ? at + off : off;
        p.rot = Rand01() * 360.f;
        p.spin = RandRange(spinMin, spinMax);
    }
}

void ParticleBurst::OnUpdate() {
    if (playPending_) {
        playPending_ = false;
        if (playOnEnable) Play();
    }
    float dt = Time::delta();
    if (dt <= 0) return;
    if (emitting_) {
        cycleTime_ += dt;
        if (duration > 0) {
            // Works from the cycle's total, so fractions carry over: of 10 particles over 2
            // seconds, 2 are due at 0.5 s. Emit ignores a negative difference, which arises if
            // count is lowered mid-cycle.
            int due = static_cast<int>(std::floor(count * std::min(cycleTime_ / duration, 1.f)));
            Emit(due - emittedThisCycle_);
            emittedThisCycle_ = std::max(due, emittedThisCycle_);
        }
        if (cycleTime_ >= CycleLength()) {
            if (loop) {
                Reserve();  // settings may have grown since Play (allocates only then)
                // Keeps the overshoot, so a late frame does not shift the rhythm: 0.75 into a 0.7
                // cycle starts the next at 0.05.
                cycleTime_ = std::fmod(cycleTime_, CycleLength());
                emittedThisCycle_ = 0;
                if (duration <= 0) {
                    Emit(count);
                    emittedThisCycle_ = count;
                }
            } else {
                emitting_ = false;
            }
        }
    }
    Simulate(dt);
}

void ParticleBurst::Simulate(float dt) {
    if (alive_ == 0) return;
    // A drag of 2 over 0.1 s keeps 0.8 of the speed; the clamp stops a long frame from reversing
    // it.
    float keep = std::max(0.f, 1.f - drag * dt);
    int alive = 0;
    for (auto& p : particles_) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            continue;
        }
        p.vel = (p.vel + gravity * dt) * keep;
        p.pos += p.vel * dt;
        p.rot += p.spin * dt;
        ++alive;
    }
    alive_ = alive;
}

void ParticleBurst::Draw(const RenderContext& ctx) {
    if (alive_ == 0) return;
    Sprite* spr = sprite ? sprite.get() : DefaultDot().get();
    if (!spr || !spr->texture()) return;
    SDL_Texture* tex = spr->texture()->Handle(ctx.renderer);
    if (!tex) return;
    const Transform* t = transform();
    float scale = std::fabs(t->lossyScale().x);
    Vec2 shift = worldSpace ? Vec2{} : t->position().xy();
    PixelRect r = spr->rect();
    float tw = static_cast<float>(spr->texture()->width()), th = static_cast<float>(spr->texture()->height());
    float u0 = r.x / tw, v0 = r.y / th, u1 = (r.x + r.w) / tw, v1 = (r.y + r.h) / th;
    float aspect = r.h > 0 ? static_cast<float>(r.w) / r.h : 1.f;

    verts_.clear();
    indices_.clear();
    for (const auto& p : particles_) {
        if (!p.alive) continue;
        float k = p.age / p.life;
        Color c = Color::Lerp(startColor, endColor, k);
        float size = Lerp(startSize, endSize, k) * scale * ctx.pixelsPerUnit;
        if (c.a <= 0.002f || size < 0.2f) continue;
        Vec2 at = ctx.ToScreen(p.pos + shift);
        float hw = size * 0.5f * aspect, hh = size * 0.5f;
        // A full size of margin covers a square sprite at any rotation, as its half diagonal is
        // about 0.71 of the size.
        if (at.x + size < 0 || at.x - size > ctx.width || at.y + size < 0 || at.y - size > ctx.height) continue;
        // Screen y points down, so the negated angle turns the quad counter-clockwise for a
        // positive rot.
        float a = -p.rot * kDeg2Rad;
        float cs = std::cos(a), sn = std::sin(a);
        SDL_Color col = ToSdl(c);
        const float corner[4][4] = {{-hw, -hh, u0, v0}, {hw, -hh, u1, v0}, {hw, hh, u1, v1}, {-hw, hh, u0, v1}};
        int base = static_cast<int>(verts_.size());
        for (const auto& q : corner) {
            SDL_Vertex v{};
            v.position = {at.x + q[0] * cs - q[1] * sn, at.y + q[0] * sn + q[1] * cs};
            v.color = col;
            v.tex_coord = {q[2], q[3]};
            verts_.push_back(v);
        }
        int idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        indices_.insert(indices_.end(), idx, idx + 6);
    }
    if (indices_.empty()) return;
    if (SoftwareTarget* soft = SoftwareTarget::For(ctx.renderer)) {
        soft->Geometry(spr->texture().get(), verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()), additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        return;
    }
    // The vertex colours carry the tint; the blend mode is recorded with the draw.
    SpriteDraw::ApplyTint(tex, Color{1, 1, 1, 1});
    SDL_SetTextureBlendMode(tex, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(ctx.renderer, tex, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    // Other drawing may share this texture, so additive blending must not stick to it.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
