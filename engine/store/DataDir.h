#pragma once
// Where the player's data lives.
#include <string>

namespace engine {

class DataDir {
public:
    // --data-dir if given, else $VOLLEY_DATA_DIR, else the user's data folder
    // (UserFolders::Data: $XDG_DATA_HOME/volley or ~/.local/share/volley); "" when there
    // is no home folder, and then nothing can be saved.
    static std::string Resolve(const std::string& cliDir);
};

}  // namespace engine
