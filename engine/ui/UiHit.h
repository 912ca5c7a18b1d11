#pragma once
namespace engine {

class GameObject;
class Graphic;
class Canvas;

// The topmost element under a point.
struct UiHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return object != nullptr; }
};

}  // namespace engine
