#pragma once
// Keys the engine reports. Back is Escape on a keyboard and the system back key on a phone.
namespace engine {

enum class Key { Back, Backspace, Return, Tab, Space, Left, Right, Up, Down, Delete, Home, End, Count };

}  // namespace engine
