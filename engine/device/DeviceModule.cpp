/*
 * Lends the run's host to Device at the start, then detaches it before clearing the overrides and
 * remembered window.
 */
#include "engine/device/DeviceModule.h"

#include "engine/device/Device.h"

namespace engine {

bool DeviceModule::Init(ModuleHost& host) {
    Device::Attach(&host);
    return true;
}

void DeviceModule::Shutdown() {
    Device::Attach(nullptr);
    Device::ResetForNextRun();
}

}  // namespace engine
