#pragma once
// Small builders shared by the physics tests: walls, balls, a contact recorder and a
// fixed-step counter. Everything is made inside a test scene's builder.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CircleShape.h"
#include "engine/physics/Collision.h"

namespace physics_test {

using namespace engine;

// Counts fixed steps; its OnFixedUpdate runs before the physics step of the same step.
inline long g_step = 0;
class StepClock : public Component {
protected:
    void OnFixedUpdate() override { ++g_step; }
};

enum class Kind { Collision, Enter, Stay, Exit };

struct Hit {
    Kind kind;
    Collider* other;
    std::string otherName;
    long step;
    Collision collision;
};

// Records every contact call made to its object; `react` runs after recording.
class Recorder : public Component {
public:
    std::vector<Hit> hits;
    std::function<void(Kind, Collider*)> react;

    int Count(Kind k) const {
        int n = 0;
        for (auto& h : hits) n += h.kind == k;
        return n;
    }
    int Count(Kind k, const std::string& otherName) const {
        int n = 0;
        for (auto& h : hits) n += h.kind == k && h.otherName == otherName;
        return n;
    }
    std::vector<long> Steps(Kind k) const {
        std::vector<long> s;
        for (auto& h : hits)
            if (h.kind == k) s.push_back(h.step);
        return s;
    }

    void OnCollision(const Collision& c) override { Add(Kind::Collision, c.other, c); }
    void OnTriggerEnter(Collider* o) override { Add(Kind::Enter, o, {}); }
    void OnTriggerStay(Collider* o) override { Add(Kind::Stay, o, {}); }
    void OnTriggerExit(Collider* o) override { Add(Kind::Exit, o, {}); }

private:
    void Add(Kind k, Collider* o, const Collision& c) {
        hits.push_back({k, o, o ? o->gameObject()->name() : "", g_step, c});
        if (react) react(k, o);
    }
};

// A static box with no Body: it gets a static body of its own.
inline GameObject* Box(const std::string& name, Vec2 center, Vec2 size, bool trigger = false,
                       PhysicsMaterial m = PhysicsMaterial::Bounce()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    auto* b = go->Add<BoxShape>(size);
    b->SetTrigger(trigger);
    b->SetMaterial(m);
    return go;
}

// Four walls whose inner faces are x = ±halfW, y = ±halfH.
inline void Walls(float halfW, float halfH, float thickness) {
    float t = thickness;
    Box("WallL", {-halfW - t / 2, 0}, {t, 2 * halfH + 2 * t});
    Box("WallR", {halfW + t / 2, 0}, {t, 2 * halfH + 2 * t});
    Box("WallB", {0, -halfH - t / 2}, {2 * halfW + 2 * t, t});
    Box("WallT", {0, halfH + t / 2}, {2 * halfW + 2 * t, t});
}

inline GameObject* Ball(const std::string& name, Vec2 pos, float radius, int layer = 0, bool projectile = false) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    go->Add<Body>(BodyType::Dynamic)->SetProjectile(projectile);
    go->Add<CircleShape>(radius)->SetMaterial(PhysicsMaterial::Bounce());
    return go;
}

inline Vec2 Dir(float degrees) { return {std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)}; }

}  // namespace physics_test
