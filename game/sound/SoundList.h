#pragma once
// Every sound the game plays, by name. A name is the file name of a clip in the effect
// folder (Data::path_sound) or the music folder (Data::path_music). The functions build
// a fresh name at each call: a random numbered variant, or the chosen music track.
#include <string>

// Each fixed name is spelt once: the field and its value cannot drift apart.
#define GAME_SOUND_NAME(name) static inline const std::string name = #name

namespace game {

class SoundList {
public:
    GAME_SOUND_NAME(ball_bounce);
    GAME_SOUND_NAME(sound_common_btn_in);
    GAME_SOUND_NAME(sound_common_btn_close);
    GAME_SOUND_NAME(sound_common_btn_sub);
    GAME_SOUND_NAME(sound_home_bgm);
    GAME_SOUND_NAME(sound_play_sfx_in);
    GAME_SOUND_NAME(sound_play_sfx_ball);
    GAME_SOUND_NAME(sound_play_sfx_ball_launch);
    GAME_SOUND_NAME(sound_play_sfx_addball);
    GAME_SOUND_NAME(sound_play_sfx_block_down);
    GAME_SOUND_NAME(sound_play_sfx_ball_comback);
    GAME_SOUND_NAME(sound_play_sfx_ball_comback_last);
    GAME_SOUND_NAME(sound_common_sfx_swipe);
    GAME_SOUND_NAME(sound_skin_btn_equip);
    GAME_SOUND_NAME(sound_result_sfx_levelup);
    GAME_SOUND_NAME(sound_common_sfx_coin);
    GAME_SOUND_NAME(sound_common_sfx_gem);
    GAME_SOUND_NAME(sound_common_sfx_error);
    GAME_SOUND_NAME(sound_common_sfx_get_skinmp3);
    GAME_SOUND_NAME(sound_play_sfx_lucky);
    GAME_SOUND_NAME(sound_play_sfx_allclearbonus0);
    GAME_SOUND_NAME(sound_play_sfx_allclearbonus1);
    GAME_SOUND_NAME(sound_play_sfx_allclearbonus2);
    GAME_SOUND_NAME(sound_play_common_sfx_ballcollect);
    GAME_SOUND_NAME(sound_play_sfx_block_destroy_big);
    GAME_SOUND_NAME(sound_home_btn_start);
    GAME_SOUND_NAME(sound_play_sfx_pause);
    GAME_SOUND_NAME(sound_play_sfx_resume);
    GAME_SOUND_NAME(sound_continue_sfx_default);
    GAME_SOUND_NAME(sound_gameover_sfx_newhighscore);
    GAME_SOUND_NAME(sound_gameover_sfx_default);
    GAME_SOUND_NAME(sound_play_sfx_revival);
    GAME_SOUND_NAME(sound_result_sfx_score);
    GAME_SOUND_NAME(sound_rocket_sfx_cool);
    GAME_SOUND_NAME(sound_rocket_sfx_ready);
    GAME_SOUND_NAME(sound_rocket_sfx_launch);

    // The play-scene music the player chose (stored BgmCount): "sound_play_bgm" + index.
    static std::string sound_play_bgm();
    // Brick-break sounds by combo, each one of three variants 0 to 2 at random.
    static std::string sound_play_sfx_block1_destory();
    static std::string sound_play_sfx_block2_destory();
    static std::string sound_play_sfx_block3_destory();
    static std::string sound_play_sfx_block4_destory();
    static std::string sound_play_sfx_block5_destory();
    // The sixth combo step has no files of its own and reuses the fifth's.
    static std::string sound_play_sfx_block6_dsstory();
    // One of five camera-flash variants, 0 to 4.
    static std::string sound_gameover_sfx_cameraflash();
};

}  // namespace game

#undef GAME_SOUND_NAME
