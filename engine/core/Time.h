#pragma once
// The frame clock. Game time is scaled by scale(); real time is not.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds this frame; inside a fixed step it is the fixed step.
    static float delta() { return inFixed_ ? fixedStep : static_cast<float>(delta_); }
    static float realDelta() { return static_cast<float>(realDelta_); }
    static double now() { return now_; }                              // scaled seconds since start
    static double realNow() { return realNow_; }
    static float scale() { return scale_; }
    static void SetScale(float s) { scale_ = s < 0 ? 0 : s; }
    static std::uint64_t frame() { return frame_; }
    static constexpr float fixedStep = 0.02f;
    // True while OnFixedUpdate / physics contacts run; delta() is then the fixed step.
    static bool inFixedStep() { return inFixed_; }
    // Fixed steps begun since the app started.
    static std::uint64_t fixedStepCount() { return fixedSteps_; }
    // Fixed steps whose physics has run: the clock that decides a run. During a step's
    // OnFixedUpdate it still counts the steps before it, so something done there counts
    // the same as something done between that step and the one before.
    static std::uint64_t stepsDone() { return stepsDone_; }

    // Driven by the App only.
    static void Reset();
    static void BeginFrame(double realDt);
    static void SetInFixed(bool on) { inFixed_ = on; }
    static void BeginFixedStep() { ++fixedSteps_; }
    static void EndFixedStep() { stepsDone_ = fixedSteps_; }

private:
    static inline double delta_ = 0, realDelta_ = 0, now_ = 0, realNow_ = 0;
    static inline float scale_ = 1;
    static inline std::uint64_t frame_ = 0;
    static inline std::uint64_t fixedSteps_ = 0;
    static inline std::uint64_t stepsDone_ = 0;
    static inline bool inFixed_ = false;
};

}  // namespace engine
