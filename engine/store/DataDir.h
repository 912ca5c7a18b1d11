#pragma once
// Where the player's data lives.
#include <string>

namespace engine {

class DataDir {
public:
    // --data-dir if given, else $VOLLEY_DATA_DIR, else $XDG_DATA_HOME/volley (absolute paths
    // only, as the XDG rules say), else $HOME/.local/share/volley (HOME from the password
    // database when unset), else "volley-data" in the working directory.
    static std::string Resolve(const std::string& cliDir);
};

}  // namespace engine
