#pragma once
// The real play scene, headless, for the combo, rocket, continue and pause tests: opened
// with the advert stand-in in a chosen mode and run until its first turn takes input.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "game/data/Data.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/play/ui/CtrUI.h"
#include "tests/game/GameHarness.h"

namespace game::testing {

struct PlayScene {
    engine::testing::Harness h;
    CtrGame* game = nullptr;
    CtrUI* ui = nullptr;
    CtrBlock* field = nullptr;

    explicit PlayScene(const std::string& ads = "finish", std::uint64_t seed = 3, int windowW = 540,
                       int windowH = 960)
        : h(GameOptions({.scene = Data::scene_play,
                         .seed = seed,
                         .extra = {{"ads", ads}},
                         .windowW = windowW,
                         .windowH = windowH})) {
        game = CtrGame::instance();
        ui = CtrUI::instance();
        field = CtrBlock::instance();
        EXPECT_TRUE(game && ui && field);
        EXPECT_TRUE(h.RunUntil([&] { return game && !game->IsLock(); }, 3));
    }

    // Sounds played since the start, by name prefix.
    int Sounds(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : h.TraceEvents()) {
            if (e.value("event", "") != "sound") continue;
            n += e.value("name", "").rfind(prefix, 0) == 0;
        }
        return n;
    }
    int Events(const std::string& name) const { return engine::Trace::CountOf(name); }
};

}  // namespace game::testing
