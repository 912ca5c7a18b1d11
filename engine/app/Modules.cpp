#include "engine/app/Modules.h"

#include "engine/app/App.h"

namespace engine {

// One line per subsystem; the order is the order of the frame hooks.
void InstallModules(App& /*app*/) {
}

}  // namespace engine
