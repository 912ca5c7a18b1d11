/*
 * Holds the process-wide services pointer, which is null until set and not owned.
 */
#include "engine/platform/GameServices.h"

namespace engine {
namespace {
GameServices* g_current = nullptr;
}

GameServices* GameServices::Instance() { return g_current; }
void GameServices::SetInstance(GameServices* s) { g_current = s; }

}  // namespace engine
