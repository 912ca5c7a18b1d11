#pragma once
// The fields a player may change; an empty optional leaves the stored value as it is.
#include <optional>
#include <string>

namespace server {

struct PlayerPatch {
    std::optional<std::string> nickname;
    std::optional<std::string> country;
    std::optional<int> icon;
};

}  // namespace server
