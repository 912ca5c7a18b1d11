/*
 * Builds the clip names that are not fixed: a stem with a number added. A caller that needs the
 * same clip twice must keep the returned name, since the next call may pick another variant.
 */
#include "game/sound/SoundList.h"

#include "engine/core/Random.h"
#include "game/data/GameData.h"

namespace game {
namespace {

// Which variant sounds is cosmetic: its own stream, never the run's.
std::string Variant(const char* stem, int count) {
    // The upper bound is left out: a count of 3 gives the suffixes 0, 1 and 2, so the clips must
    // be numbered from 0 without gaps.
    return stem + std::to_string(engine::Random::Cosmetic().Range(0, count));
}

}  // namespace

std::string SoundList::sound_play_bgm() { return "sound_play_bgm" + std::to_string(GameData::BgmCount()); }

std::string SoundList::sound_play_sfx_block1_destory() { return Variant("sound_play_sfx_block1_destory", 3); }
std::string SoundList::sound_play_sfx_block2_destory() { return Variant("sound_play_sfx_block2_destory", 3); }
std::string SoundList::sound_play_sfx_block3_destory() { return Variant("sound_play_sfx_block3_destory", 3); }
std::string SoundList::sound_play_sfx_block4_destory() { return Variant("sound_play_sfx_block4_destory", 3); }
std::string SoundList::sound_play_sfx_block5_destory() { return Variant("sound_play_sfx_block5_destory", 3); }
std::string SoundList::sound_play_sfx_block6_dsstory() { return Variant("sound_play_sfx_block5_destory", 3); }

std::string SoundList::sound_gameover_sfx_cameraflash() { return Variant("sound_gameover_sfx_cameraflash", 5); }

}  // namespace game
