// The band pool plays every band of a run exactly once, on a lane of its own, before Run
// returns, however many runs follow one another (workers waking late for a run that is
// over must take nothing from the next).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "engine/render/BandPool.h"

namespace {

struct Tally {
    std::array<std::atomic<int>, 64> played{};
    std::atomic<int> badLane{0};
    int lanes = 1;

    static void Play(void* self, int band, int lane) {
        auto& t = *static_cast<Tally*>(self);
        if (lane < 0 || lane >= t.lanes) t.badLane.fetch_add(1);
        t.played[static_cast<size_t>(band)].fetch_add(1);
    }
};

}  // namespace

TEST(BandPool, EveryBandOfEveryRunIsPlayedOnceBeforeRunReturns) {
    for (int lanes : {1, 2, 4, 7}) {
        SCOPED_TRACE(lanes);
        engine::BandPool pool;
        pool.SetLanes(lanes);
        EXPECT_EQ(pool.lanes(), lanes);
        Tally tally;
        tally.lanes = lanes;
        // Runs short and long back to back, as a frame's flushes come.
        for (int run = 0; run < 3000; ++run) {
            const int bands = 1 + (run * 7) % 64;
            for (auto& p : tally.played) p.store(0);
            pool.Run(bands, &Tally::Play, &tally);
            int wrong = 0;
            for (int b = 0; b < 64; ++b) wrong += tally.played[static_cast<size_t>(b)].load() != (b < bands ? 1 : 0);
            ASSERT_EQ(wrong, 0) << "run " << run << " of " << bands << " bands";
        }
        EXPECT_EQ(tally.badLane.load(), 0);
    }
}

TEST(BandPool, LanesChangeBetweenRunsAndAtLeastOneStays) {
    engine::BandPool pool;
    Tally tally;
    for (int lanes : {3, 1, 5, 0, 2}) {
        pool.SetLanes(lanes);
        tally.lanes = std::max(lanes, 1);
        EXPECT_EQ(pool.lanes(), tally.lanes);
        for (auto& p : tally.played) p.store(0);
        pool.Run(40, &Tally::Play, &tally);
        for (int b = 0; b < 40; ++b) EXPECT_EQ(tally.played[static_cast<size_t>(b)].load(), 1);
    }
    EXPECT_EQ(tally.badLane.load(), 0);
    pool.Run(0, &Tally::Play, &tally);  // nothing to play: returns at once
}
