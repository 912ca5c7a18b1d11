#pragma once
namespace game {

// Which wall of the field a SetTriggerPos stands on.
enum class TriggerType : int { Left = 0, Right = 1, Top = 2, Bot = 3 };

}  // namespace game
