#pragma once
// The predicted path. Every physics step it casts a ray from the launch point along the
// aim, reflects it once off the first wall it meets and draws up to two segments, with
// a dot at the bounce. Its own object is the launch point; its first child holds what is
// shown and hidden.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
class GameObject;
}  // namespace engine

namespace game {

class GuideLine : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lr0;  // the whole path
    engine::Ref<engine::LineRenderer> lr1;  // up to the first wall
    engine::Ref<engine::LineRenderer> lr2;  // after the bounce (not drawn)
    engine::Ref<engine::LineRenderer> lr3;  // always empty
    float distance = 10;
    std::uint32_t mask0 = 0, mask1 = 0, mask2 = 0, mask3 = 0;
    std::uint32_t hit2Mask = 0;
    std::array<engine::Ref<engine::GameObject>, 2> dots;
    bool isLine = false;
    bool isOff = false;
    int modecount = -1;
    int lineType = -1;

    void GuidelineOn();
    void GuidelineOff();
    void LineMode0(engine::Vec3 end);
    void LineMode1(engine::Vec3 hit, engine::Vec3 end);
    void LineColor(int type);

    // One prediction from the object's current position and aim.
    void Predict();

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
    // The dot rides on the turning pivot; it is put back on the bounce point before drawing.
    void OnLateUpdate() override;

private:
    void SetCounts(int n0, int n1, int n2, int n3);
    void ShowDot(int i, bool on);
    engine::Vec3 Origin() const;
    engine::Vec3 bounce_{};
};

}  // namespace game
