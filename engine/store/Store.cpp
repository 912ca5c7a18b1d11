#include "engine/store/Store.h"

#include <fcntl.h>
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
#include "engine/core/UserFolders.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "player.db";
// PRAGMA application_id of a Volley store: 'VOLY'.
constexpr int kApplicationId = 0x564F4C59;
// PRAGMA user_version: the layout of the kv table.
constexpr int kSchemaVersion = 1;
// A frame never waits longer than this on another instance's lock; what can't land waits in
// the queue instead.
constexpr int kBusyTimeoutMs = 100;
// A decision (a price) may wait this many lock waits for another instance (half a second at
// most) before it is refused.
constexpr int kDecideLockTries = 5;
// Written beside the file before a corrupt set is moved aside: the name it goes to.
constexpr const char* kMoveIntentSuffix = ".moving-aside";
// A statement is stopped after this much work (in SQLite's virtual-machine steps): far more
// than any of ours needs on a large store, far less than a frozen game.
constexpr int kWorkCheckEvery = 10000;
constexpr int kMaxWorkChecks = 20000;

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
    // The connection's message belongs to its last call, which may not be the one that
    // failed (a busy BEGIN leaves "not an error"): trust it only when its code matches.
    const bool own = db && (sqlite3_extended_errcode(db) & 0xff) == (rc & 0xff);
    std::string s = own ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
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

constexpr int kOpenAttempts = 12;       // a lock held at start: retry this many times,
constexpr int kOpenRetryMs = 150;       // this far apart
constexpr int kCloseFlushAttempts = 10; // at exit, each waiting up to kCloseBusyMs
constexpr int kCloseBusyMs = 250;
constexpr double kRetrySeconds = 0.5;   // queued writes are retried this often
constexpr double kBusyIsAProblemAfter = 5.0;  // a lock that long is a problem for the player

bool IsBusyCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

const char* TypeName(Store::Type t) {
    switch (t) {
        case Store::Type::Int: return "int";
        case Store::Type::Float: return "float";
        case Store::Type::String: return "string";
    }
    return "value";
}

long long Clamp(long long v, long long lo, long long hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool FitsInt(long long v) { return v >= INT_MIN && v <= INT_MAX; }

std::string ReadSmallFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    char buf[512];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    return std::string(buf, n);
}

bool WriteDurably(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void Step(int n) {
    if (Store::moveStepHookForTests) Store::moveStepHookForTests(n);
}

}  // namespace

Store::~Store() { Close(); }

bool Store::Open(const std::string& dataDirIn) {
    std::lock_guard lock(mutex_);
    CloseLocked();
    problem_.clear();
    problemIsWriteFailure_ = false;

    const std::string dataDir = dataDirIn.empty() ? ResolveDataDir("") : dataDirIn;
    if (dataDir.empty()) {
        Log::Error("Store: no home folder (HOME is not set) and no --data-dir; using an in-memory store, "
                   "nothing will be saved this run");
        OpenMemory("there is no home folder to save in");
        return false;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir, ec)) {
        Log::Error("Store: cannot create the data dir '" + dataDir + "'" +
                   (ec ? " (" + ec.message() + ")" : std::string()) +
                   "; using an in-memory store, nothing will be saved this run");
        OpenMemory("the save folder can't be created");
        return false;
    }

    const std::string file = (fs::path(dataDir) / kFileName).string();
    FinishInterruptedMove(file);
    const bool existed = PathExists(file);
    // Permission bits first; a file that opens read-only for another reason (an immutable
    // file, a read-only mount) is caught after the open.
    const bool readOnly = existed && (::access(file.c_str(), W_OK) != 0 || ::access(dataDir.c_str(), W_OK) != 0);
    std::string why;
    Verdict v = Verdict::Busy;
    for (int attempt = 0; attempt < kOpenAttempts && v == Verdict::Busy; ++attempt) {
        if (attempt > 0) ::usleep(kOpenRetryMs * 1000);
        v = OpenFile(file, readOnly, why);
    }

    if (v == Verdict::Corrupt) {
        std::string aside;
        const bool moved = MoveFileAside(file, aside);
        const int moveErr = errno;
        if (moved) {
            Log::Error("Store: '" + file + "' is not a usable store (" + why +
                       "); moved it aside to '" + aside + "' and started a fresh store");
            v = OpenFile(file, false, why);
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
        if (readOnly_) {
            Log::Error("Store: '" + file + "' can only be read; changes wait in memory and are retried");
            SetProblem("the save file is read-only");
        }
        return true;
    }
    Log::Error("Store: cannot open '" + file + "' (" + why +
               "); using an in-memory store, nothing will be saved this run");
    std::string forPlayer = "the save file can't be opened";
    if (v == Verdict::Busy) forPlayer = "the save file is locked by another program";
    else if (why.find("newer version") != std::string::npos)
        forPlayer = "the save file is from a newer version of the game";
    else if (readOnly || why.find("readonly") != std::string::npos)
        forPlayer = "the save file is read-only";
    OpenMemory(forPlayer);
    return false;
}

