/*
 * Passes each call on to StoredValue, with a Bool descriptor built from the caller's key.
 */
#include "game/data/BoolPrefs.h"

#include "game/data/StoredValue.h"

namespace game {

void BoolPrefs::SetBool(const std::string& key, bool state) { StoredValue::Set(StoredValue::Bool{key.c_str()}, state); }

bool BoolPrefs::GetBool(const std::string& key) { return StoredValue::Get(StoredValue::Bool{key.c_str()}); }

}  // namespace game
