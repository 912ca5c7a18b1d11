/*
 * Keeps a tree of local placements and works out world poses from it on demand. Asking for a pose
 * fills the caches from the root down to the transform asked; changing a local value or the parent
 * clears them down the branch. World setters convert into the parent's space and then use the
 * local setters, so they clear the same caches. A parent pointer and the matching child list must
 * change together, which SetParent and DetachFromParent see to.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Each level's position, rotation and scale are the sums and products its parent's pose
// gives, from the root down.
const Transform::Pose& Transform::pose() const {
    if (poseKept_) return pose_;
    if (!parent_) {
        pose_ = {localPos_, localRot_, localScale_};
    } else {
        // The recursion leaves every ancestor's pose kept before this one is, which is the rule
        // that lets Moved stop early.
        const Pose& p = parent_->pose();
        // Scale applies before rotation: local (1, 0) under a parent at (5, 0), turned 90 degrees
        // with scale 2, lands at about (5, 2).
        pose_ = {Place(p, localPos_), p.rotation + localRot_,
                 {p.scale.x * localScale_.x, p.scale.y * localScale_.y, p.scale.z * localScale_.z}};
    }
    poseKept_ = true;
    return pose_;
}

void Transform::Forget() {
    poseKept_ = false;
    for (Transform* c : children_) c->Moved();
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Place(pose(), local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return Unplace(pose(), world); }

// Needs only the parent's pose, so asking for a position does not fill this transform's own cache.
Vec3 Transform::position() const { return parent_ ? Place(parent_->pose(), localPos_) : localPos_; }

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Transform::rotation() const { return pose().rotation; }

void Transform::SetRotation(float worldDegrees) {
    // World 100 under a parent at 30 is stored as 70; angles are not wrapped.
    SetLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec3 Transform::lossyScale() const { return pose().scale; }

Vec2 Transform::up() const { return Turned({0, 1}, rotation()); }
Vec2 Transform::right() const { return Turned({1, 0}, rotation()); }

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    // Goes down one level per path part, taking the first child in sibling order with that name.
    // The <= allows an empty last part, so "a/" looks below a for a child with an empty name.
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name() == part) { next = c; break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    // Clamped after the erase, when the list is one shorter: among three siblings, index 5 becomes
    // 2, the end.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

// Far above any real child count; the clamp brings it down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    parent_ = nullptr;
    Moved();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // refusing a cycle
    // The world placement and active state are read while the old parent is still linked; after
    // the detach they could differ.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    // DetachFromParent returns early for a former root, so its kept pose is cleared here.
    Moved();
    if (parent) parent->children_.push_back(this);
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        if (parent) {
            Vec3 ps = parent->lossyScale();
            // A world scale of 6 under a parent scale of 2 is stored as 3. Near-zero parent scales
            // are replaced by 1e-9 to avoid dividing by zero.
            auto safe = [](float v) { return std::fabs(v) < 1e-9f ? 1e-9f : v; };
            SetLocalScale(Vec3{ws.x / safe(ps.x), ws.y / safe(ps.y), ws.z / safe(ps.z)});
        } else {
            SetLocalScale(ws);
        }
    }
    owner_->OnParentChanged(wasActive);
    // Destroy() marked it with its old tree; moved out of that tree it must still go.
    if (owner_->IsDestroyRequested() && !owner_->dying_) World::Instance().pendingObjects_.emplace_back(owner_);
}

}  // namespace engine
