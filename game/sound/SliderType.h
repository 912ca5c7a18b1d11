#pragma once
#include <cstdint>

namespace game {
// Which stored volume a volume slider edits.
enum class SliderType : std::int32_t { Effect = 0, Music = 1 };
}  // namespace game