Store::Verdict Store::OpenFile(const std::string& path, bool readOnly, std::string& why) {
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        why = Errmsg(db, rc);
        sqlite3_close_v2(db);
        if (IsBusyCode(rc)) return Verdict::Busy;
        return IsCorruptionCode(rc) ? Verdict::Corrupt : Verdict::Unusable;
    }
    db_ = db;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // The file may come from anywhere: nothing in it runs code of its own (no triggers, no
    // views, no schema tricks), and no statement works without end.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_progress_handler(db_, kWorkCheckEvery, &Store::TooMuchWork, this);
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &Store::StatementStarts, this);
    // Until the file has passed its checks, closing must not checkpoint: that would write
    // the WAL into a file we are about to move aside, and delete the WAL.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite quietly opens a file it may not write for reading only.
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) readOnly = true;

    Verdict v = CheckAndPrepareSchema(readOnly, why);
    if (v != Verdict::Ok) CloseLocked();
    else readOnly_ = readOnly;
    return v;
}

Store::Verdict Store::CheckAndPrepareSchema(bool readOnly, std::string& why) {
    auto fail = [&](int rc, const std::string& what) {
        why = what + ": " + Errmsg(db_, rc);
        if (IsBusyCode(rc)) return Verdict::Busy;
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

    // 2. Nothing in it that we did not make: a trigger or a view is how a hostile or damaged
    //    file would make our writes do more than we ask.
    int foreign = 0;
    if ((rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema WHERE type IN ('trigger','view')", foreign)) !=
        SQLITE_OK)
        return fail(rc, "reading the schema");
    if (foreign > 0) {
        why = std::to_string(foreign) + " trigger(s) or view(s) that the game does not make";
        return Verdict::Corrupt;
    }

    // 3. Is it ours, and a layout we know?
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

    // 4. An existing kv table must have the columns we use, with key as its primary key.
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

    if (readOnly) {
        // Nothing may be written: read what is there; writes will wait in the queue.
        if (columns == 0) {
            why = "the file is read-only and holds no store yet";
            return Verdict::Unusable;
        }
        if (!PrepareStatements()) {
            why = "preparing statements: " + Errmsg(db_, sqlite3_errcode(db_));
            return Verdict::Unusable;
        }
        return Verdict::Ok;
    }

    // 5. The file is sound and ours (or new): from here on we may write to it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Durability settings.
    std::string mode;
    rc = Query(db_, "PRAGMA journal_mode=WAL",
               [&](sqlite3_stmt* st) { mode = ColumnText(st, 0); });
    if (rc != SQLITE_OK) return fail(rc, "setting WAL mode");
    if (mode != "wal")
        Log::Warning("Store: WAL journal not available (mode '" + mode +
                     "'); writes stay durable with synchronous=FULL");
    if ((rc = Exec(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "setting synchronous=FULL");

    // 6. Schema: create it if missing, stamp the file as ours.
    std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateSchema + ";";
    if (appId == 0) sql += "PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
    if (version < kSchemaVersion)
        sql += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
    sql += "COMMIT;";
    if ((rc = Exec(db_, sql.c_str())) != SQLITE_OK) {
        Verdict v = fail(rc, "creating the schema");
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return v;
    }

    if (!PrepareStatements()) {
        why = "preparing statements: " + Errmsg(db_, sqlite3_errcode(db_));
        return Verdict::Unusable;
    }
    return Verdict::Ok;
}

bool Store::OpenMemory(const std::string& why) {
    inMemory_ = true;
    path_ = ":memory:";
    SetProblem(why);
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    if (Exec(db_, kCreateSchema) != SQLITE_OK || !PrepareStatements()) {
        FinalizeStatements();
        sqlite3_close_v2(db_);
        db_ = nullptr;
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
        {&rename_, "UPDATE kv SET key=?2 WHERE key=?1"},
    };
    for (auto& e : table) {
        if (sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.st, nullptr) != SQLITE_OK) {
            FinalizeStatements();
            return false;
        }
    }
    return true;
}

void Store::FinalizeStatements() {
    for (sqlite3_stmt** st : {&get_, &put_, &has_, &del_, &delAll_, &rename_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

// The set goes aside companions first, the file last, under a name written down before the
// first step: a kill between any two steps leaves the file under its live name with the
// intent beside it, and the next open finishes the move before it looks at the file.
bool Store::MoveFileAside(const std::string& file, std::string& aside) {
    const std::string stamp = file + ".corrupt-" + std::to_string(std::time(nullptr));
    bool named = false;
    for (int i = 0; i < 10000 && !named; ++i) {
        aside = i == 0 ? stamp : stamp + "-" + std::to_string(i);
        named = !PathExists(aside) && !PathExists(aside + "-wal") && !PathExists(aside + "-journal");
    }
    if (!named) {
        errno = EEXIST;
        return false;
    }
    const std::string dir = fs::path(file).parent_path().string();
    const std::string intent = file + kMoveIntentSuffix;
    if (!WriteDurably(intent, fs::path(aside).filename().string())) return false;
    SyncDir(dir);

    const char* suffixes[] = {"-wal", "-journal"};
    int moved = 0;
    for (const char* suffix : suffixes) {
        const std::string from = file + suffix;
        if (PathExists(from) && !RenameNoReplace(from, aside + suffix)) {
            const int err = errno;
            for (int k = moved - 1; k >= 0; --k) RenameNoReplace(aside + suffixes[k], file + suffixes[k]);
            ::unlink(intent.c_str());
            errno = err;
            return false;
        }
        ++moved;
        Step(moved);
    }
    if (!RenameNoReplace(file, aside)) {
        const int err = errno;
        for (int k = moved - 1; k >= 0; --k) RenameNoReplace(aside + suffixes[k], file + suffixes[k]);
        ::unlink(intent.c_str());
        errno = err;
        return false;
    }
    Step(3);
    ::unlink((file + "-shm").c_str());  // an index rebuilt from the WAL; safe to drop
    SyncDir(dir);
    ::unlink(intent.c_str());
    SyncDir(dir);
    return true;
}

void Store::FinishInterruptedMove(const std::string& file) {
    const std::string intent = file + kMoveIntentSuffix;
    if (!PathExists(intent)) return;
    const std::string name = ReadSmallFile(intent);
    const std::string prefix = fs::path(file).filename().string() + ".corrupt-";
    const std::string dir = fs::path(file).parent_path().string();
    if (name.rfind(prefix, 0) != 0 || name.find('/') != std::string::npos) {
        Log::Warning("Store: ignoring a garbled note of an interrupted move ('" + intent + "')");
        ::unlink(intent.c_str());
        return;
    }
    const std::string aside = (fs::path(dir) / name).string();
    for (const char* suffix : {"-wal", "-journal"})
        if (PathExists(file + suffix) && !PathExists(aside + suffix)) RenameNoReplace(file + suffix, aside + suffix);
    if (PathExists(file) && !PathExists(aside)) {
        if (RenameNoReplace(file, aside)) {
            ::unlink((file + "-shm").c_str());
            Log::Error("Store: finished moving the unusable '" + file + "' aside to '" + aside + "'");
        }
    }
    SyncDir(dir);
    if (!PathExists(file)) ::unlink(intent.c_str());
    SyncDir(dir);
}

void Store::Close() {
    std::lock_guard lock(mutex_);
    if (db_ && Queued() > 0 && !readOnly_) {
        sqlite3_busy_timeout(db_, kCloseBusyMs);
        for (int i = 0; i < kCloseFlushAttempts && !FlushLocked(); ++i) {
        }
    }
    if (db_ && Queued() > 0)
        Log::Error("Store: " + std::to_string(Queued()) + " change(s) could not be saved (" +
                   (problem_.empty() ? std::string("the save file is busy") : problem_) + ")");
    CloseLocked();
}

void Store::CloseLocked() {
    FinalizeStatements();
    if (db_) sqlite3_close_v2(db_);  // _v2: waits for statements other parts still hold
    db_ = nullptr;
    path_.clear();
    inMemory_ = false;
    readOnly_ = false;
    pending_.clear();
    pendingClearAll_ = false;
    txnDepth_ = 0;
    lockHeld_ = false;
    failingSince_ = -1;
    nextRetryAt_ = 0;
}

int Store::TooMuchWork(void* self) {
    Store* s = static_cast<Store*>(self);
    if (++s->workChecks_ <= kMaxWorkChecks) return 0;
    if (!s->warnedWork_) {
        s->warnedWork_ = true;
        Log::Error("Store: a statement was stopped after too much work; the save file may be damaged");
    }
    return 1;  // interrupts the statement
}

int Store::StatementStarts(unsigned /*type*/, void* self, void* /*stmt*/, void* /*sql*/) {
    static_cast<Store*>(self)->workChecks_ = 0;
    return 0;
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

void Store::SetProblem(const std::string& why) {
    if (problem_ == why) return;
    problem_ = why;
    ++problemSerial_;
    if (!why.empty()) Log::Error("Store: progress can't be saved: " + why);
}

bool Store::ReadDbRow(const std::string& key, Row& row) {
    BindKey(get_, key);
    int rc = sqlite3_step(get_);
    row.found = rc == SQLITE_ROW;
    if (row.found) {
        row.type = static_cast<Type>(sqlite3_column_int(get_, 0));
        row.ival = sqlite3_column_int64(get_, 1);
        row.sval = ColumnText(get_, 2);
    } else if (rc != SQLITE_DONE) {
        Log::Error("Store: cannot read key '" + key + "': " + Errmsg(db_, rc));
    }
    Done(get_);
    return row.found;
}

void Store::ApplyTo(Row& row, const Pending& p) {
    switch (p.op) {
        case Pending::Op::Set:
            row.found = true;
            row.type = p.type;
            row.ival = p.ival;
            row.sval = p.sval;
            break;
        case Pending::Op::Delete: row = Row{}; break;
        case Pending::Op::Add: {
            // A stored value outside the range counts as its nearest bound (negative coins as 0).
            const long long stored = row.found && row.type == Type::Int && FitsInt(row.ival) ? row.ival : p.addDef;
            const long long base = Clamp(stored, p.addMin, p.addMax);
            row.found = true;
            row.type = Type::Int;
            row.ival = Clamp(base + p.ival, p.addMin, p.addMax);
            row.sval.clear();
            break;
        }
    }
}

Store::Row Store::Read(const std::string& key) {
    Row row;
    if (!pendingClearAll_) ReadDbRow(key, row);
    if (auto it = pending_.find(key); it != pending_.end()) ApplyTo(row, it->second);
    return row;
}

void Store::Enqueue(const std::string& key, Pending p) {
    auto it = pending_.find(key);
    if (p.op == Pending::Op::Add && it != pending_.end()) {
        Pending& q = it->second;
        if (q.op == Pending::Op::Add) {
            q.ival = Clamp(q.ival + p.ival, -(1LL << 40), 1LL << 40);
            q.addDef = p.addDef;
            q.addMin = p.addMin;
            q.addMax = p.addMax;
        } else {
            // On top of a queued Set or Delete the sum is known: it becomes a Set.
            Row row;
            ApplyTo(row, q);
            ApplyTo(row, p);
            q = Pending{Pending::Op::Set, Type::Int, row.ival, "", 0, 0, 0};
        }
        return;
    }
    pending_[key] = std::move(p);
}

int Store::WriteRow(const std::string& key, Type type, long long ival, const std::string* sval) {
    BindKey(put_, key);
    sqlite3_bind_int(put_, 2, static_cast<int>(type));
    if (type == Type::String) sqlite3_bind_null(put_, 3);
    else sqlite3_bind_int64(put_, 3, ival);
    if (type == Type::Float) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(ival));
        if (std::isnan(f)) sqlite3_bind_null(put_, 4);
        else sqlite3_bind_double(put_, 4, static_cast<double>(f));
    } else {
        sqlite3_bind_null(put_, 4);
    }
    if (sval) sqlite3_bind_text64(put_, 5, sval->data(), sval->size(), SQLITE_STATIC, SQLITE_UTF8);
    else sqlite3_bind_null(put_, 5);
    // Autocommit: this statement is its own transaction, synced (WAL + FULL) before step returns.
    return StepWrite(put_);
}

int Store::StepWrite(sqlite3_stmt* st) {
    ++rowWrites_;
    int rc = writeHookForTests ? writeHookForTests(rowWrites_) : SQLITE_OK;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    Done(st);
    return rc;
}

int Store::Apply(const std::string& key, const Pending& p) {
    switch (p.op) {
        case Pending::Op::Set: {
            Row row;
            if (ReadDbRow(key, row) && row.type == p.type &&
                (p.type == Type::String ? row.sval == p.sval : row.ival == p.ival))
                return SQLITE_OK;  // already stored: skip the disk sync
            return WriteRow(key, p.type, p.ival, p.type == Type::String ? &p.sval : nullptr);
        }
        case Pending::Op::Delete:
            BindKey(del_, key);
            return StepWrite(del_);
        case Pending::Op::Add: {
            // Read and write under one write lock, so another instance can't slip in between.
            const bool own = sqlite3_get_autocommit(db_) != 0;
            int rc = own ? Exec(db_, "BEGIN IMMEDIATE") : SQLITE_OK;
            if (rc != SQLITE_OK) return rc;
            Row row;
            ReadDbRow(key, row);
            if (row.found && row.type != Type::Int) {
                if (MoveAsideLocked(key, row.type).empty()) rc = SQLITE_ERROR;
                row = Row{};
            }
            if (rc == SQLITE_OK) {
                Row sum = row;
                ApplyTo(sum, p);
                if (!row.found || row.ival != sum.ival) rc = WriteRow(key, Type::Int, sum.ival, nullptr);
            }
            if (own) {
                if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
                if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
            }
            return rc;
        }
    }
    return SQLITE_OK;
}

void Store::NoteWriteFailure(int rc, const std::string& what) {
    const double now = Time::realNow();
    const bool first = failingSince_ < 0;
    if (first) failingSince_ = now;
    nextRetryAt_ = now + kRetrySeconds;
    if (first)
        Log::Warning("Store: cannot write " + what + " (" + Errmsg(db_, rc) + "); kept in memory and retried");
    const int primary = rc & 0xff;
    std::string why;
    if (IsBusyCode(rc)) {
        if (now - failingSince_ >= kBusyIsAProblemAfter) why = "the save file is locked by another program";
    } else if (primary == SQLITE_FULL) {
        why = "the disk is full";
    } else if (primary == SQLITE_READONLY) {
        why = "the save file is read-only";
    } else {
        why = std::string("the save file can't be written (") + sqlite3_errstr(rc) + ")";
    }
    if (!why.empty()) {
        problemIsWriteFailure_ = true;
        SetProblem(why);
    }
}

bool Store::FlushLocked() {
    if (Queued() == 0) return true;
    const bool own = sqlite3_get_autocommit(db_) != 0;
    int rc = own ? Exec(db_, "BEGIN IMMEDIATE") : SQLITE_OK;
    if (rc == SQLITE_OK && pendingClearAll_) {
        rc = sqlite3_step(delAll_);
        Done(delAll_);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) rc = Apply(it->first, it->second);
    if (own && rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        if (own && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        NoteWriteFailure(rc, std::to_string(Queued()) + " queued change(s)");
        return false;
    }
    if (own) {
        pending_.clear();
        pendingClearAll_ = false;
        failingSince_ = -1;
        if (problemIsWriteFailure_) {
            problemIsWriteFailure_ = false;
            SetProblem("");
            Log::Info("Store: saving works again; every queued change is written");
        }
    }
    return true;
}

void Store::Put(const std::string& key, Pending p) {
    if (txnDepth_ > 0) {
        Enqueue(key, std::move(p));
        return;
    }
    if (Queued() > 0 || readOnly_) {
        // Keep the order: behind what is already waiting.
        Enqueue(key, std::move(p));
        if (!readOnly_ && Time::realNow() >= nextRetryAt_) FlushLocked();
        return;
    }
    const int rc = Apply(key, p);
    if (rc != SQLITE_OK) {
        Enqueue(key, std::move(p));
        NoteWriteFailure(rc, "key '" + key + "'");
    } else if (problemIsWriteFailure_) {
        problemIsWriteFailure_ = false;
        failingSince_ = -1;
        SetProblem("");
    }
}

int Store::GetInt(const std::string& key, int def) {
    std::lock_guard lock(mutex_);
    if (!Usable("GetInt")) return def;
    Row r = Read(key);
    if (!r.found || r.type != Type::Int || !FitsInt(r.ival)) return def;  // not something we wrote
    return static_cast<int>(r.ival);
}

void Store::SetInt(const std::string& key, int value) {
    std::lock_guard lock(mutex_);
    if (!Usable("SetInt")) return;
    Put(key, Pending{Pending::Op::Set, Type::Int, value, "", 0, 0, 0});
}

float Store::GetFloat(const std::string& key, float def) {
    std::lock_guard lock(mutex_);
    if (!Usable("GetFloat")) return def;
    Row r = Read(key);
    if (!r.found || r.type != Type::Float) return def;
    if (r.ival < 0 || r.ival > static_cast<long long>(UINT32_MAX)) return def;
    return std::bit_cast<float>(static_cast<uint32_t>(r.ival));
}

void Store::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(mutex_);
    if (!Usable("SetFloat")) return;
    Put(key, Pending{Pending::Op::Set, Type::Float, static_cast<long long>(std::bit_cast<uint32_t>(value)), "", 0,
                     0, 0});
}

std::string Store::GetString(const std::string& key, const std::string& def) {
    std::lock_guard lock(mutex_);
    if (!Usable("GetString")) return def;
    Row r = Read(key);
    if (!r.found || r.type != Type::String) return def;
    return r.sval;
}

void Store::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    if (!Usable("SetString")) return;
    Put(key, Pending{Pending::Op::Set, Type::String, 0, value, 0, 0, 0});
}

std::optional<Store::Type> Store::TypeOf(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!Usable("TypeOf")) return std::nullopt;
    Row r = Read(key);
    if (!r.found) return std::nullopt;
    return r.type;
}

std::optional<long long> Store::RawInt(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!Usable("RawInt")) return std::nullopt;
    Row r = Read(key);
    if (!r.found || r.type != Type::Int) return std::nullopt;
    return r.ival;
}

int Store::AddInt(const std::string& key, long long delta, int def, int min, int max) {
    std::lock_guard lock(mutex_);
    if (!Usable("AddInt")) return def;
    Put(key, Pending{Pending::Op::Add, Type::Int, Clamp(delta, -(1LL << 40), 1LL << 40), "", def, min, max});
    Row r = Read(key);
    return r.found && r.type == Type::Int && FitsInt(r.ival) ? static_cast<int>(r.ival) : def;
}

bool Store::SpendInt(const std::string& key, int amount, int def) {
    std::lock_guard lock(mutex_);
    if (!Usable("SpendInt") || amount < 0) return false;
    bool enough = false;
    const bool decided = Decide([&] {
        const Row r = Read(key);
        const long long have = r.found && r.type == Type::Int && FitsInt(r.ival) ? r.ival : def;
        enough = have >= amount;
        if (enough) Put(key, Pending{Pending::Op::Add, Type::Int, -static_cast<long long>(amount), "", def, 0, INT_MAX});
    });
    return decided && enough;
}

bool Store::Transaction(const std::function<void()>& body) {
    std::lock_guard lock(mutex_);
    if (!Usable("Transaction") || txnDepth_ > 0) {
        body();
        return false;
    }
    const int rc = readOnly_ ? SQLITE_READONLY : Exec(db_, "BEGIN IMMEDIATE");
    const bool began = rc == SQLITE_OK;
    RunInside(body, began);
    if (!began) {
        if (!readOnly_) NoteWriteFailure(rc, std::to_string(Queued()) + " change(s)");
        return false;
    }
    return CommitQueued();  // on failure the changes stay queued
}

bool Store::Decide(const std::function<void()>& body) {
    std::lock_guard lock(mutex_);
    if (!Usable("Decide")) return false;
    if (txnDepth_ > 0) {
        // Joins the outer transaction, which decides only when it holds the lock.
        if (!lockHeld_) return false;
        body();
        return true;
    }
    if (readOnly_ || inMemory_) return false;  // what it decided could never be saved
    // Another instance may hold the lock for a moment: wait a few lock waits for it rather
    // than decide on figures that instance may be changing right now.
    int rc = SQLITE_BUSY;
    for (int i = 0; i < kDecideLockTries && IsBusyCode(rc); ++i) rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        if (IsBusyCode(rc)) Log::Warning("Store: the save file stayed locked; a decision was refused");
        else NoteWriteFailure(rc, "a decision");
        return false;
    }
    const std::map<std::string, Pending> before = pending_;
    const bool clearAllBefore = pendingClearAll_;
    RunInside(body, true);
    if (CommitQueued()) return true;
    // All or nothing: the decision's changes go, what was queued before stays queued.
    pending_ = before;
    pendingClearAll_ = clearAllBefore;
    return false;
}

void Store::RunInside(const std::function<void()>& body, bool lockHeld) {
    ++txnDepth_;
    lockHeld_ = lockHeld;
    body();
    lockHeld_ = false;
    --txnDepth_;
}

bool Store::CommitQueued() {
    if (!FlushLocked()) {  // it has told what failed
        Exec(db_, "ROLLBACK");
        return false;
    }
    const int rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        NoteWriteFailure(rc, std::to_string(Queued()) + " change(s)");
        return false;
    }
    pending_.clear();
    pendingClearAll_ = false;
    failingSince_ = -1;
    if (problemIsWriteFailure_) {
        problemIsWriteFailure_ = false;
        SetProblem("");
    }
    return true;
}

