#pragma once
// The replay file of the run that ended last in this session, for whoever reports the
// run elsewhere (the score-service client hands it over with the result). Empty until a
// run has been written.
#include <string>

namespace game {

class LastReplay {
public:
    static const std::string& Path() { return path_; }
    static void Set(const std::string& path) { path_ = path; }

private:
    static inline std::string path_;
};

}  // namespace game
