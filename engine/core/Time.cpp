/*
 * Resets the frame clock and advances it; scaled time is summed from each frame's delta, so a new
 * scale affects only later frames.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    delta_ = realDelta_ = now_ = realNow_ = 0;
    scale_ = 1;
    frame_ = 0;
    fixedSteps_ = 0;
    stepsDone_ = 0;
    inFixed_ = false;
}

void Time::BeginFrame(double realDt) {
    ++frame_;
    realDelta_ = realDt;
    realNow_ += realDt;
    delta_ = realDt * scale_;
    now_ += delta_;
}

}  // namespace engine
