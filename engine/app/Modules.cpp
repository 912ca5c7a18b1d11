#include "engine/app/Modules.h"

#include "engine/app/App.h"
#include "engine/audio/AudioModule.h"
#include "engine/device/DeviceModule.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"

namespace engine {

// One line per subsystem; the order is the order of the frame hooks.
void InstallModules(App& app) {
    app.AddModule(std::make_unique<InputModule>());
    app.AddModule(std::make_unique<UiModule>());
    app.AddModule(std::make_unique<PhysicsModule>());
    app.AddModule(std::make_unique<RenderModule>());
    app.AddModule(std::make_unique<AudioModule>());
    app.AddModule(std::make_unique<PlatformModule>());
    app.AddModule(std::make_unique<DeviceModule>());
}

}  // namespace engine
