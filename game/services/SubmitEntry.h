#pragma once
// One finished run waiting in the submission queue. `run` is 0 until the server took the
// replay; after that the entry waits for the verdict.
#include <cstdint>
#include <string>

namespace game {

struct SubmitEntry {
    std::string name;    // the entry's file name in the queue folder
    std::string replay;  // absolute path of the replay file
    int turn = 0;
    long long score = 0;
    long long run = 0;
    int tries = 0;       // failed attempts so far
    long long notBefore = 0;  // unix seconds: no new attempt before
};

}  // namespace game
