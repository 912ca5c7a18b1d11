#pragma once
// Placement of a game object: local position, rotation about z (degrees) and scale,
// relative to the parent. Children are kept in order. The world pose is kept once worked
// out, until this transform or one above it changes: a ball asks its parent's many times
// a step.
#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPos_; }
    void SetLocalPosition(Vec3 p) {
        localPos_ = p;
        Moved();
    }
    float localRotation() const { return localRot_; }
    void SetLocalRotation(float degrees) {
        localRot_ = degrees;
        Moved();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }
    void SetLocalScale(float s) { SetLocalScale(Vec3{s, s, s}); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;  // world rotation about z, degrees
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    // Position, rotation and scale in the world.
    struct Pose {
        Vec3 position;
        float rotation;
        Vec3 scale;
    };
    const Pose& pose() const;
    // A local point placed by a parent's world pose, and back: what TransformPoint and
    // InverseTransformPoint do, for a caller that already has the pose.
    static Vec3 Place(const Pose& parent, Vec3 local) {
        const Vec3 s = parent.scale;
        const Vec2 p = Turned({local.x * s.x, local.y * s.y}, parent.rotation);
        const Vec3 o = parent.position;
        return {o.x + p.x, o.y + p.y, o.z + local.z * s.z};
    }
    static Vec3 Unplace(const Pose& parent, Vec3 world) {
        const Vec3 o = parent.position, s = parent.scale;
        const Vec2 p = Turned({world.x - o.x, world.y - o.y}, -parent.rotation);
        auto safe = [](float v) { return std::fabs(v) < 1e-9f ? 1e-9f : v; };
        return {p.x / safe(s.x), p.y / safe(s.y), (world.z - o.z) / safe(s.z)};
    }
    Vec2 up() const;     // world +y axis of this transform
    Vec2 right() const;  // world +x axis
    void Translate(Vec3 d) { SetPosition(position() + d); }

    // Maps a local point of this transform into world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // keepWorld: keep the world placement (true) or take over the local values (false).
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    Transform* Find(const std::string& path) const;  // "a/b/c" below this transform
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

private:
    friend class GameObject;
    friend class World;
    static Vec2 Turned(Vec2 v, float degrees) {
        // No turn: cos is exactly 1 and sin is the ±0 angle itself, so the sums below are
        // the ones the general case makes, bit for bit, without the trigonometry.
        if (degrees == 0) return {v.x - v.y * degrees, v.x * degrees + v.y};
        const float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
    void DetachFromParent();
    // This transform changed: its pose and every one below it are worked out again when
    // next asked. A pose kept means its parent's is kept too, so an unkept one has none
    // kept below it and the walk stops there.
    void Moved() {
        if (poseKept_) Forget();
    }
    void Forget();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPos_{};
    float localRot_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable Pose pose_{};
    mutable bool poseKept_ = false;
};

}  // namespace engine
