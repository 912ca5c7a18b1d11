#pragma once
// What one verification decided. Unavailable means the verifier could not be run at all
// (missing, not executable): the run stays pending and is tried again later.
#include <cstdint>
#include <string>

namespace server {

struct VerifyOutcome {
    enum class Kind { Accepted, Rejected, Unavailable };
    Kind kind = Kind::Unavailable;
    int turn = 0;
    int64_t score = 0;
    std::string reason;  // why it was rejected or unavailable
};

}  // namespace server
