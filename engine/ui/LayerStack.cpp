/*
 * Keeps open layers in a vector, bottom first; the last one gets the back key and decides which
 * presses are accepted. Pop and BeginFrame both take layers out through Remove, which runs onPop,
 * while Reset drops them silently. BeginFrame must run before BackForScene is read in a frame, as
 * it sets that flag anew. A LayerHandle holds only an id and looks it up, so it copes with a layer
 * the stack popped itself.
 */
#include "engine/ui/LayerStack.h"

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
const std::string kNone;

void TraceLayer(const char* op, const std::string& name) {
    if (Trace::Enabled()) Trace::Event("layer", {{"op", op}, {"name", name}});
}
}  // namespace

LayerStack& LayerStack::Instance() {
    static LayerStack stack;
    return stack;
}

LayerStack::Id LayerStack::Push(const std::string& name, GameObject* root, std::function<void()> onBack,
                                std::function<void()> onPop) {
    Layer l;
    // Ids count up from 1 and Reset does not restart them, so 0 can mean none and an old id cannot
    // match a newer layer.
    l.id = next_++;
    l.name = name;
    l.root = root;
    l.onBack = std::move(onBack);
    l.onPop = std::move(onPop);
    layers_.push_back(std::move(l));
    TraceLayer("push", name);
    return layers_.back().id;
}

void LayerStack::Remove(size_t index) {
    // Out of the list first: the restore step may push or pop other layers.
    Layer l = std::move(layers_[index]);
    layers_.erase(layers_.begin() + static_cast<long>(index));
    TraceLayer("pop", l.name);
    if (l.onPop) l.onPop();
}

void LayerStack::Pop(Id id) {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].id == id) {
            Remove(i);
            // Stops here because onPop may have changed the list.
            return;
        }
}

bool LayerStack::Contains(Id id) const {
    for (const Layer& l : layers_)
        if (l.id == id) return true;
    return false;
}

LayerStack::Id LayerStack::TopId() const { return layers_.empty() ? 0 : layers_.back().id; }

const std::string& LayerStack::TopName() const { return layers_.empty() ? kNone : layers_.back().name; }

GameObject* LayerStack::TopRoot() const { return layers_.empty() ? nullptr : layers_.back().root.Get(); }

std::vector<std::string> LayerStack::Names() const {
    std::vector<std::string> names;
    for (const Layer& l : layers_) names.push_back(l.name);
    return names;
}

bool LayerStack::Accepts(const GameObject* hit) const {
    if (layers_.empty()) return true;
    const GameObject* root = TopRoot();
    // Climbs from the hit object to its ancestors; a null hit is refused while a layer is open.
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

void LayerStack::BeginFrame(bool backDown) {
    // Goes from the top down, and checks i again because an onPop may have removed further layers.
    for (size_t i = layers_.size(); i-- > 0;)
        if (i < layers_.size() && !layers_[i].root.Get()) Remove(i);
    // Decided before the handler runs, so a back key that closes the last layer does not also
    // reach the scene.
    backForScene_ = backDown && layers_.empty();
    if (!backDown || layers_.empty()) return;
    // A copy: the handler usually pops its own layer.
    std::function<void()> back = layers_.back().onBack;
    if (back) back();
}

void LayerStack::Reset() {
    layers_.clear();
    backForScene_ = false;
}

void LayerHandle::Open(const std::string& name, GameObject* root, std::function<void()> onBack,
                       std::function<void()> onPop) {
    if (isOpen()) return;
    id_ = LayerStack::Instance().Push(name, root, std::move(onBack), std::move(onPop));
}

void LayerHandle::Close() {
    if (!id_) return;
    const LayerStack::Id id = id_;
    // Cleared first, so an onPop that calls Close again returns at once.
    id_ = 0;
    LayerStack::Instance().Pop(id);
}

bool LayerHandle::isOpen() const { return id_ && LayerStack::Instance().Contains(id_); }

bool LayerHandle::onTop() const {
    return id_ && LayerStack::Instance().TopId() == id_;
}

}  // namespace engine
