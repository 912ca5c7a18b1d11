#include "engine/store/Store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "player.db";
// PRAGMA application_id of a Volley store: 'VOLY'.
constexpr int kApplicationId = 0x564F4C59;
// PRAGMA user_version: the layout of the kv table.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 3000;

constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS kv("
    " key  TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"  // Store::Type: 1 int, 2 float, 3 string
    " ival INTEGER,"           // int value; for floats the IEEE-754 bits (exact, NaN too)
    " fval REAL,"              // float value, for people reading the file (NULL for NaN)
    " sval TEXT"               // string value
    ") WITHOUT ROWID";

bool PathExists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// Moves from → to, failing with EEXIST rather than replacing an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // The file system cannot rename without replacing: a hard link fails on an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return true;
        int err = errno;
        ::unlink(to.c_str());  // undo: the file must not live on under both names
        errno = err;
        return false;
    }
    if (errno == EEXIST) return false;
    // No hard links either: check, then rename (the window is tiny, and only we use the name).
    if (PathExists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Makes a created or renamed directory entry durable.
void SyncDir(const std::string& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string Errmsg(sqlite3* db, int rc) {
    std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return s + " (code " + std::to_string(rc) + ")";
}

bool IsCorruptionCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that returns at most one interesting row; rows go to fn(stmt).
template <class Fn>
int Query(sqlite3* db, const char* sql, Fn fn) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) fn(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, int& out) {
    out = 0;
    return Query(db, sql, [&](sqlite3_stmt* st) { out = sqlite3_column_int(st, 0); });
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const unsigned char* p = sqlite3_column_text(st, col);
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : "";
}

void BindKey(sqlite3_stmt* st, const std::string& key) {
    // Bound, never spliced into SQL; SQLITE_STATIC is safe: every use resets before returning.
    sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void Done(sqlite3_stmt* st) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

}  // namespace

Store::~Store() { Close(); }

bool Store::Open(const std::string& dataDirIn) {
    std::lock_guard lock(mutex_);
    CloseLocked();

    const std::string dataDir = dataDirIn.empty() ? ResolveDataDir("") : dataDirIn;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir, ec)) {
        Log::Error("Store: cannot create the data dir '" + dataDir + "'" +
                   (ec ? " (" + ec.message() + ")" : std::string()) +
                   "; using an in-memory store, nothing will be saved this run");
        OpenMemory();
        return false;
    }

    const std::string file = (fs::path(dataDir) / kFileName).string();
    const bool existed = PathExists(file);
    std::string why;
    Verdict v = OpenFile(file, why);

    if (v == Verdict::Corrupt) {
        std::string aside;
        const bool moved = MoveAside(file, aside);
        const int moveErr = errno;
        if (moved) {
            Log::Error("Store: '" + file + "' is not a usable store (" + why +
                       "); moved it aside to '" + aside + "' and started a fresh store");
            v = OpenFile(file, why);
            if (v == Verdict::Ok) SyncDir(dataDir);
        } else {
            Log::Error("Store: '" + file + "' is not a usable store (" + why +
                       ") and could not be moved aside (" + std::strerror(moveErr) +
                       "); leaving it untouched");
            v = Verdict::Unusable;
        }
    } else if (v == Verdict::Ok && !existed) {
        SyncDir(dataDir);
    }

    if (v == Verdict::Ok) {
        path_ = file;
        return true;
    }
    Log::Error("Store: cannot open '" + file + "' (" + why +
               "); using an in-memory store, nothing will be saved this run");
    OpenMemory();
    return false;
}

Store::Verdict Store::OpenFile(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        why = Errmsg(db, rc);
        sqlite3_close_v2(db);
        return IsCorruptionCode(rc) ? Verdict::Corrupt : Verdict::Unusable;
    }
    db_ = db;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not checkpoint: that would write
    // the WAL into a file we are about to move aside, and delete the WAL.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Verdict v = CheckAndPrepareSchema(why);
    if (v != Verdict::Ok) CloseLocked();
    return v;
}

