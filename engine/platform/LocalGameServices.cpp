/*
 * Plays a game-services client on the local machine, keeping scores in the store's SQLite
 * database. Sign-in must have completed, not just been requested, before scores are accepted or a
 * leaderboard is shown. Database work happens inside the call, while the callbacks are posted to
 * calls_ and answer later. A reported score passes through Insert, which makes the table on first
 * need and then prunes the player's old rows. TopScores reads the same table back as one best row
 * per name, for the presenter or the log.
 */
#include "engine/platform/LocalGameServices.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/Sprite.h"
#include "engine/store/Store.h"

namespace engine {
namespace {
// Finalises a statement on every path out of a function.
struct Statement {
    sqlite3_stmt* s = nullptr;
    // Finalising a null statement is a harmless no-op, so this also holds when prepare failed.
    ~Statement() { sqlite3_finalize(s); }
};
}  // namespace

LocalGameServices::LocalGameServices(Store& store, std::string playerName, bool offline, bool headless)
    : store_(store), name_(std::move(playerName)), offline_(offline), headless_(headless) {
    if (name_.empty()) name_ = SystemUserName();
}

// Tries the USER variable, then the password database, then a fixed name; an empty string counts
// as missing at each step. The result also keys the player's score rows, so a different name
// starts a separate record.
std::string LocalGameServices::SystemUserName() {
    if (const char* u = std::getenv("USER"); u && *u) return u;
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    return "Player";
}

void LocalGameServices::Debug(const std::string& text) const {
    if (debugLog_) Log::Info("Game services: " + text);
}

void LocalGameServices::Configure() { Log::Info("Game services: default configuration (local stand-in)"); }
void LocalGameServices::Initialize() { Log::Info("Game services: initialised (local stand-in)"); }
void LocalGameServices::SetDebugLog(bool on) {
    debugLog_ = on;
    Log::Info(std::string("Game services: debug log ") + (on ? "on" : "off"));
}
void LocalGameServices::Activate() { Log::Info("Game services: active"); }

void LocalGameServices::SignIn(std::function<void(bool success)> done) {
    Debug("sign-in requested");
    // signedIn_ changes only when this runs, so a score reported straight after SignIn on a first
    // sign-in is still dropped. Offline, the callback gets false.
    calls_.Post([this, done = std::move(done)] {
        signedIn_ = !offline_;
        if (signedIn_) Log::Info("Game services: signed in as '" + name_ + "'");
        else Log::Info("Game services: sign-in failed (offline)");
        // The picture comes later than the callback: on a first sign-in, done runs while picture_
        // is still null. Later sign-ins keep the picture already made.
        if (signedIn_ && !picture_)
            calls_.Post([this] { picture_ = MakePicture(name_); }, kPictureDelay);
        if (done) done(signedIn_);
    });
}

// Derives everything from one hash: its remainder by 360 picks the background hue, and 15 of its
// bits switch the pattern's cells on or off.
std::shared_ptr<Sprite> LocalGameServices::MakePicture(const std::string& name, int size) {
    // FNV-1a of the name: the same name always gets the same picture.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    // Hue to RGB at full saturation, in six sectors. A remainder of 90 gives hue 1.5, sector 1 and
    // x = 0.5, so r, g, b are 0.5, 1, 0.
    const float hue = (h % 360) / 60.f;
    const float x = 1 - std::fabs(std::fmod(hue, 2.f) - 1);
    const int sector = static_cast<int>(hue);
    const float r = sector == 0 || sector == 5 ? 1 : (sector == 1 || sector == 4 ? x : 0);
    const float g = sector == 1 || sector == 2 ? 1 : (sector == 0 || sector == 3 ? x : 0);
    const float b = sector == 3 || sector == 4 ? 1 : (sector == 2 || sector == 5 ? x : 0);
    // Squeezes each channel into 0.25 to 0.75, so the near-white cells stand out on any hue; the
    // example above becomes 0.5, 0.75, 0.25.
    const Color back{0.25f + 0.5f * r, 0.25f + 0.5f * g, 0.25f + 0.5f * b, 1};
    SDL_Surface* s = ProceduralArt::NewSurface(size, size, back.WithAlpha(0));
    const float n = static_cast<float>(size);
    ProceduralArt::FillCircle(s, n / 2, n / 2, n / 2, back);
    // A 5 × 5 pattern, mirrored left to right, inside the disc.
    const float cell = n * 0.12f, left = n / 2 - 2.5f * cell;
    // At size 100 a cell is 12 wide and the pattern spans 20 to 80. Its corners lie about 42 from
    // the centre, within the disc's radius of 50.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Three columns by five rows use bits 8 to 22; columns 0 and 1 are mirrored to 4 and
            // 3, and column 2 is the axis.
            if (!((h >> (row * 3 + col + 8)) & 1u)) continue;
            for (int c : {col, 4 - col}) {
                const float px = left + c * cell, py = left + row * cell;
                ProceduralArt::FillRoundedRect(s, px + 1, py + 1, cell - 2, cell - 2, cell * 0.25f, {1, 1, 1, 0.92f});
            }
        }
    }
    return Sprite::FromSurface(s, 100.f, "picture:" + name);
}

bool LocalGameServices::EnsureTable() const {
    // The handle is checked before the flag, so a store without a database fails even after the
    // table was once made.
    sqlite3* db = store_.Handle();
    if (!db) return false;
    if (tableReady_) return true;
    const char* sql =
        "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, name TEXT NOT NULL, "
        "score INTEGER NOT NULL, at INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS scores_by_board ON scores(leaderboard, name, score);";
    char* err = nullptr;
    // Both statements are IF NOT EXISTS, so running them on a database from an earlier session
    // keeps its scores.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("Game services: cannot make the scores table: ") + (err ? err : "?"));
        // SQLite allocates the message, so it has to be released with sqlite3_free.
        sqlite3_free(err);
        return false;
    }
    tableReady_ = true;
    return true;
}

