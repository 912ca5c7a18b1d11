#pragma once
// One row of the block field (a pooled object): its bricks and its pickup are children
// and move down with it, one row position per turn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BlockBase;

class BlockGroup : public engine::Component {
public:
    std::vector<engine::Ref<BlockBase>> blockBases;  // what is left in the row
    int id = 0;  // the row's position index

    void SetBlockGroup(int num, int health);
    // The number of items of a new row (2 to 6), drawn for the current turn.
    int GetBlockCount();
    void Move(float time);
    void Destory(bool isContinue);

    // The table behind GetBlockCount: the count for turn t and a draw of 0 to 99.
    static int CountFor(int turn, int draw);
};

}  // namespace game
