#pragma once
// Where the game's files are looked for, first match wins:
//   1. beside the running binary: `<bin>/assets` (a build tree) and `<bin>/../share/volley`
//      (an installed tree, wherever its prefix is);
//   2. `$VOLLEY_ASSETS` (one folder, or several separated by ':');
//   3. the folder compiled in at configure time (the install prefix's `share/volley`).
// The binary's own place comes first so that a moved or packaged game never reads files of
// another copy, and no path of the machine that built it is needed.
#include <string>
#include <vector>

namespace engine {

class AssetFolders {
public:
    struct Places {
        std::string binaryDir;                // folder of the running binary; "" if unknown
        std::string environment;              // value of $VOLLEY_ASSETS; "" if unset
        std::vector<std::string> compiledIn;  // configure-time defaults
    };

    // Every candidate folder in search order, normalised, without repeats.
    static std::vector<std::string> Candidates(const Places& places);
    // The places of this process (its binary, its environment, the compiled-in default).
    static Places OfThisProcess();
    // The candidates of this process that exist as folders now.
    static std::vector<std::string> Existing();
};

}  // namespace engine