bool LocalGameServices::Insert(long long score, const std::string& leaderboardId) {
    if (!EnsureTable()) return false;
    Statement st;
    sqlite3* db = store_.Handle();
    if (sqlite3_prepare_v2(db, "INSERT INTO scores(leaderboard, name, score, at) VALUES(?1, ?2, ?3, ?4)", -1, &st.s,
                           nullptr) != SQLITE_OK)
        return false;
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and the explicit length spares
    // it looking for a terminator.
    sqlite3_bind_text(st.s, 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.s, 2, name_.data(), static_cast<int>(name_.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st.s, 3, score);
    sqlite3_bind_int64(st.s, 4, static_cast<sqlite3_int64>(std::time(nullptr)));
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        Log::Error(std::string("Game services: cannot store a score: ") + sqlite3_errmsg(db));
        return false;
    }
    // The score is stored by now, so a failed prune does not turn the report into a failure.
    Prune(leaderboardId);
    return true;
}

void LocalGameServices::Prune(const std::string& leaderboardId) {
    // The board shows each name's best: a few rows per name are all it ever reads, so the
    // table does not grow with every game.
    Statement st;
    // Keeps the best kKeptPerName rows of this player on this board, older rows first among
    // equals. With a limit of 2 and scores 50, 40, 40, the later 40 goes.
    const char* sql =
        "DELETE FROM scores WHERE leaderboard = ?1 AND name = ?2 AND rowid NOT IN ("
        "  SELECT rowid FROM scores WHERE leaderboard = ?1 AND name = ?2 ORDER BY score DESC, rowid ASC LIMIT ?3)";
    if (sqlite3_prepare_v2(store_.Handle(), sql, -1, &st.s, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(st.s, 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.s, 2, name_.data(), static_cast<int>(name_.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 3, kKeptPerName);
    if (sqlite3_step(st.s) != SQLITE_DONE)
        Log::Warning(std::string("Game services: cannot prune old scores: ") + sqlite3_errmsg(store_.Handle()));
}

void LocalGameServices::ReportScore(long long score, const std::string& leaderboardId,
                                    std::function<void(bool success)> done) {
    // The score is judged and stored now, with the sign-in state of this moment; only the answer
    // waits, carrying ok by value.
    bool ok = false;
    if (!signedIn_) Log::Info("Game services: not signed in; score " + std::to_string(score) + " dropped");
    else if (leaderboardId.empty()) Log::Warning("Game services: a score needs a leaderboard id");
    else ok = Insert(score, leaderboardId);
    if (ok) Debug("reported " + std::to_string(score) + " to '" + leaderboardId + "'");
    calls_.Post([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

// Returns one row per name, so scores A 50, A 70, B 60 give A 70 then B 60. An empty id takes each
// name's best across all boards. A database failure gives an empty list, just like a board without
// scores.
std::vector<LeaderboardEntry> LocalGameServices::TopScores(const std::string& leaderboardId, int n) const {
    std::vector<LeaderboardEntry> out;
    n = std::min(n, 1000);
    // SQLite reads a negative LIMIT as no limit, so such counts must stop here.
    if (n <= 0 || !EnsureTable()) return out;
    // Each name's best row: highest score, the earliest report of it.
    const char* sql =
        "SELECT name, score, at FROM scores AS s "
        "WHERE (?1 = '' OR leaderboard = ?1) AND rowid = ("
        "  SELECT rowid FROM scores AS t WHERE (?1 = '' OR t.leaderboard = ?1) AND t.name = s.name "
        "  ORDER BY t.score DESC, t.rowid ASC LIMIT 1) "
        "ORDER BY score DESC, rowid ASC LIMIT ?2";
    Statement st;
    if (sqlite3_prepare_v2(store_.Handle(), sql, -1, &st.s, nullptr) != SQLITE_OK) return out;
    sqlite3_bind_text(st.s, 1, leaderboardId.data(), static_cast<int>(leaderboardId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 2, n);
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        LeaderboardEntry e;
        // Rank is the row's position, so equal scores get different ranks, the earlier row first.
        e.rank = static_cast<int>(out.size()) + 1;
        // Fetch the text before its byte count, so the count matches the UTF-8 form; a null text
        // pairs with length 0.
        auto* txt = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        e.name.assign(txt ? txt : "", static_cast<size_t>(sqlite3_column_bytes(st.s, 0)));
        e.score = sqlite3_column_int64(st.s, 1);
        e.at = sqlite3_column_int64(st.s, 2);
        out.push_back(std::move(e));
    }
    return out;
}

void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId) {
    if (!signedIn_) {
        Log::Warning("Game services: the leaderboard needs a signed-in player");
        return;
    }
    auto top = TopScores(leaderboardId, 10);
    LeaderboardPresenter* p = presenter_.Get();
    if (p) p->ShowLeaderboard(leaderboardId, top);
    // Headless runs log the board even when a presenter has received it.
    if (!p || headless_) {
        std::string line = "Leaderboard '" + leaderboardId + "':";
        if (top.empty()) line += " no scores yet";
        for (auto& e : top) line += " " + std::to_string(e.rank) + ". " + e.name + " " + std::to_string(e.score) + ";";
        Log::Info(line);
    }
}

}  // namespace engine
