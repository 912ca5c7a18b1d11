#pragma once
// Small helpers shared by the UI tests: a canvas with input switched on, boxes and buttons
// to press, and a component that writes down the pointer events it gets.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IDrag.h"
#include "engine/ui/IPointerClick.h"
#include "engine/ui/IPointerDown.h"
#include "engine/ui/IPointerUp.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/UiRect.h"

namespace uitest {

// A root canvas and, beside it, the object whose InputDispatcher switches UI input on.
struct Stage {
    engine::Canvas* canvas = nullptr;
    engine::UiRect* root = nullptr;
    engine::GameObject* dispatcher = nullptr;
};

inline Stage MakeStage(const std::string& name = "Canvas", int order = 0) {
    Stage s;
    s.canvas = engine::Canvas::Create(name, order);
    s.root = s.canvas->rootRect();
    s.dispatcher = engine::GameObject::Create("EventSystem");
    s.dispatcher->Add<engine::InputDispatcher>();
    return s;
}

// A plain box, centred at `pos` (canvas units from the parent's centre).
inline engine::Image* Box(engine::UiRect* parent, const std::string& name, engine::Vec2 size,
                          engine::Vec2 pos = {}) {
    auto* r = engine::UiRect::Create(name, parent);
    r->sizeDelta = size;
    r->SetAnchoredPosition(pos);
    auto* img = r->gameObject()->Add<engine::Image>();
    img->color = {1, 1, 1, 1};
    return img;
}

// A box with a button that writes its name down when clicked.
inline engine::Button* LoggingButton(engine::UiRect* parent, const std::string& name,
                                     std::vector<std::string>* log, engine::Vec2 pos = {}) {
    engine::Image* img = Box(parent, name, {200, 100}, pos);
    engine::Button* b = img->gameObject()->Add<engine::Button>();
    b->onClick.AddListener([log, name] { log->push_back(name); });
    return b;
}

// Writes "down:Name", "drag:Name", "up:Name", "click:Name".
class Recorder : public engine::Component,
                 public engine::IPointerDown,
                 public engine::IDrag,
                 public engine::IPointerUp,
                 public engine::IPointerClick {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(const engine::PointerEvent&) override { log_->push_back("down:" + name()); }
    void OnDrag(const engine::PointerEvent&) override { log_->push_back("drag:" + name()); }
    void OnPointerUp(const engine::PointerEvent&) override { log_->push_back("up:" + name()); }
    void OnPointerClick(const engine::PointerEvent&) override { log_->push_back("click:" + name()); }

private:
    std::vector<std::string>* log_;
};

}  // namespace uitest
