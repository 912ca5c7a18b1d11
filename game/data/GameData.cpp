#include "game/data/GameData.h"

#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "game/data/BoolPrefs.h"
#include "game/data/PlayerStore.h"
#include "game/scenes/CtrBase.h"  // PlayManager.h needs the complete type
#include "game/scenes/PlayManager.h"

// The coin and gem bar belongs to the common UI layer. Until that layer is in the build a
// currency write stores the value and reaches the play manager, and nothing more.
#if __has_include("game/scenes/CommonUI.h")
#include "game/scenes/CommonUI.h"
#if __has_include("game/home/CoinGem.h")
#include "game/home/CoinGem.h"
#elif __has_include("game/scenes/CoinGem.h")
#include "game/scenes/CoinGem.h"
#endif
#define GAME_HAS_COIN_BAR 1
#else
#define GAME_HAS_COIN_BAR 0
#endif

namespace game {
namespace {

int ReadInt(const char* key, int def = 0) { return PlayerStore().GetInt(key, def); }
void WriteInt(const char* key, int value) { PlayerStore().SetInt(key, value); }

// Totals only grow; a sum past the int range stays at its top instead of turning negative.
int AddTotal(int total, int add) {
    const long long sum = static_cast<long long>(total) + add;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : static_cast<int>(sum));
}

enum class Currency { Coin, Gem };

void RefreshCurrencyBar([[maybe_unused]] Currency which) {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;  // the application is shutting down
#if GAME_HAS_COIN_BAR
    CommonUI* ui = pm->commonUI.Get();
    if (!ui || !ui->_CoinGem) return;
    if (which == Currency::Coin) ui->_CoinGem->SetCoin();
    else ui->_CoinGem->SetGem();
#endif
}

}  // namespace

int GameData::BestScore() { return ReadInt("BestScore"); }
void GameData::SetBestScore(int value) { WriteInt("BestScore", value); }
int GameData::BestTurn() { return ReadInt("BestTurn"); }
void GameData::SetBestTurn(int value) { WriteInt("BestTurn", value); }

float GameData::PlayerExp() { return PlayerStore().GetFloat("PlayerExp", 0.0f); }
void GameData::SetPlayerExp(float value) { PlayerStore().SetFloat("PlayerExp", value); }

float GameData::PlayerMaxExp() {
    // Unsigned arithmetic wraps the way 32-bit integers do, without signed overflow.
    const auto l = static_cast<std::uint32_t>(PlayerLevel());
    const std::uint32_t need = l + 500u * l * (5u * l - 5u);
    return static_cast<float>(static_cast<std::int32_t>(need));
}
int GameData::PlayerLevel() { return ReadInt("PlayerLevel", 1); }
void GameData::SetPlayerLevel(int value) { WriteInt("PlayerLevel", value); }

int GameData::ReviewCount() { return ReadInt("ReviewCount"); }
void GameData::SetReviewCount(int value) { WriteInt("ReviewCount", value); }
bool GameData::ReviewSuccess() { return BoolPrefs::GetBool("ReviewSuccess"); }
void GameData::SetReviewSuccess(bool value) { BoolPrefs::SetBool("ReviewSuccess", value); }

int GameData::Save_Turn() { return ReadInt("Save_Turn"); }
void GameData::SetSave_Turn(int value) { WriteInt("Save_Turn", value); }
int GameData::Save_Score() { return ReadInt("Save_Score"); }
void GameData::SetSave_Score(int value) { WriteInt("Save_Score", value); }
int GameData::Turn() { return ReadInt("Save_Turn"); }
void GameData::SetTurn(int value) { WriteInt("Save_Turn", value); }
int GameData::Score() { return ReadInt("Save_Score"); }
void GameData::SetScore(int value) { WriteInt("Save_Score", value); }

int GameData::Select_Icon() { return ReadInt("Select_Icon"); }
void GameData::SetSelect_Icon(int value) { WriteInt("Select_Icon", value); }

int GameData::CountPlay() { return ReadInt("CountPlay"); }
void GameData::SetCountPlay(int value) { WriteInt("CountPlay", value); }
int GameData::CountBreakBricks() { return ReadInt("CountBreakBricks"); }
void GameData::SetCountBreakBricks(int value) { WriteInt("CountBreakBricks", value); }
int GameData::CountAllClear() { return ReadInt("CountAllClear"); }
void GameData::SetCountAllClear(int value) { WriteInt("CountAllClear", value); }
int GameData::CountLuckyBonus() { return ReadInt("CountLuckyBonus"); }
void GameData::SetCountLuckyBonus(int value) { WriteInt("CountLuckyBonus", value); }
int GameData::CountHighestCombo() { return ReadInt("CountHighestCombo"); }
void GameData::SetCountHighestCombo(int value) { WriteInt("CountHighestCombo", value); }

