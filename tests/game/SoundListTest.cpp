// Sound names: the random variants stay in their ranges and all turn up, the music
// follows the stored choice, and every name the game can ask for has a clip on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/testing/Harness.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/sound/SoundList.h"

using game::SoundList;

namespace {

// One row for each name that is picked at random. The property text serves only to tell the rows
// apart in failure messages.
struct VariantCase {
    const char* property;
    // A plain function pointer, so only static getters without arguments fit here.
    std::string (*get)();
    // Written out in each row and not derived from the getter, because the two can differ: the
    // block6 row expects names with the block5 stem.
    std::string stem;
    int count;
};

// The counts must match the ranges the getters draw from. A count of 3 allows the endings 0, 1 and
// 2.
const VariantCase kVariants[] = {
    {"block1", SoundList::sound_play_sfx_block1_destory, "sound_play_sfx_block1_destory", 3},
    {"block2", SoundList::sound_play_sfx_block2_destory, "sound_play_sfx_block2_destory", 3},
    {"block3", SoundList::sound_play_sfx_block3_destory, "sound_play_sfx_block3_destory", 3},
    {"block4", SoundList::sound_play_sfx_block4_destory, "sound_play_sfx_block4_destory", 3},
    {"block5", SoundList::sound_play_sfx_block5_destory, "sound_play_sfx_block5_destory", 3},
    {"block6", SoundList::sound_play_sfx_block6_dsstory, "sound_play_sfx_block5_destory", 3},
    {"cameraflash", SoundList::sound_gameover_sfx_cameraflash, "sound_gameover_sfx_cameraflash", 5},
};

// Builds the full set of names a row may give, numbered from 0 up to but not including the count.
std::set<std::string> Expected(const VariantCase& c) {
    std::set<std::string> s;
    for (int i = 0; i < c.count; ++i) s.insert(c.stem + std::to_string(i));
    return s;
}

// One file with either extension is enough. The folder must be a relative path, because joining an
// absolute one would drop the assets root.
bool HasClip(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(VOLLEY_BUILD_ASSETS) / folder;
    for (const char* ext : {".wav", ".ogg"})
        if (fs::is_regular_file(base / (name + ext))) return true;
    return false;
}

}  // namespace

TEST(SoundList, RandomVariantsStayInRangeAndAllTurnUp) {
    // A fixed seed makes the draws the same on every run, so a failure can be repeated.
    engine::Random::Seed(5);
    for (const auto& c : kVariants) {
        const std::set<std::string> allowed = Expected(c);
        std::set<std::string> seen;
        // With at most five variants to a row, 300 draws make it practically impossible for a fair
        // pick to miss one.
        for (int i = 0; i < 300; ++i) {
            const std::string name = c.get();
            EXPECT_TRUE(allowed.count(name)) << c.property << " gave " << name;
            seen.insert(name);
        }
        // Set equality catches both a variant that never came up and a name outside the range.
        EXPECT_EQ(seen, allowed) << c.property;
    }
}

TEST(SoundList, MusicFollowsTheStoredChoiceAtEachCall) {
    engine::testing::HarnessOptions o;
    // The test only stores a number and reads a name back, so the engine modules stay off.
    o.modules = false;
    engine::testing::Harness h(o);
    // Read before anything is stored, which fixes the default track at 0.
    EXPECT_EQ(SoundList::sound_play_bgm(), "sound_play_bgm0");
    // The 17 shows that the number goes into the name as stored, without being limited to a range.
    for (int track : {2, 1, 0, 17}) {
        game::GameData::SetBgmCount(track);
        EXPECT_EQ(SoundList::sound_play_bgm(), "sound_play_bgm" + std::to_string(track));
    }
}

// The fixed names are clip file names: each one must exist among the generated clips.
TEST(SoundList, EveryNameTheGameCanPlayHasAClip) {
    // This list is kept by hand: a new fixed name is checked only once it is added here. The
    // random variants come from the table below.
    const std::vector<std::string> effects = {
        SoundList::ball_bounce,
        SoundList::sound_common_btn_in,
        SoundList::sound_common_btn_close,
        SoundList::sound_common_btn_sub,
        SoundList::sound_play_sfx_in,
        SoundList::sound_play_sfx_ball,
        SoundList::sound_play_sfx_ball_launch,
        SoundList::sound_play_sfx_addball,
        SoundList::sound_play_sfx_block_down,
        SoundList::sound_play_sfx_ball_comback,
        SoundList::sound_play_sfx_ball_comback_last,
        SoundList::sound_common_sfx_swipe,
        SoundList::sound_skin_btn_equip,
        SoundList::sound_result_sfx_levelup,
        SoundList::sound_common_sfx_coin,
        SoundList::sound_common_sfx_gem,
        SoundList::sound_common_sfx_error,
        SoundList::sound_common_sfx_get_skinmp3,
        SoundList::sound_play_sfx_lucky,
        SoundList::sound_play_sfx_allclearbonus0,
        SoundList::sound_play_sfx_allclearbonus1,
        SoundList::sound_play_sfx_allclearbonus2,
        SoundList::sound_play_common_sfx_ballcollect,
        SoundList::sound_play_sfx_block_destroy_big,
        SoundList::sound_home_btn_start,
        SoundList::sound_play_sfx_pause,
        SoundList::sound_play_sfx_resume,
        SoundList::sound_continue_sfx_default,
        SoundList::sound_gameover_sfx_newhighscore,
        SoundList::sound_gameover_sfx_default,
        SoundList::sound_play_sfx_revival,
        SoundList::sound_result_sfx_score,
        SoundList::sound_rocket_sfx_cool,
        SoundList::sound_rocket_sfx_ready,
        SoundList::sound_rocket_sfx_launch,
    };
    const std::string sounds = game::Data::path_sound;
    const std::string music = game::Data::path_music;
    for (const auto& name : effects) EXPECT_TRUE(HasClip(sounds, name)) << sounds << name;
    EXPECT_TRUE(HasClip(music, SoundList::sound_home_bgm)) << music << SoundList::sound_home_bgm;
    // Takes the names from the expected sets and not from random draws, so every variant's file is
    // checked on each run.
    for (const auto& c : kVariants)
        for (const auto& name : Expected(c)) EXPECT_TRUE(HasClip(sounds, name)) << sounds << name;
    // The default choice; how many tracks exist is the play scene's music list.
    EXPECT_TRUE(HasClip(music, "sound_play_bgm0"));
}
