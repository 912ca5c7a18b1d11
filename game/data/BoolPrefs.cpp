#include "game/data/BoolPrefs.h"

#include "game/data/PlayerStore.h"

namespace game {

void BoolPrefs::SetBool(const std::string& key, bool state) { PlayerStore().SetInt(key, state ? 1 : 0); }

bool BoolPrefs::GetBool(const std::string& key) { return PlayerStore().GetInt(key, 0) == 1; }

}  // namespace game
