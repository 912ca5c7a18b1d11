// Local notifications schedule nothing, and say so once per run rather than per call.
#include <gtest/gtest.h>

#include "engine/platform/Notifications.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

TEST(Notifications, EveryCallDoesNothingAndTheLogSaysSoOnce) {
    for (int run = 0; run < 2; ++run) {
        Harness h;
        Notifications::Init();
        for (int i = 0; i < 3; ++i) Notifications::Schedule("Break some bricks!", "Play right now!", 3600 * (i + 1));
        Notifications::CancelAll();
        int lines = 0;
        for (auto& l : h.Log()) lines += l.text.find("Notifications:") != std::string::npos;
        EXPECT_EQ(lines, 1) << "run " << run;
    }
}
