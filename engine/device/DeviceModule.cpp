#include "engine/device/DeviceModule.h"

#include "engine/device/Device.h"

namespace engine {

void DeviceModule::Shutdown() { Device::ResetForNextRun(); }

}  // namespace engine
