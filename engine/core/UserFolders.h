#pragma once
// The user's own folders, by the XDG base-directory rules: `$XDG_CONFIG_HOME`,
// `$XDG_DATA_HOME` and `$XDG_STATE_HOME` when they are absolute paths, else `~/.config`,
// `~/.local/share` and `~/.local/state`. The home folder is `$HOME` when it is an absolute
// path, else the account's entry in the password database. Every reader of a per-user
// file (the player store, the window settings, the log) asks here, so they agree on one
// place, and all say "" when there is no home folder at all.
#include <string>

namespace engine {

class UserFolders {
public:
    static std::string Home();
    // <base>/volley, or "" without a home folder.
    static std::string Config();
    static std::string Data();
    static std::string State();
};

}  // namespace engine
