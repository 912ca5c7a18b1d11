#pragma once

namespace engine {

class UiRect;

// A control that the arrow keys step rather than leave: a list that scrolls, a carousel
// that pages. The focus ring stops on it like on a button; an arrow key goes to Step
// first, and the focus moves on only when it cannot go that way.
class IKeyStep {
public:
    virtual ~IKeyStep() = default;
    // Whether it takes the focus now (a list that fits has nothing to scroll).
    virtual bool Steppable() const = 0;
    // One arrow key press (dx, dy of -1, 0 or 1; dy down); false when it cannot go that way.
    virtual bool Step(int dx, int dy) = 0;
    // What the focus ring goes round; null for the whole control. A carousel rings its
    // centred slot, not the whole strip.
    virtual UiRect* RingTarget() const { return nullptr; }
};

}  // namespace engine
