#pragma once
// Base of everything the render module draws in the world. A drawable is listed while it
// is live (enabled on an active object) and drawn in sorting order, then creation order.
// Draw() must not change game state: a screenshot may draw the same frame twice.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderContext.h"

namespace engine {

class Drawable : public Component {
public:
    Drawable();
    ~Drawable() override;

    int sortingOrder = 0;  // higher draws later (on top)

    std::uint64_t creationIndex() const { return serial_; }
    virtual void Draw(const RenderContext& ctx) = 0;

    // Live drawables in draw order. Sorts only when something changed order.
    static const std::vector<Drawable*>& InDrawOrder();
    static size_t LiveCount();

protected:
    void OnEnable() final;
    void OnDisable() final;
    // For subclasses: called after the drawable was listed / before it is unlisted.
    virtual void OnShown() {}
    virtual void OnHidden() {}

private:
    void Unlist();
    std::uint64_t serial_;
    bool listed_ = false;
};

}  // namespace engine
