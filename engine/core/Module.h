#pragma once
// An engine subsystem that takes part in the frame (physics, rendering, audio, input).
// The app calls each hook at its point of the frame, in the order the modules were added.
#include <string>

namespace engine {

class ModuleHost;

class Module {
public:
    virtual ~Module() = default;
    virtual const char* Name() const = 0;
    virtual bool Init(ModuleHost&) { return true; }
    virtual void PollInput() {}                 // start of the frame
    virtual void FixedStep(float /*dt*/) {}     // after OnFixedUpdate: physics step + contacts
    virtual void Render() {}                    // end of the frame, when drawing is wanted
    virtual bool Screenshot(const std::string& /*path*/) { return false; }
    virtual void EndFrame() {}
    virtual void Shutdown() {}
};

}  // namespace engine
