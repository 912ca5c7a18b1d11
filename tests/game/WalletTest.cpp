// The wallet: a purchase pays and grants in one decision of the store (all or nothing on
// disk, ownership checked inside it, refused when another program holds the lock), rewards
// say whether they are saved, and the result screen's writes are one transaction.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Trace.h"
#include "game/result/CtrResult.h"
#include "game/data/GameData.h"
#include "game/data/PlayerStore.h"
#include "game/data/Wallet.h"
#include "tests/game/GameHarness.h"

using game::Currency;
using game::GameData;
using game::Goods;
using game::Wallet;
using Result = game::Wallet::BuyResult;

namespace {

// A second connection on the player's file: what another program or instance sees and does.
class Other {
public:
    Other() { sqlite3_open(game::PlayerStore().Path().c_str(), &db_); }
    ~Other() {
        Unlock();
        sqlite3_close(db_);
    }
    void Exec(const std::string& sql) { sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    bool Lock() { return sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK; }
    void Unlock() {
        if (!sqlite3_get_autocommit(db_)) Exec("COMMIT");
    }
    std::optional<long long> Int(const std::string& key) {
        sqlite3_stmt* st = nullptr;
        std::optional<long long> out;
        sqlite3_prepare_v2(db_, "SELECT ival FROM kv WHERE key=?1 AND type=1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Fails every row write of the store from the n-th one on (counted from here), as a full disk.
int g_failFrom = 0, g_written = 0;
struct FailWrites {
    explicit FailWrites(int from) {
        g_failFrom = from;
        g_written = 0;
        engine::Store::writeHookForTests = [](int) { return ++g_written >= g_failFrom ? SQLITE_FULL : SQLITE_OK; };
    }
    ~FailWrites() { engine::Store::writeHookForTests = nullptr; }
};

engine::testing::HarnessOptions Options() { return game::testing::GameOptions(); }

}  // namespace

TEST(Wallet, APurchasePaysAndGrantsTogetherAndNeverChargesForWhatIsOwned) {
    engine::testing::Harness h(Options());
    GameData::SetCoin(500);
    GameData::SetGem(20);
    struct Case {
        Goods goods;
        game::Price price;
        Result want;
        int coin, gem;  // after
    };
    const Case cases[] = {
        {{Goods::Kind::Skin, 3}, {Currency::Coin, 300}, Result::Bought, 200, 20},
        {{Goods::Kind::Skin, 3}, {Currency::Coin, 100}, Result::Owned, 200, 20},
        {{Goods::Kind::Icon, 2}, {Currency::Gem, 25}, Result::Short, 200, 20},
        {{Goods::Kind::Icon, 2}, {Currency::Gem, 15}, Result::Bought, 200, 5},
        {{Goods::Kind::Coins, 50}, {Currency::Gem, 5}, Result::Bought, 250, 0},
        {{Goods::Kind::Coins, 50}, {Currency::Gem, 5}, Result::Short, 250, 0},
    };
    int bought = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Wallet::Buy(c.goods, c.price), c.want) << static_cast<int>(c.goods.kind) << " " << c.goods.value;
        EXPECT_EQ(GameData::Coin(), c.coin);
        EXPECT_EQ(GameData::Gem(), c.gem);
        if (c.want == Result::Bought) ++bought;
    }
    EXPECT_TRUE(GameData::BallUnlock(3));
    EXPECT_TRUE(GameData::IconUnlock(2));
    EXPECT_EQ(h.TraceCount("buy"), bought) << "one line per purchase, none for a refusal";
    const auto* last = engine::Trace::Last("buy");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ((*last)["what"], "coins 50");
    EXPECT_EQ((*last)["currency"], "gem");

    // Another instance bought skin 4 after this one drew its panel.
    Other other;
    other.Exec("INSERT OR REPLACE INTO kv(key,type,ival) VALUES('ball 4',1,1)");
    EXPECT_EQ(Wallet::Buy({Goods::Kind::Skin, 4}, {Currency::Coin, 100}), Result::Owned);
    EXPECT_EQ(other.Int("Coin"), 250) << "not charged twice";
}

TEST(Wallet, APurchaseWhileAnotherProgramHoldsTheLockIsRefusedAndSaysWhy) {
    engine::testing::Harness h(Options());
    GameData::SetCoin(500);
    Other other;
    ASSERT_TRUE(other.Lock());
    EXPECT_EQ(Wallet::Buy({Goods::Kind::Skin, 5}, {Currency::Coin, 300}), Result::Refused);
    EXPECT_EQ(GameData::Coin(), 500);
    EXPECT_FALSE(GameData::BallUnlock(5));
    EXPECT_EQ(game::PlayerStore().Queued(), 0u) << "nothing waits to be written later";
    EXPECT_NE(Wallet::RefusedText().find("try again"), std::string::npos);
    EXPECT_EQ(h.TraceCount("buy"), 0);
    other.Unlock();
    EXPECT_EQ(Wallet::Buy({Goods::Kind::Skin, 5}, {Currency::Coin, 300}), Result::Bought);
    EXPECT_EQ(other.Int("Coin"), 200);
    EXPECT_EQ(other.Int("ball 5"), 1);
}

// The price used to be committed before the item: a failure (or a kill) between the two
// lost the payment.
TEST(Wallet, AFailureAtAnyWriteOfAPurchaseLeavesItWholeOrUndone) {
    engine::testing::Harness h(Options());
    GameData::SetCoin(1000);
    GameData::SetGem(100);
    Other other;
    struct Case {
        Goods goods;
        game::Price price;
        const char* granted;
    };
    const Case cases[] = {{{Goods::Kind::Skin, 6}, {Currency::Coin, 300}, "ball 6"},
                          {{Goods::Kind::Icon, 3}, {Currency::Gem, 10}, "Icon_Unlock3"},
                          {{Goods::Kind::Coins, 25}, {Currency::Gem, 10}, nullptr}};
    for (const Case& c : cases) {
        for (int failAt = 1; failAt <= 2; ++failAt) {
            {
                FailWrites fail(failAt);
                EXPECT_EQ(Wallet::Buy(c.goods, c.price), Result::Refused) << "write " << failAt;
            }
            EXPECT_EQ(other.Int("Coin"), 1000);
            EXPECT_EQ(other.Int("Gem"), 100);
            if (c.granted) {
                EXPECT_FALSE(other.Int(c.granted).has_value()) << c.granted;
            }
            EXPECT_EQ(GameData::Coin(), 1000) << "the game's view is undone too";
            EXPECT_EQ(game::PlayerStore().Queued(), 0u);
        }
    }
    EXPECT_EQ(h.TraceCount("buy"), 0);
    EXPECT_EQ(Wallet::Buy({Goods::Kind::Coins, 25}, {Currency::Gem, 10}), Result::Bought);
    EXPECT_EQ(other.Int("Coin"), 1025);
    EXPECT_EQ(other.Int("Gem"), 90);
}

TEST(Wallet, AGrantSaysWhetherItIsSavedOrQueued) {
    engine::testing::Harness h(Options());
    Wallet::Grant(Currency::Gem, 3, game::Reveal::Now);
    EXPECT_EQ((*engine::Trace::Last("grant"))["save"], "saved");
    Other other;
    ASSERT_TRUE(other.Lock());
    Wallet::Grant(Currency::Gem, 2, game::Reveal::Now);
    EXPECT_EQ((*engine::Trace::Last("grant"))["save"], "queued");
    EXPECT_EQ(GameData::Gem(), 5);
    other.Unlock();
    EXPECT_TRUE(game::PlayerStore().Flush());
    EXPECT_EQ(other.Int("Gem"), 5);
}

// Running the result's writes outside one transaction used to pass every test: fail each
// write in turn and check the file holds the whole run or none of it.
TEST(ResultCommit, AFailureAtAnyWriteLeavesTheRunWholeOrAbsentOnDisk) {
    bool sawSaved = false;
    for (int failAt = 1; failAt <= 30 && !sawSaved; ++failAt) {
        engine::testing::Harness h(Options());
        GameData::SetCoin(10);
        GameData::SetBestScore(100);
        Other other;
        {
            FailWrites fail(failAt);
            const auto outcome = game::CtrResult::CommitRun(900, 12, 30, 1, 0);
            ASSERT_GT(outcome.coinGain, 0);
            sawSaved = (*engine::Trace::Last("resultPay"))["save"] == "saved";
            if (!sawSaved) {
                EXPECT_EQ(other.Int("Coin"), 10) << "failed from write " << failAt;
                EXPECT_EQ(other.Int("BestScore"), 100);
                EXPECT_FALSE(other.Int("Save_Score").has_value());
                EXPECT_FALSE(other.Int("BestTurn").has_value());
            }
        }
        // Whole in the queue: it lands together once writing works.
        EXPECT_TRUE(game::PlayerStore().Flush());
        EXPECT_EQ(other.Int("Save_Score"), 900);
        EXPECT_EQ(other.Int("BestScore"), 900);
        EXPECT_EQ(other.Int("BestTurn"), 12);
        EXPECT_GT(other.Int("Coin").value_or(0), 10);
    }
    EXPECT_TRUE(sawSaved) << "every write of the run was failed once";
}
