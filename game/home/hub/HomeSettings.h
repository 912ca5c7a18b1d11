#pragma once
// The settings sheet of the home screen, with its dimmer and input blocker: built into
// the home canvas by the home scene and wired into the home controller's fields.
namespace engine {
class UiRect;
}

namespace game {

class CtrHome;

void BuildHomeSettings(engine::UiRect* root, CtrHome* ctr);

}  // namespace game
