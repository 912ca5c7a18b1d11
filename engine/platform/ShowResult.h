#pragma once
// How a shown advert ended. Grant a reward only for Finished.
namespace engine {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

inline const char* ShowResultName(ShowResult r) {
    switch (r) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "?";
}

}  // namespace engine
