// Clip recipes. Each takes two small integer parameters from the clip table (level,
// variant, ...) and returns raw audio; main.cpp normalises, fades and writes it.
#pragma once

#include "Synth.h"

namespace synth {

using Recipe = Audio (*)(int a, int b);

// Effects.cpp
Audio ballClick(int, int);      // the turn loop's launch/bounce click
Audio softTick(int, int);       // ball_bounce (a), sound_play_sfx_ball (b)
Audio ballLaunch(int, int);
Audio buttonPop(int dir, int);  // dir: +1 rising (in), -1 falling (close), 0 small (sub)
Audio playIn(int, int);
Audio addBall(int, int);
Audio blockDown(int, int);
Audio ballComeback(int last, int);
Audio swipe(int, int);
Audio equip(int, int);
Audio levelUp(int, int);
Audio coin(int, int);
Audio gem(int, int);
Audio errorBuzz(int, int);
Audio getSkin(int, int);
Audio luckySparkle(int, int);
Audio bonusFanfare(int size, int);  // size 0, 1, 2: bigger and higher
Audio ballCollect(int, int);
Audio blockBreak(int level, int variant);  // level 1..5, variant 0..2
Audio blockBreakBig(int, int);
Audio startButton(int, int);
Audio twoNotes(int up, int);  // pause (falling) / resume (rising)
Audio continueChime(int, int);
Audio newHighScore(int, int);
Audio gameOver(int, int);
Audio revival(int, int);
Audio scoreTickLoop(int, int);
Audio rocketCool(int, int);
Audio rocketReady(int, int);
Audio rocketLaunch(int, int);
Audio cameraFlash(int variant, int);

// Music.cpp (stereo loops)
Audio musicHome(int, int);
Audio musicPlay0(int, int);
Audio musicPlay1(int, int);
Audio musicPlay2(int, int);

}  // namespace synth
