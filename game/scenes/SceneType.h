#pragma once
#include <cstdint>

namespace game {
// Kind of the active scene; the splash and the title have no value of their own.
enum class SceneType : std::int32_t { None = 0, Home = 1, Play = 2, Result = 3 };
}  // namespace game
