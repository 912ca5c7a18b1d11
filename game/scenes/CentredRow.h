#pragma once
// Lays its children out side by side, centred on its own box: pictures keep their width,
// labels take the width of their text. A row of an icon, a word and a number that changes
// (a best score, a coin reward) so stays centred whatever the number's length.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UiRect;
}

namespace game {

class CentredRow : public engine::Component {
public:
    float gap = 12;  // canvas units between neighbours
    std::vector<engine::Ref<engine::UiRect>> items;  // left to right

    // Places the items now (also done every frame).
    void Arrange();

protected:
    void OnLateUpdate() override;

private:
    std::string shown_;  // the labels' texts when last arranged
    bool arranged_ = false;
};

}  // namespace game