int GameData::BgmCount() { return ReadInt("BgmCount"); }
void GameData::SetBgmCount(int value) { WriteInt("BgmCount", value); }
bool GameData::RandomADs() { return BoolPrefs::GetBool("RandomADs"); }
void GameData::SetRandomADs(bool value) { BoolPrefs::SetBool("RandomADs", value); }
std::string GameData::CountryCode() { return PlayerStore().GetString("CountryCode", "us"); }
void GameData::SetCountryCode(const std::string& value) { PlayerStore().SetString("CountryCode", value); }
std::string GameData::NickName() { return PlayerStore().GetString("NickName", ""); }
void GameData::SetNickName(const std::string& value) { PlayerStore().SetString("NickName", value); }
bool GameData::HapticOff() { return BoolPrefs::GetBool("HapticOff"); }
void GameData::SetHapticOff(bool value) { BoolPrefs::SetBool("HapticOff", value); }
bool GameData::AutoLogin() { return BoolPrefs::GetBool("AutoLogin"); }
void GameData::SetAutoLogin(bool value) { BoolPrefs::SetBool("AutoLogin", value); }
bool GameData::NickNameChosen() { return ReadInt("NickNameChosen") != 0; }
void GameData::SetNickNameChosen(bool value) { WriteInt("NickNameChosen", value ? 1 : 0); }
bool GameData::SpeedUpVolleys() { return ReadInt("SpeedUpVolleys") != 0; }
void GameData::SetSpeedUpVolleys(bool value) { WriteInt("SpeedUpVolleys", value ? 1 : 0); }

int GameData::Coin() { return ReadInt("Coin"); }
void GameData::SetCoin(int value) {
    WriteInt("Coin", value);
    RefreshCurrencyBar(Currency::Coin);
}
int GameData::Gem() { return ReadInt("Gem"); }
void GameData::SetGem(int value) {
    WriteInt("Gem", value);
    RefreshCurrencyBar(Currency::Gem);
}

int GameData::SelectBallNum() { return ReadInt("SelectBallNum"); }
void GameData::SetSelectBallNum(int value) { WriteInt("SelectBallNum", value); }

bool GameData::BallUnlock(int id) {
    const std::string key = "ball " + std::to_string(id);
    const int v = PlayerStore().GetInt(key, 0);
    if (v == 0 || v == 1) return v == 1;
    engine::Log::Warning("Stored \"" + key + "\" is " + std::to_string(v) + "; the skin stays locked");
    return false;
}
void GameData::SetBallUnlock(int id) { PlayerStore().SetInt("ball " + std::to_string(id), 1); }
int GameData::BallAds(int id) {
    const std::string key = "ball ads " + std::to_string(id);
    const int v = PlayerStore().GetInt(key, 3);
    if (v >= 1 && v <= 3) return v;
    engine::Log::Warning("Stored \"" + key + "\" is " + std::to_string(v) + "; counting from 3 again");
    return 3;
}
void GameData::SetBallAds(int id, int value) { PlayerStore().SetInt("ball ads " + std::to_string(id), value); }

bool GameData::IconUnlock(int id) {
    const std::string key = "Icon_Unlock" + std::to_string(id);
    const int v = PlayerStore().GetInt(key, 0);
    if (v == 0 || v == 1) return v == 1;
    engine::Log::Warning("Stored \"" + key + "\" is " + std::to_string(v) + "; the icon stays locked");
    return false;
}
void GameData::SetIconUnlock(int id) { PlayerStore().SetInt("Icon_Unlock" + std::to_string(id), 1); }

void GameData::SaveData() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    SetCountPlay(AddTotal(CountPlay(), pm->countPlay));
    SetCountBreakBricks(AddTotal(CountBreakBricks(), pm->countBreakeBrick));
    SetCountAllClear(AddTotal(CountAllClear(), pm->countAllClear));
    SetCountLuckyBonus(AddTotal(CountLuckyBonus(), pm->countLuckyBonus));
    SetCountHighestCombo(AddTotal(CountHighestCombo(), pm->countHighestCombo));
}

}  // namespace game
