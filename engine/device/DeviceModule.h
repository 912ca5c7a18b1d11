#pragma once
// Ends each run with the device as found: the test overrides (language, safe area) and
// the remembered window are cleared, so one test's settings never leak into the next.
// Overrides set before a run starts still apply to it (a scene may read them at once).
#include "engine/core/Module.h"

namespace engine {

class DeviceModule : public Module {
public:
    const char* Name() const override { return "device"; }
    bool Init(ModuleHost& host) override;
    void Shutdown() override;
};

}  // namespace engine
