/*
 * Holds the process-wide SDK pointer, null until set, never deleted here.
 */
#include "engine/platform/AdsSdk.h"

namespace engine {
namespace {
AdsSdk* g_current = nullptr;
}

AdsSdk* AdsSdk::Instance() { return g_current; }
void AdsSdk::SetInstance(AdsSdk* sdk) { g_current = sdk; }

}  // namespace engine
