#pragma once
// One registered player as the score service keeps it. The token itself is never kept:
// only its SHA-256, so a copy of the database lets nobody sign in.
#include <cstdint>
#include <string>

namespace server {

struct Player {
    int64_t id = 0;
    std::string nickname;
    std::string country;  // lower-case two-letter code, or empty
    int icon = 0;
};

}  // namespace server
