#pragma once
// What storing a submitted replay did. A replay is known by the SHA-256 of its bytes: the
// same bytes from the same player give back the first run (a retried upload), from another
// player they are refused.
#include <cstdint>

namespace server {

struct SubmitResult {
    enum class Kind { Added, AlreadyMine, SomeoneElses };
    Kind kind = Kind::Added;
    int64_t runId = 0;
};

}  // namespace server
