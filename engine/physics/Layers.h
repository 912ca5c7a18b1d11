#pragma once
// Named physics layers (up to 32) and the collision matrix between them, one table for
// the whole game. A game object's layer() picks its colliders' layer; two colliders
// touch only if the matrix lets their layers collide. Layer 0 is "Default"; every pair
// collides until told otherwise.
//
//   int ball = engine::Layers::Add("Ball");
//   engine::Layers::SetCollides(ball, ball, false);          // balls pass through balls
//   uint32_t walls = engine::Layers::Mask({"RayTriggerL", "RayTriggerR"});
//
// Matrix changes apply to existing colliders at the next physics step.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    // The layer's index; an existing name returns its index. -1 (logged) when all 32 are used.
    static int Add(const std::string& name);
    // -1 for a name that was never added.
    static int Index(const std::string& name);
    // "" for an unused index.
    static const std::string& Name(int layer);
    // Bits of the named layers; unknown names are logged and left out.
    static std::uint32_t Mask(std::initializer_list<std::string> names);
    static std::uint32_t Bit(int layer) { return Valid(layer) ? (1u << layer) : 0u; }
    static bool Valid(int layer) { return layer >= 0 && layer < kCount; }

    // Symmetric: SetCollides(a, b) also sets (b, a). Invalid indices are logged and ignored.
    static void SetCollides(int a, int b, bool collides);
    static void SetCollides(const std::string& a, const std::string& b, bool collides);
    static bool Collides(int a, int b);
    // Bits of every layer that `layer` collides with.
    static std::uint32_t CollisionMask(int layer);

    // The matrix itself, one row of bits per layer; the address never changes.
    static const std::uint32_t* Rows();
    // Raised on every matrix change; the physics module re-filters when it moves.
    static std::uint32_t Version();
    // Back to only "Default" and a full matrix (tests).
    static void Reset();
};

}  // namespace engine
