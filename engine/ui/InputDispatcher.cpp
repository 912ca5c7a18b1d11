/*
 * Keeps one count of enabled dispatchers, so several may be on at once.
 */
#include "engine/ui/InputDispatcher.h"

namespace engine {

namespace {
int g_active = 0;
}

bool InputDispatcher::AnyActive() { return g_active > 0; }
void InputDispatcher::OnEnable() { ++g_active; }
void InputDispatcher::OnDisable() { --g_active; }

}  // namespace engine
