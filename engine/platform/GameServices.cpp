#include "engine/platform/GameServices.h"

namespace engine {
namespace {
GameServices* g_current = nullptr;
}

GameServices* GameServices::Current() { return g_current; }
void GameServices::SetCurrent(GameServices* s) { g_current = s; }

}  // namespace engine
