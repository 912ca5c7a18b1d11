#pragma once
// The running app's player store. Everything the game remembers goes through here,
// so tests under a Harness read and write the harness's own fresh store.
#include "engine/store/Store.h"

namespace game {

// The store of engine::App::Instance(); with no app running, a closed store whose reads
// give their defaults and whose writes are dropped (the engine warns once).
engine::Store& PlayerStore();

}  // namespace game
