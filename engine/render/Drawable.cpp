/*
 * Keeps one shared list of enabled drawables: enabling appends, disabling or destruction removes,
 * and InDrawOrder sorts it in place when needed. listed_ keeps a drawable from being entered
 * twice.
 */
#include "engine/render/Drawable.h"

#include <algorithm>

namespace engine {
namespace {
std::uint64_t g_serial = 0;
std::vector<Drawable*>& List() {
    static std::vector<Drawable*> v;
    return v;
}
bool DrawsBefore(const Drawable* a, const Drawable* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Serials are unique, so ties have one fixed order although std::sort is not stable.
    return a->creationIndex() < b->creationIndex();
}
}  // namespace

Drawable::Drawable() : serial_(++g_serial) {}

Drawable::~Drawable() { Unlist(); }

void Drawable::OnEnable() {
    if (!listed_) {
        listed_ = true;
        List().push_back(this);
    }
    OnShown();
}

void Drawable::OnDisable() {
    OnHidden();
    Unlist();
}

void Drawable::Unlist() {
    if (!listed_) return;
    listed_ = false;
    auto& v = List();
    v.erase(std::find(v.begin(), v.end(), this));
}

const std::vector<Drawable*>& Drawable::InDrawOrder() {
    auto& v = List();
    // Sorting orders are plain fields that may change at any time; checking is one pass.
    if (!std::is_sorted(v.begin(), v.end(), DrawsBefore)) std::sort(v.begin(), v.end(), DrawsBefore);
    // This is the live list itself: enabling or disabling a drawable while looping over it
    // invalidates the iterators.
    return v;
}

size_t Drawable::LiveCount() { return List().size(); }

}  // namespace engine