Store::Verdict Store::CheckAndPrepareSchema(std::string& why) {
    auto fail = [&](int rc, const std::string& what) {
        why = what + ": " + Errmsg(db_, rc);
        return IsCorruptionCode(rc) ? Verdict::Corrupt : Verdict::Unusable;
    };

    // 1. Is it a sound SQLite database? (Garbage fails here with SQLITE_NOTADB.)
    std::string check;
    int rc = Query(db_, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
        if (check.empty()) check = ColumnText(st, 0);
    });
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
    if (check != "ok") {
        why = "integrity check failed: " + check;
        return Verdict::Corrupt;
    }

    // 2. Is it ours, and a layout we know?
    int appId = 0, version = 0;
    if ((rc = QueryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK)
        return fail(rc, "reading application_id");
    if ((rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK)
        return fail(rc, "reading user_version");
    if (appId != 0 && appId != kApplicationId) {
        why = "application_id " + std::to_string(appId) + " is not a Volley store";
        return Verdict::Corrupt;
    }
    if (version > kSchemaVersion) {
        // A newer game wrote it: keep the file intact for that game rather than replace it.
        why = "written by a newer version (schema " + std::to_string(version) + ", this build " +
              "knows " + std::to_string(kSchemaVersion) + ")";
        return Verdict::Unusable;
    }

    // 3. An existing kv table must have the columns we use, with key as its primary key.
    //    (Checked before anything is written, so a file we reject is moved aside unchanged.)
    const char* needed[] = {"key", "type", "ival", "fval", "sval"};
    bool have[5] = {};
    bool keyIsPk = false;
    int columns = 0;
    rc = Query(db_, "PRAGMA table_info(kv)", [&](sqlite3_stmt* st) {
        ++columns;
        std::string name = ColumnText(st, 1);
        for (int i = 0; i < 5; ++i)
            if (name == needed[i]) have[i] = true;
        if (name == "key" && sqlite3_column_int(st, 5) == 1) keyIsPk = true;
    });
    if (rc != SQLITE_OK) return fail(rc, "reading the schema");
    if (columns > 0) {
        for (int i = 0; i < 5; ++i)
            if (!have[i]) {
                why = std::string("table kv has no column '") + needed[i] + "'";
                return Verdict::Corrupt;
            }
        if (!keyIsPk) {
            why = "table kv is not keyed by 'key'";
            return Verdict::Corrupt;
        }
    }

    // 4. The file is sound and ours (or new): from here on we may write to it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Durability settings.
    std::string mode;
    rc = Query(db_, "PRAGMA journal_mode=WAL",
               [&](sqlite3_stmt* st) { mode = ColumnText(st, 0); });
    if (rc != SQLITE_OK) return fail(rc, "setting WAL mode");
    if (mode != "wal")
        Log::Warning("Store: WAL journal not available (mode '" + mode +
                     "'); writes stay durable with synchronous=FULL");
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) !=
        SQLITE_OK)
        return fail(rc, "setting synchronous=FULL");

    // 5. Schema: create it if missing, stamp the file as ours.
    std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateSchema + ";";
    if (appId == 0) sql += "PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
    if (version < kSchemaVersion)
        sql += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
    sql += "COMMIT;";
    if ((rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        Verdict v = fail(rc, "creating the schema");
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return v;
    }

    if (!PrepareStatements()) {
        why = "preparing statements: " + Errmsg(db_, sqlite3_errcode(db_));
        return Verdict::Unusable;
    }
    return Verdict::Ok;
}

bool Store::OpenMemory() {
    inMemory_ = true;
    path_ = ":memory:";
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    if (sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !PrepareStatements()) {
        CloseLocked();
        inMemory_ = true;
        path_ = ":memory:";
        return false;
    }
    return true;
}

