#include "game/home/PanelMyPage.h"

namespace game {

void PanelMyPage::SetMyPage() {}  // the page has no texts yet

}  // namespace game
