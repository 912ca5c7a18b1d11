#include "game/home/PanelRanking.h"

namespace game {

void PanelRanking::ShowRanking() {}  // nothing to load yet

}  // namespace game