bool Store::PrepareStatements() {
    struct {
        sqlite3_stmt** st;
        const char* sql;
    } table[] = {
        {&get_, "SELECT type, ival, sval FROM kv WHERE key=?1"},
        {&put_, "INSERT OR REPLACE INTO kv(key, type, ival, fval, sval) VALUES(?1,?2,?3,?4,?5)"},
        {&has_, "SELECT 1 FROM kv WHERE key=?1"},
        {&del_, "DELETE FROM kv WHERE key=?1"},
        {&delAll_, "DELETE FROM kv"},
    };
    for (auto& e : table) {
        if (sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.st, nullptr) !=
            SQLITE_OK) {
            FinalizeStatements();
            return false;
        }
    }
    return true;
}

void Store::FinalizeStatements() {
    for (sqlite3_stmt** st : {&get_, &put_, &has_, &del_, &delAll_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

bool Store::MoveAside(const std::string& file, std::string& aside) {
    const std::string stamp = file + ".corrupt-" + std::to_string(std::time(nullptr));
    bool moved = false;
    for (int i = 0; i < 10000 && !moved; ++i) {
        aside = i == 0 ? stamp : stamp + "-" + std::to_string(i);
        if (PathExists(aside) || PathExists(aside + "-wal") || PathExists(aside + "-journal"))
            continue;
        if (RenameNoReplace(file, aside)) moved = true;
        else if (errno != EEXIST) return false;
    }
    if (!moved) return false;
    // The journal files belong to the old file: they go with it (so the pair can still be
    // opened), and must not be replayed into the fresh store.
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::string from = file + suffix;
        if (PathExists(from) && !RenameNoReplace(from, aside + suffix)) {
            const int err = errno;
            // Put the file back beside its journal rather than split the pair.
            if (std::string("-journal") == suffix) RenameNoReplace(aside + "-wal", file + "-wal");
            RenameNoReplace(aside, file);
            errno = err;
            return false;
        }
    }
    ::unlink((file + "-shm").c_str());  // an index rebuilt from the WAL; safe to drop
    SyncDir(fs::path(file).parent_path().string());
    return true;
}

void Store::Close() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

void Store::CloseLocked() {
    FinalizeStatements();
    if (db_) sqlite3_close_v2(db_);  // _v2: waits for statements other parts still hold
    db_ = nullptr;
    path_.clear();
    inMemory_ = false;
}

bool Store::Usable(const char* op) {
    if (db_ && get_) return true;
    if (!warnedClosed_) {
        warnedClosed_ = true;
        Log::Warning(std::string("Store: ") + op + " on a store that is not open; reads give " +
                     "their defaults and writes are dropped");
    }
    return false;
}

bool Store::ReadRow(const std::string& key, int& type, long long& ival, std::string* sval) {
    BindKey(get_, key);
    int rc = sqlite3_step(get_);
    bool found = rc == SQLITE_ROW;
    if (found) {
        type = sqlite3_column_int(get_, 0);
        ival = sqlite3_column_int64(get_, 1);
        if (sval) *sval = ColumnText(get_, 2);
    } else if (rc != SQLITE_DONE) {
        Log::Error("Store: cannot read key '" + key + "': " + Errmsg(db_, rc));
    }
    Done(get_);
    return found;
}

void Store::Write(const std::string& key, Type type, long long ival, double fval, bool fvalNull,
                  const std::string* sval) {
    BindKey(put_, key);
    sqlite3_bind_int(put_, 2, static_cast<int>(type));
    if (type == Type::String) sqlite3_bind_null(put_, 3);
    else sqlite3_bind_int64(put_, 3, ival);
    if (type != Type::Float || fvalNull) sqlite3_bind_null(put_, 4);
    else sqlite3_bind_double(put_, 4, fval);
    if (sval)
        sqlite3_bind_text64(put_, 5, sval->data(), sval->size(), SQLITE_STATIC, SQLITE_UTF8);
    else
        sqlite3_bind_null(put_, 5);
    // Autocommit: this statement is its own transaction, synced (WAL + FULL) before step returns.
    int rc = sqlite3_step(put_);
    if (rc != SQLITE_DONE) Log::Error("Store: cannot write key '" + key + "': " + Errmsg(db_, rc));
    Done(put_);
}

int Store::GetInt(const std::string& key, int def) {
    std::lock_guard lock(mutex_);
    if (!Usable("GetInt")) return def;
    int type = 0;
    long long v = 0;
    if (!ReadRow(key, type, v, nullptr) || type != static_cast<int>(Type::Int)) return def;
    if (v < INT_MIN || v > INT_MAX) return def;  // not something we wrote
    return static_cast<int>(v);
}

void Store::SetInt(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    if (!Usable("SetInt")) return;
    int type = 0;
    long long v = 0;
    if (ReadRow(key, type, v, nullptr) && type == static_cast<int>(Type::Int) && v == value)
        return;  // already stored: skip the disk sync
    Write(key, Type::Int, value, 0, true, nullptr);
}

float Store::GetFloat(const std::string& key, float def) {
    std::lock_guard lock(mutex_);
    if (!Usable("GetFloat")) return def;
    int type = 0;
    long long v = 0;
    if (!ReadRow(key, type, v, nullptr) || type != static_cast<int>(Type::Float)) return def;
    if (v < 0 || v > static_cast<long long>(UINT32_MAX)) return def;
    return std::bit_cast<float>(static_cast<uint32_t>(v));
}

void Store::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(mutex_);
    if (!Usable("SetFloat")) return;
    const long long bits = std::bit_cast<uint32_t>(value);
    int type = 0;
    long long v = 0;
    if (ReadRow(key, type, v, nullptr) && type == static_cast<int>(Type::Float) && v == bits)
        return;
    Write(key, Type::Float, bits, static_cast<double>(value), std::isnan(value), nullptr);
}

std::string Store::GetString(const std::string& key, const std::string& def) {
    std::lock_guard lock(mutex_);
    if (!Usable("GetString")) return def;
    int type = 0;
    long long v = 0;
    std::string s;
    if (!ReadRow(key, type, v, &s) || type != static_cast<int>(Type::String)) return def;
    return s;
}

void Store::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    if (!Usable("SetString")) return;
    int type = 0;
    long long v = 0;
    std::string s;
    if (ReadRow(key, type, v, &s) && type == static_cast<int>(Type::String) && s == value)
        return;
    Write(key, Type::String, 0, 0, true, &value);
}

