#pragma once
// The JSON a client sends about a player, checked before anything is stored:
//   {"nickname": "Mina", "country": "kr", "icon": 3}
// nickname: 1 to 32 bytes of text without control characters; country: "" or two ASCII
// letters (kept in lower case); icon: 0 to 999. Members may be left out; others are ignored.
// A body nested deeper than kMaxDepth is refused before it is parsed.
#include <string>

#include "server/PlayerPatch.h"

namespace server {

class PlayerFields {
public:
    static constexpr int kMaxDepth = 8;
    static constexpr size_t kMaxNickname = 32;

    // Fills `patch`; an empty result means accepted, else the reason for a 400.
    static std::string Parse(const std::string& body, PlayerPatch& patch);
    // How deeply arrays and objects nest in a JSON text (strings are skipped).
    static int Depth(const std::string& json);
};

}  // namespace server
