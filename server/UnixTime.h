#pragma once
#include <chrono>
#include <cstdint>

namespace server {

// Seconds since 1970, the unit of every time the score store keeps.
struct UnixTime {
    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace server