bool Store::Has(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!Usable("Has")) return false;
    BindKey(has_, key);
    int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("Store: cannot read key '" + key + "': " + Errmsg(db_, rc));
    Done(has_);
    return rc == SQLITE_ROW;
}

void Store::Delete(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!Usable("Delete")) return;
    BindKey(del_, key);
    int rc = sqlite3_step(del_);
    if (rc != SQLITE_DONE) Log::Error("Store: cannot delete key '" + key + "': " + Errmsg(db_, rc));
    Done(del_);
}

void Store::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!Usable("DeleteAll")) return;
    int rc = sqlite3_step(delAll_);
    if (rc != SQLITE_DONE) Log::Error("Store: cannot delete all keys: " + Errmsg(db_, rc));
    Done(delAll_);
}

std::string Store::ResolveDataDir(const std::string& cliDir) {
    if (!cliDir.empty()) return cliDir;
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    if (std::string v = env("VOLLEY_DATA_DIR"); !v.empty()) return v;
    // XDG base-directory rule: a relative path in XDG_DATA_HOME is invalid and ignored.
    if (std::string x = env("XDG_DATA_HOME"); !x.empty() && x[0] == '/')
        return (fs::path(x) / "volley").string();
    std::string home = env("HOME");
    if (home.empty()) {
        long n = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buf(n > 0 ? static_cast<size_t>(n) : 16384);
        struct passwd pw;
        struct passwd* out = nullptr;
        if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &out) == 0 && out &&
            out->pw_dir)
            home = out->pw_dir;
    }
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / "volley").string();
    return "volley-data";
}

}  // namespace engine
