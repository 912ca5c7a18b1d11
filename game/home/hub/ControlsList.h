#pragma once
// The keyboard and gamepad bindings, as the settings sheet's "Controls" popup lists them
// (docs/input.md says the same). The keys themselves are read by PlayKeys (play) and the
// engine's focus ring (menus).
#include <vector>

namespace game {

class ControlsList {
public:
    struct Row {
        const char* action;
        const char* keys;
        const char* pad;
    };
    static const std::vector<Row>& Rows();
};

}  // namespace game
