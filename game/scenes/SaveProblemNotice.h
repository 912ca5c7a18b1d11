#pragma once
// Tells the player that progress can't be saved (a read-only save file, a full disk, a save
// file locked by another program): a toast on the common UI layer, "Progress can't be
// saved: …", once each time saving stops (again, after it had worked). Sits on the layer's
// object, so it lives as long as it.
#include "engine/core/Component.h"

namespace game {

class SaveProblemNotice : public engine::Component {
public:
    static constexpr const char* kPrefix = "Progress can't be saved: ";
    bool told() const { return told_; }

protected:
    void OnUpdate() override;

private:
    bool told_ = false;
};

}  // namespace game
