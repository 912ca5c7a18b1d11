#pragma once
// A run the verifier worker has claimed, with the replay's bytes.
#include <cstdint>
#include <string>

namespace server {

struct PendingRun {
    int64_t id = 0;
    std::string replay;
};

}  // namespace server
