/*
 * Predicts the aim path with at most two ray casts and writes it into line renderers. Predict
 * picks LineMode0 when nothing is hit and LineMode1 when there is a bounce; each sets point counts
 * and fades only when the mode changes, but positions on every call. The bounce point is also kept
 * in bounce_, from which OnLateUpdate places the dot again.
 */
#include "game/play/ui/GuideLine.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

namespace game {

void GuideLine::OnCreate() {
    if (lr2) lr2->SetEnabled(false);
    if (lr3) lr3->SetEnabled(false);
    // mask0 takes in the left, top and right triggers; each of the others leaves one out, for the
    // ray that starts on that wall.
    mask0 = engine::Layers::Mask({"RayTriggerL", "RayTriggerT", "RayTriggerR"});
    mask1 = engine::Layers::Mask({"RayTriggerT", "RayTriggerL"});
    mask2 = engine::Layers::Mask({"RayTriggerT", "RayTriggerR"});
    mask3 = engine::Layers::Mask({"RayTriggerL", "RayTriggerR"});
    SetCounts(4, 2, 2, 2);
}

void GuideLine::GuidelineOn() {
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
}

void GuideLine::GuidelineOff() {
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
}

void GuideLine::SetCounts(int n0, int n1, int n2, int n3) {
    if (lr0) lr0->SetPositionCount(n0);
    if (lr1) lr1->SetPositionCount(n1);
    if (lr2) lr2->SetPositionCount(n2);
    if (lr3) lr3->SetPositionCount(n3);
}

void GuideLine::ShowDot(int i, bool on) {
    engine::GameObject* dot = dots[static_cast<size_t>(i)].Get();
    if (dot && dot->activeSelf() != on) dot->SetActive(on);
}

engine::Vec3 GuideLine::Origin() const {
    engine::Vec3 p = transform()->position();
    return {p.x, p.y, 0};
}

// Hidden or not, the prediction runs every step, so it is current the moment it shows.
void GuideLine::OnFixedUpdate() {
    if (!isOff) Predict();
}

void GuideLine::OnLateUpdate() {
    if (engine::GameObject* dot = dots[0].Get(); dot && dot->activeSelf()) dot->transform()->SetPosition(bounce_);
}

void GuideLine::Predict() {
    const engine::Vec3 p = Origin();
    const engine::Vec2 up = transform()->up();
    auto hit = engine::Physics::RayCast(p.xy(), up, distance, mask0);
    if (!hit) {
        LineMode0(p + engine::Vec3(up * distance));
        return;
    }
    const engine::Vec2 h1 = hit->point;
    const engine::Vec2 n1 = hit->normal;
    const engine::Vec2 v = h1 - p.xy();
    // Mirrors v about the wall and keeps its length: v = (3, 4) on a wall with normal (-1, 0) has
    // dot product -3, which gives (-3, 4).
    const engine::Vec2 r = v - n1 * (2 * engine::Vec2::Dot(v, n1));
    const float l1 = v.Length();

    const engine::GameObject* wall = hit->collider ? hit->collider->gameObject() : nullptr;
    if (!wall || wall->name() != "TriggerReal T") {
        // A side wall: the second ray leaves it, so only the ceiling and the other side count.
        hit2Mask = h1.x > 0 ? mask1 : mask2;
    } else {
        hit2Mask = wall->CompareTag("Block") ? mask0 : mask3;
    }
    // Both segments share one length budget: with distance 10 and a wall 6 away, 4 is left after
    // the bounce.
    const float rest = distance - l1;
    auto hit2 = engine::Physics::RayCast(h1, r, rest, hit2Mask);
    if (hit2) LineMode1(h1, hit2->point);
    else LineMode1(h1, engine::Vec3(h1 + r.Normalized() * rest));
}

void GuideLine::LineMode0(engine::Vec3 end) {
    // modecount starts at -1, so the first prediction always sets the counts, whichever mode it
    // lands in.
    if (modecount != 0) {
        modecount = 0;
        if (!isLine) LineColor(0);
        SetCounts(4, 2, 0, 0);
    }
    ShowDot(0, false);
    ShowDot(1, false);
    const engine::Vec3 p = Origin();
    if (engine::LineRenderer* l = lr0.Get()) {
        l->SetPosition(0, p);
        // There is no bounce, so the spare points are stacked on the end and add no length.
        l->SetPosition(1, end);
        l->SetPosition(2, end);
        l->SetPosition(3, end);
    }
    if (engine::LineRenderer* l = lr1.Get()) {
        l->SetPosition(0, p);
        l->SetPosition(1, end);
    }
}

void GuideLine::LineMode1(engine::Vec3 hit, engine::Vec3 end) {
    if (modecount != 1) {
        modecount = 1;
        if (!isLine) LineColor(1);
        SetCounts(3, 2, 2, 0);
    }
    const engine::Vec3 p = Origin();
    if (engine::LineRenderer* l = lr0.Get()) {
        l->SetPosition(0, p);
        l->SetPosition(1, hit);
        l->SetPosition(2, end);
    }
    ShowDot(0, true);
    ShowDot(1, false);
    bounce_ = hit;
    if (engine::GameObject* dot = dots[0].Get()) dot->transform()->SetPosition(hit);
    if (engine::LineRenderer* l = lr1.Get()) {
        l->SetPosition(0, p);
        l->SetPosition(1, hit);
    }
    if (engine::LineRenderer* l = lr2.Get()) {
        l->SetPosition(0, hit);
        l->SetPosition(1, end);
    }
}

void GuideLine::LineColor(int type) {
    if (type == lineType) return;
    lineType = type;
    engine::LineRenderer* first = lr1.Get();
    if (!first) return;
    if (type == 0) {
        first->colorGradient.SetAlphas(1.0f, 0.0f);
        return;
    }
    first->colorGradient.SetAlphas(1.0f, 0.8f);
    // The second segment starts at the 0.8 alpha where the first one ends, so the fade runs on
    // across the bounce without a jump.
    if (engine::LineRenderer* second = lr2.Get()) {
        second->colorGradient = first->colorGradient;
        second->colorGradient.SetAlphas(0.8f, 0.0f);
    }
}

}  // namespace game