std::string Store::MoveAsideLocked(const std::string& key, Type type) {
    const std::string base = key + ".aside-" + TypeName(type);
    for (int i = 1; i < 1000; ++i) {
        const std::string to = i == 1 ? base : base + "-" + std::to_string(i);
        Row taken;
        if (ReadDbRow(to, taken)) continue;
        BindKey(rename_, key);
        sqlite3_bind_text64(rename_, 2, to.data(), to.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        int rc = sqlite3_step(rename_);
        Done(rename_);
        if (rc != SQLITE_DONE) return "";
        Log::Warning("Store: key '" + key + "' held a " + TypeName(type) +
                     " where the game keeps another type; kept it untouched as '" + to + "'");
        return to;
    }
    return "";
}

std::string Store::MoveAside(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!Usable("MoveAside") || readOnly_) return "";
    Row row;
    if (!ReadDbRow(key, row)) return "";
    return MoveAsideLocked(key, row.type);
}

bool Store::Has(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!Usable("Has")) return false;
    return Read(key).found;
}

void Store::Delete(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!Usable("Delete")) return;
    Put(key, Pending{Pending::Op::Delete, Type::Int, 0, "", 0, 0, 0});
}

void Store::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (!Usable("DeleteAll")) return;
    if (txnDepth_ == 0 && Queued() == 0 && !readOnly_) {
        int rc = sqlite3_step(delAll_);
        Done(delAll_);
        if (rc == SQLITE_DONE) return;
        NoteWriteFailure(rc, "the deletion of every key");
    }
    pending_.clear();
    pendingClearAll_ = true;
}

void Store::Pump() {
    std::lock_guard lock(mutex_);
    if (!db_ || Queued() == 0 || readOnly_ || txnDepth_ > 0) return;
    if (Time::realNow() < nextRetryAt_) return;
    FlushLocked();
}

bool Store::Flush() {
    std::lock_guard lock(mutex_);
    if (!db_) return Queued() == 0;
    if (readOnly_ || txnDepth_ > 0) return Queued() == 0;
    return FlushLocked();
}

std::string Store::ResolveDataDir(const std::string& cliDir) {
    if (!cliDir.empty()) return cliDir;
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    if (std::string v = env("VOLLEY_DATA_DIR"); !v.empty()) return v;
    return UserFolders::Data();  // "" without a home folder: nothing can be saved
}

}  // namespace engine
