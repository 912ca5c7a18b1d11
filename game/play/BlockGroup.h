#pragma once
// One row of the block field (a pooled object): its bricks and its pickup are children
// and move down with it, one row position per turn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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
    // Starts the move one row position down over `time`; FinishMove ends it (at once
    // there, and a row that reached the last position ends the run if it holds anything).
    void Move(float time);
    void FinishMove();
    void Destory(bool isContinue);

    // The table behind GetBlockCount: the count for turn t and a draw of 0 to 99.
    static int CountFor(int turn, int draw);

private:
    engine::Vec3 moveTarget_{};
    bool moving_ = false;
};

}  // namespace game
