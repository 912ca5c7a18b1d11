/*
 * Holds the bindings as display text only, so editing a row changes no key. The table is built on
 * the first call and shared afterwards; "-" marks an action with no gamepad binding.
 */
#include "game/home/hub/ControlsList.h"

namespace game {

const std::vector<ControlsList::Row>& ControlsList::Rows() {
    static const std::vector<Row> rows = {
        {"Aim", "Left / Right (Shift: fine)", "Left stick, d-pad"},
        {"Fire", "Space, Enter", "A"},
        {"Rocket", "R, then Left / Right, Enter", "RB"},
        {"Call balls back", "C", "LB"},
        {"Fast-forward", "F", "Y"},
        {"Pause", "P, Esc", "Start"},
        {"Move in menus", "Tab, Shift+Tab, arrows", "D-pad, left stick"},
        {"Press", "Enter, Space", "A"},
        {"Back", "Esc", "B"},
        {"Select all text", "Ctrl+A", "-"},
    };
    return rows;
}

}  // namespace game
