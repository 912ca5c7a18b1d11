#pragma once
// Base of what a canvas draws (Image, Text). A graphic with raycastTarget is also what
// the pointer hits; the event then goes to the nearest handler on it or its parents.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {

class UiRect;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    void SetColor(Color c) { color = c; }
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    // A multiplier over `color` that buttons use for their pressed and disabled looks,
    // so that fades of `color` and the button's own look never overwrite each other.
    Color tint{1, 1, 1, 1};

    UiRect* rect() const;
    // `local` is relative to the element's pivot, in its own units.
    virtual bool RaycastHit(Vec2 local) const;
    virtual void Draw(UiDrawContext& ctx) = 0;

protected:
    void OnCreate() override;
    // color × tint, with the inherited alpha applied.
    Color FinalColor(const UiDrawContext& ctx) const;

private:
    mutable Ref<UiRect> rect_;
};

}  // namespace engine
