// Every clip the synthesiser writes, in one table.
//
//   name    file name without ".wav" (the game addresses sounds by this name)
//   folder  Sounds/ (effects, mono) or Music/ (loops, stereo)
//   recipe  the function in Effects.cpp / Music.cpp that renders it
//   peak    peak level in dBFS after normalisation (loud sustained clips are then
//           turned down further to a common short-term loudness, see main.cpp)
//   a, b    parameters passed to the recipe
#pragma once

#include "Recipes.h"

namespace synth {

enum class Folder { Sounds, Music };

struct Clip {
    const char* name;
    Folder folder;
    Recipe recipe;
    double peak = -3;
    int a = 0, b = 0;
};

constexpr Folder S = Folder::Sounds, M = Folder::Music;

inline const Clip kClips[] = {
    // ---- the turn loop's launch/bounce click (ShotSound): the quietest clip ----
    {"ball_click",                          S, ballClick,     -15},

    // ---- SoundList static names ----
    {"ball_bounce",                         S, softTick,      -9, 0},
    {"sound_common_btn_in",                 S, buttonPop,     -3, +1},
    {"sound_common_btn_close",              S, buttonPop,     -3, -1},
    {"sound_common_btn_sub",                S, buttonPop,     -5, 0},
    {"sound_play_sfx_in",                   S, playIn},
    {"sound_play_sfx_ball",                 S, softTick,      -9, 1},
    {"sound_play_sfx_ball_launch",          S, ballLaunch},
    {"sound_play_sfx_addball",              S, addBall},
    {"sound_play_sfx_block_down",           S, blockDown},
    {"sound_play_sfx_ball_comback",         S, ballComeback,  -3, 0},
    {"sound_play_sfx_ball_comback_last",    S, ballComeback,  -3, 1},
    {"sound_common_sfx_swipe",              S, swipe},
    {"sound_skin_btn_equip",                S, equip},
    {"sound_result_sfx_levelup",            S, levelUp},
    {"sound_common_sfx_coin",               S, coin},
    {"sound_common_sfx_gem",                S, gem},
    {"sound_common_sfx_error",              S, errorBuzz},
    {"sound_common_sfx_get_skinmp3",        S, getSkin},
    {"sound_play_sfx_lucky",                S, luckySparkle},
    {"sound_play_sfx_allclearbonus0",       S, bonusFanfare,  -3, 0},
    {"sound_play_sfx_allclearbonus1",       S, bonusFanfare,  -3, 2},  // third and later all-clear: biggest
    {"sound_play_sfx_allclearbonus2",       S, bonusFanfare,  -3, 1},  // second all-clear
    {"sound_play_common_sfx_ballcollect",   S, ballCollect},
    {"sound_play_sfx_block_destroy_big",    S, blockBreakBig},
    {"sound_home_btn_start",                S, startButton},
    {"sound_play_sfx_pause",                S, twoNotes,      -3, 0},
    {"sound_play_sfx_resume",               S, twoNotes,      -3, 1},
    {"sound_continue_sfx_default",          S, continueChime},
    {"sound_gameover_sfx_newhighscore",     S, newHighScore},
    {"sound_gameover_sfx_default",          S, gameOver},
    {"sound_play_sfx_revival",              S, revival},
    {"sound_result_sfx_score",              S, scoreTickLoop},  // played looping
    {"sound_rocket_sfx_cool",               S, rocketCool},
    {"sound_rocket_sfx_ready",              S, rocketReady},
    {"sound_rocket_sfx_launch",             S, rocketLaunch},
    {"sound_home_bgm",                      M, musicHome},

    // ---- brick breaks by combo (SoundList properties, 3 random variants each; block 6 uses block 5) ----
    {"sound_play_sfx_block1_destory0",      S, blockBreak,    -3, 1, 0},
    {"sound_play_sfx_block1_destory1",      S, blockBreak,    -3, 1, 1},
    {"sound_play_sfx_block1_destory2",      S, blockBreak,    -3, 1, 2},
    {"sound_play_sfx_block2_destory0",      S, blockBreak,    -3, 2, 0},
    {"sound_play_sfx_block2_destory1",      S, blockBreak,    -3, 2, 1},
    {"sound_play_sfx_block2_destory2",      S, blockBreak,    -3, 2, 2},
    {"sound_play_sfx_block3_destory0",      S, blockBreak,    -3, 3, 0},
    {"sound_play_sfx_block3_destory1",      S, blockBreak,    -3, 3, 1},
    {"sound_play_sfx_block3_destory2",      S, blockBreak,    -3, 3, 2},
    {"sound_play_sfx_block4_destory0",      S, blockBreak,    -3, 4, 0},
    {"sound_play_sfx_block4_destory1",      S, blockBreak,    -3, 4, 1},
    {"sound_play_sfx_block4_destory2",      S, blockBreak,    -3, 4, 2},
    {"sound_play_sfx_block5_destory0",      S, blockBreak,    -3, 5, 0},
    {"sound_play_sfx_block5_destory1",      S, blockBreak,    -3, 5, 1},
    {"sound_play_sfx_block5_destory2",      S, blockBreak,    -3, 5, 2},

    // ---- camera flash (SoundList property, 5 random variants) ----
    {"sound_gameover_sfx_cameraflash0",     S, cameraFlash,   -3, 0},
    {"sound_gameover_sfx_cameraflash1",     S, cameraFlash,   -3, 1},
    {"sound_gameover_sfx_cameraflash2",     S, cameraFlash,   -3, 2},
    {"sound_gameover_sfx_cameraflash3",     S, cameraFlash,   -3, 3},
    {"sound_gameover_sfx_cameraflash4",     S, cameraFlash,   -3, 4},

    // ---- play-scene music (SoundList.sound_play_bgm = "sound_play_bgm" + BgmCount) ----
    {"sound_play_bgm0",                     M, musicPlay0},
    {"sound_play_bgm1",                     M, musicPlay1},
    {"sound_play_bgm2",                     M, musicPlay2},
};

}  // namespace synth
