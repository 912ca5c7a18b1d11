// The player hears once, plainly, when progress can't be saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/core/Trace.h"
#include "game/data/GameData.h"
#include "game/data/PlayerStore.h"
#include "game/scenes/CtrBase.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"

namespace {

int Toasts(const std::string& text) {
    int n = 0;
    for (auto& e : engine::Trace::Captured()) n += e.value("event", "") == "toast" && e.value("text", "") == text;
    return n;
}

// The store file may not grow past its current size: every write that needs room fails.
void FillTheDisk() {
    sqlite3* db = game::PlayerStore().Handle();
    sqlite3_stmt* st = nullptr;
    int pages = 0;
    sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) pages = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_exec(db, ("PRAGMA max_page_count=" + std::to_string(pages)).c_str(), nullptr, nullptr, nullptr);
}

}  // namespace

TEST(SaveProblemNotice, AFullDiskIsToldOnceInTheCommonUi) {
    engine::testing::Harness h(game::testing::GameOptions());
    ASSERT_NE(game::PlayManager::Instance(), nullptr);
    h.Frames(3);
    const std::string told = "Progress can't be saved: the disk is full";
    EXPECT_EQ(Toasts(told), 0);

    FillTheDisk();
    game::GameData::SetNickName(std::string(64 * 1024, 'n'));
    h.Frames(3);
    EXPECT_EQ(Toasts(told), 1);
    EXPECT_EQ(game::GameData::NickName().size(), 64u * 1024u) << "the session keeps what it could not save";

    game::GameData::SetCountryCode(std::string(64 * 1024, 'c'));
    h.Seconds(2);
    EXPECT_EQ(Toasts(told), 1) << "once, not at every failing write";

    // Room again: everything lands and the problem goes ...
    sqlite3_exec(game::PlayerStore().Handle(), "PRAGMA max_page_count=1000000", nullptr, nullptr, nullptr);
    EXPECT_TRUE(game::PlayerStore().Flush());
    h.Frames(3);
    // ... and when the disk fills up again the player hears it again (it used to stay silent).
    FillTheDisk();
    game::GameData::SetNickName(std::string(128 * 1024, 'm'));
    h.Frames(3);
    EXPECT_EQ(Toasts(told), 2);
}
