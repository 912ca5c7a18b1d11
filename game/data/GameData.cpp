/*
 * Holds the player's progress, currencies, settings and unlocks in the player store. Most
 * accessors just hand a descriptor from the table below to StoredValue. The others add a rule of
 * their own: experience is capped by the current level, two of the flags tell a damaged entry from
 * a missing one, and balls and icons build one key per id. SaveData adds a run's counts to the
 * running totals in a single transaction.
 */
#include "game/data/GameData.h"

#include <cfloat>
#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "game/data/BoolPrefs.h"
#include "game/data/PlayerStore.h"
#include "game/data/StoredValue.h"

namespace game {
namespace {

// Every stored figure: key, default, range. Totals and currencies never go negative; the
// level stops where the experience it needs would no longer fit a 32-bit int.
constexpr int kTop = INT_MAX;
constexpr StoredValue::Int kBestScore{"BestScore", 0, 0, kTop};
constexpr StoredValue::Int kBestTurn{"BestTurn", 0, 0, kTop};
// The range has no useful top here, because the real limit depends on the level; PlayerExp()
// applies it.
constexpr StoredValue::Float kPlayerExp{"PlayerExp", 0.f, 0.f, FLT_MAX};
// The lowest level is 1 because level 0 would need 0 experience, and the result screen divides by
// the need.
constexpr StoredValue::Int kPlayerLevel{"PlayerLevel", 1, 1, GameData::kMaxPlayerLevel};
constexpr StoredValue::Int kReviewCount{"ReviewCount", 0, 0, kTop};
constexpr StoredValue::Bool kReviewSuccess{"ReviewSuccess"};
constexpr StoredValue::Int kSaveTurn{"Save_Turn", 0, 0, kTop};
constexpr StoredValue::Int kSaveScore{"Save_Score", 0, 0, kTop};
// The skin and icon tables check these against what exists.
constexpr StoredValue::Int kSelectIcon{"Select_Icon", 0};
constexpr StoredValue::Int kCountPlay{"CountPlay", 0, 0, kTop};
constexpr StoredValue::Int kCountBreakBricks{"CountBreakBricks", 0, 0, kTop};
constexpr StoredValue::Int kCountAllClear{"CountAllClear", 0, 0, kTop};
constexpr StoredValue::Int kCountLuckyBonus{"CountLuckyBonus", 0, 0, kTop};
constexpr StoredValue::Int kCountHighestCombo{"CountHighestCombo", 0, 0, kTop};
constexpr StoredValue::Int kBgmCount{"BgmCount", 0};  // the pause popup wraps it into its list
constexpr StoredValue::Bool kRandomADs{"RandomADs"};
constexpr StoredValue::Text kCountryCode{"CountryCode", "us"};
constexpr StoredValue::Text kNickName{"NickName", ""};
constexpr StoredValue::Bool kHapticOff{"HapticOff"};
constexpr StoredValue::Bool kAutoLogin{"AutoLogin"};
constexpr StoredValue::Int kNickNameChosen{"NickNameChosen", 0, 0, 1};
// An Int limited to 0 and 1, so the accessors convert to and from bool themselves.
constexpr StoredValue::Int kSpeedUpVolleys{"SpeedUpVolleys", 0, 0, 1};
constexpr StoredValue::Int kAimHintSeen{"AimHintSeen", 0, 0, 1};
constexpr StoredValue::Text kRankingServer{"RankingServer", ""};
constexpr StoredValue::Text kServicesToken{"ServicesToken", ""};
constexpr StoredValue::Text kServicesPlayer{"ServicesPlayer", ""};
constexpr StoredValue::Int kCoin{"Coin", 0, 0, kTop};
constexpr StoredValue::Int kGem{"Gem", 0, 0, kTop};
constexpr StoredValue::Int kSelectBallNum{"SelectBallNum", 0};

// A stored 0/1 flag as it is: missing, off, on, or damaged (another type, another number).
enum class Flag { Missing, Off, On, Damaged };
// Lets a caller choose its own fallback for a damaged flag. The type is asked for first because an
// empty RawInt alone would not tell a missing key from one of another type. A stored 1 is On; a
// stored 7 is Damaged.
Flag ReadFlag(const std::string& key) {
    engine::Store& s = PlayerStore();
    if (!s.TypeOf(key)) return Flag::Missing;
    const auto raw = s.RawInt(key);
    if (raw && *raw == 0) return Flag::Off;
    if (raw && *raw == 1) return Flag::On;
    return Flag::Damaged;
}

}  // namespace

int GameData::BestScore() { return StoredValue::Get(kBestScore); }
void GameData::SetBestScore(int value) { StoredValue::Set(kBestScore, value); }
int GameData::BestTurn() { return StoredValue::Get(kBestTurn); }
void GameData::SetBestTurn(int value) { StoredValue::Set(kBestTurn, value); }

float GameData::PlayerExp() {
    // Experience at or past the level's need would level up without end: it stops at the need.
    const float e = StoredValue::Get(kPlayerExp);
    // Depends on the stored level, so the same experience can read differently after a level
    // change. At level 2 the need is 5002: a stored 6000 reads as 5002, while the stored figure
    // itself stays as it is.
    const float max = PlayerMaxExp();
    if (e <= max) return e;
    StoredValue::WarnOnce("PlayerExp", "Stored \"PlayerExp\" is past what level " + std::to_string(PlayerLevel()) +
                                           " needs; reading the need");
    return max;
}
void GameData::SetPlayerExp(float value) { StoredValue::Set(kPlayerExp, value); }

float GameData::MaxExpOfLevel(int level) {
    // Unsigned arithmetic wraps the way 32-bit integers do, without signed overflow; within
    // 1..kMaxPlayerLevel it never wraps.
    const auto l = static_cast<std::uint32_t>(level);
    // Level 1 needs 1, level 2 needs 2 + 1000 * 5 = 5002, and level 3 needs 3 + 1500 * 10 = 15003.
    // The unsigned suffixes matter: they keep the whole expression in wrapping arithmetic.
    const std::uint32_t need = l + 500u * l * (5u * l - 5u);
    // A float holds every integer only up to 16777216, so from level 83 (17015083) on the need may
    // be rounded slightly.
    return static_cast<float>(static_cast<std::int32_t>(need));
}
float GameData::PlayerMaxExp() { return MaxExpOfLevel(PlayerLevel()); }
int GameData::PlayerLevel() { return StoredValue::Get(kPlayerLevel); }
void GameData::SetPlayerLevel(int value) { StoredValue::Set(kPlayerLevel, value); }

int GameData::ReviewCount() { return StoredValue::Get(kReviewCount); }
void GameData::SetReviewCount(int value) { StoredValue::Set(kReviewCount, value); }
bool GameData::ReviewSuccess() { return StoredValue::Get(kReviewSuccess); }
void GameData::SetReviewSuccess(bool value) { StoredValue::Set(kReviewSuccess, value); }

int GameData::Save_Turn() { return StoredValue::Get(kSaveTurn); }
void GameData::SetSave_Turn(int value) { StoredValue::Set(kSaveTurn, value); }
int GameData::Save_Score() { return StoredValue::Get(kSaveScore); }
void GameData::SetSave_Score(int value) { StoredValue::Set(kSaveScore, value); }
// Turn and Score are second names for the Save_Turn and Save_Score entries: a write through either
// name changes what both return.
int GameData::Turn() { return StoredValue::Get(kSaveTurn); }
void GameData::SetTurn(int value) { StoredValue::Set(kSaveTurn, value); }
int GameData::Score() { return StoredValue::Get(kSaveScore); }
void GameData::SetScore(int value) { StoredValue::Set(kSaveScore, value); }

int GameData::Select_Icon() { return StoredValue::Get(kSelectIcon); }
void GameData::SetSelect_Icon(int value) { StoredValue::Set(kSelectIcon, value); }

int GameData::CountPlay() { return StoredValue::Get(kCountPlay); }
void GameData::SetCountPlay(int value) { StoredValue::Set(kCountPlay, value); }
int GameData::CountBreakBricks() { return StoredValue::Get(kCountBreakBricks); }
void GameData::SetCountBreakBricks(int value) { StoredValue::Set(kCountBreakBricks, value); }
int GameData::CountAllClear() { return StoredValue::Get(kCountAllClear); }
void GameData::SetCountAllClear(int value) { StoredValue::Set(kCountAllClear, value); }
int GameData::CountLuckyBonus() { return StoredValue::Get(kCountLuckyBonus); }
void GameData::SetCountLuckyBonus(int value) { StoredValue::Set(kCountLuckyBonus, value); }
int GameData::CountHighestCombo() { return StoredValue::Get(kCountHighestCombo); }
void GameData::SetCountHighestCombo(int value) { StoredValue::Set(kCountHighestCombo, value); }

int GameData::BgmCount() { return StoredValue::Get(kBgmCount); }
void GameData::SetBgmCount(int value) { StoredValue::Set(kBgmCount, value); }
bool GameData::RandomADs() { return StoredValue::Get(kRandomADs); }
void GameData::SetRandomADs(bool value) { StoredValue::Set(kRandomADs, value); }
std::string GameData::CountryCode() { return StoredValue::Get(kCountryCode); }
void GameData::SetCountryCode(const std::string& value) { StoredValue::Set(kCountryCode, value); }
std::string GameData::NickName() { return StoredValue::Get(kNickName); }
void GameData::SetNickName(const std::string& value) { StoredValue::Set(kNickName, value); }
bool GameData::HapticOff() { return StoredValue::Get(kHapticOff); }
void GameData::SetHapticOff(bool value) { StoredValue::Set(kHapticOff, value); }
bool GameData::AutoLogin() { return StoredValue::Get(kAutoLogin); }
void GameData::SetAutoLogin(bool value) { StoredValue::Set(kAutoLogin, value); }
bool GameData::NickNameChosen() {
    const Flag f = ReadFlag(kNickNameChosen.key);
    // A missing flag is not damage: it reads as not chosen, even if a nickname is stored.
    if (f != Flag::Damaged) return f == Flag::On;
    // Only a chosen nickname is ever stored under the flag's watch: one that is there was
    // chosen, and the game-services name must not replace it.
    StoredValue::WarnOnce(kNickNameChosen.key, "Stored \"NickNameChosen\" is damaged; a stored nickname counts as chosen");
    return !NickName().empty();
}
void GameData::SetNickNameChosen(bool value) { StoredValue::Set(kNickNameChosen, value ? 1 : 0); }
bool GameData::SpeedUpVolleys() { return StoredValue::Get(kSpeedUpVolleys) != 0; }
void GameData::SetSpeedUpVolleys(bool value) { StoredValue::Set(kSpeedUpVolleys, value ? 1 : 0); }
bool GameData::AimHintSeen() { return StoredValue::Get(kAimHintSeen) != 0; }
void GameData::SetAimHintSeen(bool value) { StoredValue::Set(kAimHintSeen, value ? 1 : 0); }
std::string GameData::RankingServer() { return StoredValue::Get(kRankingServer); }
void GameData::SetRankingServer(const std::string& value) { StoredValue::Set(kRankingServer, value); }
std::string GameData::ServicesToken() { return StoredValue::Get(kServicesToken); }
void GameData::SetServicesToken(const std::string& value) { StoredValue::Set(kServicesToken, value); }
std::string GameData::ServicesPlayer() { return StoredValue::Get(kServicesPlayer); }
void GameData::SetServicesPlayer(const std::string& value) { StoredValue::Set(kServicesPlayer, value); }

int GameData::Coin() { return StoredValue::Get(kCoin); }
void GameData::SetCoin(int value) { StoredValue::Set(kCoin, value); }
// Changes the stored balance itself, where SetCoin writes a figure the caller has worked out from
// an earlier read. SaveData uses the same Add for its totals.
int GameData::AddCoin(int delta) { return StoredValue::Add(kCoin, delta); }
bool GameData::SpendCoin(int cost) { return StoredValue::Spend(kCoin, cost); }
int GameData::Gem() { return StoredValue::Get(kGem); }
void GameData::SetGem(int value) { StoredValue::Set(kGem, value); }
int GameData::AddGem(int delta) { return StoredValue::Add(kGem, delta); }
bool GameData::SpendGem(int cost) { return StoredValue::Spend(kGem, cost); }

int GameData::SelectBallNum() { return StoredValue::Get(kSelectBallNum); }
void GameData::SetSelectBallNum(int value) { StoredValue::Set(kSelectBallNum, value); }

bool GameData::BallUnlock(int id) {
    const std::string key = "ball " + std::to_string(id);
    // A missing key reads as 0, so a ball starts locked. The descriptor gives no range, which
    // leaves odd numbers to the check below.
    const int v = StoredValue::Get(StoredValue::Int{key.c_str(), 0});  // type-checked
    if (v == 0 || v == 1) return v == 1;
    engine::Log::Warning("Stored \"" + key + "\" is " + std::to_string(v) + "; the skin stays locked");
    return false;
}
void GameData::SetBallUnlock(int id) {
    const std::string key = "ball " + std::to_string(id);
    // The descriptor only points into key, so the string must outlive this call. Nothing in this
    // class locks a ball again.
    StoredValue::Set(StoredValue::Int{key.c_str(), 0}, 1);
}
// Ball 4 uses "ball ads 4", apart from its unlock flag "ball 4". A ball with nothing stored starts
// at 3.
int GameData::BallAds(int id) {
    const std::string key = "ball ads " + std::to_string(id);
    const int v = StoredValue::Get(StoredValue::Int{key.c_str(), 3});  // type-checked
    // 0 is outside the range too, so a count that has run down to 0 reads as 3 again. The stored
    // number is not corrected here.
    if (v >= 1 && v <= 3) return v;
    engine::Log::Warning("Stored \"" + key + "\" is " + std::to_string(v) + "; counting from 3 again");
    return 3;
}
// The value is not checked on writing; BallAds does that on reading.
void GameData::SetBallAds(int id, int value) {
    const std::string key = "ball ads " + std::to_string(id);
    StoredValue::Set(StoredValue::Int{key.c_str(), 3}, value);
}

bool GameData::IconUnlock(int id) {
    const std::string key = "Icon_Unlock" + std::to_string(id);
    const Flag f = ReadFlag(key);
    // Missing reads as locked; only a damaged flag goes on to the comparison with the chosen icon.
    if (f != Flag::Damaged) return f == Flag::On;
    // The chosen icon was owned when it was chosen: a damaged flag does not take it away.
    const bool chosen = Select_Icon() == id;
    // With icon 4 chosen and both flags damaged, icon 4 reads as owned and icon 5 as locked. While
    // no choice is stored, Select_Icon() gives its default 0, so icon 0 gets the benefit. The
    // answer follows the current choice: choosing another icon turns it to locked, as the flag
    // itself is not repaired.
    StoredValue::WarnOnce(key, "Stored \"" + key + "\" is damaged; the icon counts as " +
                                   (chosen ? "owned (it is the chosen one)" : "locked"));
    return chosen;
}
void GameData::SetIconUnlock(int id) {
    // There is no separator before the id: icon 4 is "Icon_Unlock4". IconUnlock must build the
    // same key.
    const std::string key = "Icon_Unlock" + std::to_string(id);
    StoredValue::Set(StoredValue::Int{key.c_str(), 0}, 1);
}

// Expects what the run added, not new totals, so saving the same counts twice counts them twice.
// With 9 plays and 1000 bricks stored, a run of 1 play and 40 bricks leaves 10 and 1040. The
// highest combo is read and written inside the same transaction, which keeps the comparison and
// the write together; an equal combo writes nothing.
void GameData::SaveData(const PlayCounts& run) {
    // One transaction of atomic additions: another instance's totals are never lost, and a
    // crash leaves all of them counted or none.
    StoredValue::Transaction([&] {
        StoredValue::Add(kCountPlay, run.plays);
        StoredValue::Add(kCountBreakBricks, run.bricksBroken);
        StoredValue::Add(kCountAllClear, run.allClears);
        StoredValue::Add(kCountLuckyBonus, run.luckyBonuses);
        // The highest combo is a best, not a total: the larger of the stored one and the run's.
        if (run.highestCombo > StoredValue::Get(kCountHighestCombo))
            StoredValue::Set(kCountHighestCombo, run.highestCombo);
    });
}

}  // namespace game
