#pragma once
// One submitted run. `state` is "pending" until the verifier decided, then "verified" or
// "rejected" (with the reason). Turn and score are the re-played outcome, 0 until verified.
#include <cstdint>
#include <string>

namespace server {

struct Run {
    int64_t id = 0;
    int64_t playerId = 0;
    std::string state;
    std::string reason;
    int turn = 0;
    int64_t score = 0;
};

}  // namespace server
