#pragma once
// A small particle effect: Play() emits `count` particles, all at once or spread over
// `duration` seconds, and repeats while `loop` is set. Each particle flies from the
// emitter at a random speed and direction, slows with drag, falls with gravity, and
// fades from the start to the end colour and size over its lifetime.
// Simulated in OnUpdate on game time; the particle store is allocated once for the
// settings (on enable, or on the first Play after they grew), never per Play.
// Drawn in one batch of textured quads.
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleBurst : public Drawable {
public:
    int count = 16;              // particles per cycle
    float duration = 0;          // seconds the emission of one cycle is spread over; 0: at once
    bool loop = false;           // start the next cycle when one ends
    float lifetimeMin = 0.4f, lifetimeMax = 0.7f;
    float speedMin = 1.f, speedMax = 3.f;  // world units per second
    float direction = 90.f;      // degrees, 90 = up, turned with the transform
    float spread = 360.f;        // full angle of the cone of directions
    float emitRadius = 0;        // particles start inside this circle
    Vec2 gravity{0, 0};          // world units per second squared
    float drag = 0;              // fraction of speed lost per second
    float startSize = 0.15f, endSize = 0.f;  // world units
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    float spinMin = 0, spinMax = 0;  // degrees per second
    bool additive = false;       // add light instead of covering (glows)
    bool worldSpace = true;      // false: particles move with the emitter
    bool playOnEnable = true;    // play at the first update after each enable (pooled effects)
    std::shared_ptr<engine::Sprite> sprite;  // null: a soft round dot

    void Play();
    // Stops emitting; the live particles finish unless `clear` is set.
    void Stop(bool clear = false);
    bool isEmitting() const { return emitting_; }
    bool isPlaying() const { return emitting_ || alive_ > 0; }
    int aliveCount() const { return alive_; }
    int capacity() const { return static_cast<int>(particles_.size()); }
    void Seed(std::uint64_t s) { rng_ = s ? s : 1; }

    void Draw(const RenderContext& ctx) override;

protected:
    void OnShown() override;
    void OnHidden() override;
    void OnUpdate() override;

private:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1;
        float rot = 0, spin = 0;
        bool alive = false;
    };
    void Reserve();
    void Emit(int n);
    void Simulate(float dt);
    float Rand01();
    float RandRange(float a, float b) { return a + (b - a) * Rand01(); }
    float CycleLength() const;

    std::vector<Particle> particles_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::uint64_t rng_;
    int alive_ = 0;
    int cursor_ = 0;
    bool emitting_ = false;
    bool playPending_ = false;
    float cycleTime_ = 0;
    int emittedThisCycle_ = 0;
    Vec2 origin_;  // emitter position when the particles were spawned (local space)

public:
    ParticleBurst();
};

}  // namespace engine
