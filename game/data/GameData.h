#pragma once
// The player's record. Every property reads or writes the player store at each use:
// nothing is cached, so there is nothing to load or save and nothing to go stale.
// Every read is checked and every write saturates (StoredValue, docs/store.md): a figure
// out of its range reads as its nearest bound, a value of another type as the default.
// The keys, types and defaults below are the layout of saved data on players' devices;
// changing one loses what players have stored under it.
#include <memory>
#include <string>

#include "game/data/PlayCounts.h"

namespace engine {
class Sprite;
}

namespace game {

class GameData {
public:
    static int BestScore();
    static void SetBestScore(int value);
    static int BestTurn();
    static void SetBestTurn(int value);

    // The highest level: the last whose experience need fits a 32-bit int.
    static constexpr int kMaxPlayerLevel = 927;
    // Finite, at least 0 and at most PlayerMaxExp().
    static float PlayerExp();
    static void SetPlayerExp(float value);
    // Experience that completes the current level: L + 500 * L * (5 * L - 5).
    static float PlayerMaxExp();
    static float MaxExpOfLevel(int level);
    static int PlayerLevel();
    static void SetPlayerLevel(int value);

    static int ReviewCount();
    static void SetReviewCount(int value);
    static bool ReviewSuccess();
    static void SetReviewSuccess(bool value);

    // The run a later start may resume from.
    static int Save_Turn();
    static void SetSave_Turn(int value);
    static int Save_Score();
    static void SetSave_Score(int value);
    // Second names for Save_Turn / Save_Score: the same keys, not keys of their own.
    static int Turn();
    static void SetTurn(int value);
    static int Score();
    static void SetScore(int value);

    static int Select_Icon();
    static void SetSelect_Icon(int value);

    static int CountPlay();
    static void SetCountPlay(int value);
    static int CountBreakBricks();
    static void SetCountBreakBricks(int value);
    static int CountAllClear();
    static void SetCountAllClear(int value);
    static int CountLuckyBonus();
    static void SetCountLuckyBonus(int value);
    static int CountHighestCombo();
    static void SetCountHighestCombo(int value);

    static int BgmCount();
    static void SetBgmCount(int value);
    static bool RandomADs();
    static void SetRandomADs(bool value);
    static std::string CountryCode();
    static void SetCountryCode(const std::string& value);
    static std::string NickName();
    static void SetNickName(const std::string& value);
    static bool HapticOff();
    static void SetHapticOff(bool value);
    static bool AutoLogin();
    static void SetAutoLogin(bool value);
    // Stored as int 0/1. Set once the player picks a nickname; from then on the
    // game-services name no longer replaces it.
    static bool NickNameChosen();
    static void SetNickNameChosen(bool value);
    // Stored as int 0/1, default 0: the settings row that lets long volleys run faster.
    static bool SpeedUpVolleys();
    static void SetSpeedUpVolleys(bool value);
    // Stored as int 0/1, default 0: set once the first volley has flown, after which the
    // first-run aiming hint no longer shows.
    static bool AimHintSeen();
    static void SetAimHintSeen(bool value);
    // The "Ranking server" setting: the score service's address, "" = offline (the local
    // stand-in). --services URL overrides it for one run (ScoreServer::Address).
    static std::string RankingServer();
    static void SetRankingServer(const std::string& value);
    // The score service's answer to the one registration: the player's id there and the
    // bearer token that proves it. Empty until registered.
    static std::string ServicesToken();
    static void SetServicesToken(const std::string& value);
    static std::string ServicesPlayer();
    static void SetServicesPlayer(const std::string& value);

    // The stored figures only: purchases and rewards go through Wallet, which counters hear.
    // Add* change the stored amount in one atomic step (saturating at 0 and the int top)
    // and return the new amount: use them for grants and prices, so that another instance
    // of the game on the same data folder loses nothing.
    static int Coin();
    static void SetCoin(int value);
    static int AddCoin(int delta);
    // A price: taken only if the player has it (decided and stored in one step, so two
    // instances can't spend the same coins); false leaves the amount as it is.
    static bool SpendCoin(int cost);
    static int Gem();
    static void SetGem(int value);
    static int AddGem(int delta);
    static bool SpendGem(int cost);

    static int SelectBallNum();
    static void SetSelectBallNum(int value);

    // The ball-skin panel's records per skin number: "ball {0}" is 1 once the skin is owned
    // (default 0) and "ball ads {0}" the rewarded-advert views an advert skin still needs
    // (default 3). A stored value out of range reads as its default, with a warning.
    static bool BallUnlock(int id);
    static void SetBallUnlock(int id);
    static int BallAds(int id);
    static void SetBallAds(int id, int value);

    // The profile page's record per icon number: "Icon_Unlock{0}" is 1 once the icon is
    // owned (default 0). A stored value other than 0 or 1 reads as locked, with a warning.
    static bool IconUnlock(int id);
    static void SetIconUnlock(int id);

    // Adds the finished run's counters into the stored totals.
    static void SaveData(const PlayCounts& run);

    // The picture every avatar image shows; not stored. Set by the home screen.
    static inline std::shared_ptr<engine::Sprite> Avatar;
};

}  // namespace game
