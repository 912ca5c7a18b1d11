#pragma once
// The block field: the rows of bricks and pickups, the row positions and the column
// slots. It spawns a row at the top each turn, steps every row down, clears the lowest
// rows after a continue and notices the all clear.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Transform;
class Sprite;
}  // namespace engine

namespace game {

class BlockGroup;

class CtrBlock : public engine::Component {
public:
    static CtrBlock* instance();

    // Row positions: index 0 is where new rows appear, the last one is the bottom line.
    std::vector<engine::Ref<engine::Transform>> transfomY;
    // Column slots of the top row; reshuffled before every new row.
    std::vector<engine::Ref<engine::Transform>> firstTransform;
    std::vector<engine::Ref<BlockGroup>> blockGroups;  // oldest (lowest) first
    std::vector<std::shared_ptr<engine::Sprite>> blockSprites;  // weakest colour first

    void SpwanBlock(int numY, int health);
    void NextTurn(float time);
    engine::Routine NextTurnCo(float time);
    void DestroyContinueBlock();
    void CheckAllClear();
    void ShuffleSlot();

private:
    static inline engine::Ref<CtrBlock> _instance;
};

}  // namespace game
