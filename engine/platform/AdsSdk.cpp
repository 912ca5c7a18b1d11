#include "engine/platform/AdsSdk.h"

namespace engine {
namespace {
AdsSdk* g_current = nullptr;
}

AdsSdk* AdsSdk::Current() { return g_current; }
void AdsSdk::SetCurrent(AdsSdk* sdk) { g_current = sdk; }

}  // namespace engine
