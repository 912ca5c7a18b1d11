#include "engine/store/Store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/DataDir.h"
#include "engine/store/Sql.h"
#include "engine/store/StoreFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "player.db";
// A frame never waits longer than this on another instance's lock; what can't land waits in
// the queue instead. Once a wait has run out, the lock is known to be held: nothing waits
// again (writes queue, reads and decisions go on at once) until a write lands.
constexpr int kBusyTimeoutMs = 100;
// A decision (a price) may wait this long for another instance before it is refused.
constexpr int kDecideWaitMs = 500;
// The waits sleep on SQLite's own schedule (ms); the last step repeats.
constexpr int kLockSleepsMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int kLockSleepSteps = sizeof kLockSleepsMs / sizeof kLockSleepsMs[0];
// A statement is stopped after this much work (in SQLite's virtual-machine steps): far more
// than any of ours needs on a large store, far less than a frozen game.
constexpr int kWorkCheckEvery = 10000;
constexpr int kMaxWorkChecks = 2000;

constexpr double kReopenSeconds = 2.0;  // a file that could not be opened is tried this often
constexpr int kOpenAttempts = 12;       // a lock held at start: retry this many times,
constexpr int kOpenRetryMs = 150;       // this far apart
constexpr int kCloseFlushAttempts = 10; // at exit, each waiting up to kCloseBusyMs
constexpr int kCloseBusyMs = 250;
constexpr double kRetrySeconds = 0.5;   // queued writes are retried this often
constexpr double kBusyIsAProblemAfter = 5.0;  // a lock that long is a problem for the player

const char* TypeName(Store::Type t) {
    switch (t) {
        case Store::Type::Int: return "int";
        case Store::Type::Float: return "float";
        case Store::Type::String: return "string";
    }
    return "value";
}

// A path as the path part of a file: URI (%, ? and # escaped).
std::string UriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

Store::~Store() { Close(); }

bool Store::Open(const std::string& dataDirIn) {
    std::lock_guard lock(mutex_);
    CloseLocked();
    reopenPath_.clear();
    lockSeen_ = false;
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
    StoreFile::FinishInterruptedMove(file);
    const bool existed = StoreFile::Exists(file);
    // Permission bits first; a file that opens read-only for another reason (an immutable
    // file, a read-only mount) is caught after the open.
    const bool readOnly = existed && (::access(file.c_str(), W_OK) != 0 || ::access(dataDir.c_str(), W_OK) != 0);
    std::string why;
    Verdict v = Verdict::Busy;
    waitBudgetMs_ = kBusyTimeoutMs;  // each attempt waits its own: the start may take a while
    for (int attempt = 0; attempt < kOpenAttempts && v == Verdict::Busy; ++attempt) {
        if (attempt > 0) ::usleep(kOpenRetryMs * 1000);
        v = OpenFile(file, readOnly, why);
    }
    waitBudgetMs_ = -1;
    if (v == Verdict::Unusable && existed && (readOnly || why.find("unable to open") != std::string::npos)) {
        // A read-only folder (a read-only mount): SQLite can't make the log's index beside
        // the file. Read it as a file nobody changes; what was saved still shows.
        std::string whyImmutable;
        if (OpenFile(file, true, whyImmutable, /*immutable=*/true) == Verdict::Ok) v = Verdict::Ok;
    }

    if (v == Verdict::Corrupt) {
        std::string aside;
        const bool moved = StoreFile::MoveAside(file, aside, moveStepHookForTests);
        const int moveErr = errno;
        if (moved) {
            Log::Error("Store: '" + file + "' is not a usable store (" + why +
                       "); moved it aside to '" + aside + "' and started a fresh store");
            v = OpenFile(file, false, why);
            if (v == Verdict::Ok) StoreFile::SyncDir(dataDir);
        } else {
            Log::Error("Store: '" + file + "' is not a usable store (" + why +
                       ") and could not be moved aside (" + std::strerror(moveErr) +
                       "); leaving it untouched");
            v = Verdict::Unusable;
        }
    } else if (v == Verdict::Ok && !existed) {
        StoreFile::SyncDir(dataDir);
    }

    if (v == Verdict::Ok) {
        path_ = file;
        lockSeen_ = false;  // whatever lock the attempts met has gone
        if (readOnly_) {
            Log::Error("Store: '" + file + "' can only be read; changes wait in memory and are retried");
            SetProblem("the save file is read-only");
        }
        return true;
    }
    const bool newer = why.find("newer version") != std::string::npos;
    std::string forPlayer = "the save file can't be opened";
    if (v == Verdict::Busy) forPlayer = "the save file is locked by another program";
    else if (newer) forPlayer = "the save file is from a newer version of the game";
    // A log index that can't grow is a full disk too.
    else if ((openCode_ & 0xff) == SQLITE_FULL || openCode_ == SQLITE_IOERR_SHMSIZE) forPlayer = "the disk is full";
    else if (readOnly || why.find("readonly") != std::string::npos) forPlayer = "the save file is read-only";
    OpenMemory(forPlayer);
    if (newer) {
        Log::Error("Store: cannot open '" + file + "' (" + why + "); using an in-memory store, nothing will be saved this run");
        return false;
    }
    // Perhaps passing (a lock, an I/O error, a full disk): the session goes on with its
    // changes queued, and the file is tried again now and then; they land once it opens.
    Log::Error("Store: cannot open '" + file + "' (" + why + "); changes wait in memory and the file is tried again");
    reopenPath_ = file;
    nextReopenAt_ = Time::realNow() + kReopenSeconds;
    return false;
}

bool Store::TryReopen() {
    nextReopenAt_ = Time::realNow() + kReopenSeconds;
    const WriteQueue session = pending_;
    const std::string problem = problem_;
    FinalizeStatements();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    std::string why;
    const bool readOnly = ::access(reopenPath_.c_str(), W_OK) != 0 && StoreFile::Exists(reopenPath_);
    if (OpenFile(reopenPath_, readOnly, why) != Verdict::Ok) {
        OpenMemory(problem);  // the same words: nothing new for the player
        pending_ = session;
        return false;
    }
    path_ = reopenPath_;
    reopenPath_.clear();
    inMemory_ = false;
    // The session read defaults, not the file: a value it set over one the file holds was
    // decided blind, so the file keeps its own. Additions (coins, counters) all land.
    WriteQueue merged;
    int kept = 0;
    if (session.ClearsAll()) merged.ClearAll();
    for (const auto& [key, change] : session.Entries()) {
        Row stored;
        if (change.op != Pending::Op::Add && !session.ClearsAll() && ReadDbRow(key, stored)) {
            ++kept;
            continue;
        }
        merged.Add(key, change);
    }
    pending_ = merged;
    Log::Info("Store: '" + path_ + "' opened after all; " + std::to_string(merged.Size()) +
              " change(s) of this session go in, " + std::to_string(kept) + " stored value(s) kept over them");
    SetProblem(readOnly_ ? "the save file is read-only" : "");
    if (!readOnly_) FlushLocked();
    return true;
}

Store::Verdict Store::OpenFile(const std::string& path, bool readOnly, std::string& why, bool immutable) {
    sqlite3* db = nullptr;
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    std::string name = path;
    if (immutable) {
        flags |= SQLITE_OPEN_URI;
        name = "file:" + UriPath(path) + "?immutable=1";
    }
    int rc = openHookForTests ? openHookForTests() : SQLITE_OK;
    if (rc == SQLITE_OK) rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    openCode_ = rc;
    if (rc != SQLITE_OK) {
        why = Sql::Errmsg(db, rc);
        sqlite3_close_v2(db);
        if (Sql::IsBusy(rc)) return Verdict::Busy;
        return Sql::IsCorruption(rc) ? Verdict::Corrupt : Verdict::Unusable;
    }
    db_ = db;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &Store::WaitForLock, this);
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

    Verdict v = StoreSchema::Check(db_, readOnly, why, openCode_);
    if (v == Verdict::Ok && !PrepareStatements()) {
        why = "preparing statements: " + Sql::Errmsg(db_, sqlite3_errcode(db_));
        v = Verdict::Unusable;
    }
    if (v != Verdict::Ok) CloseLocked();
    else readOnly_ = readOnly;
    return v;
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
    if (Sql::Exec(db_, StoreSchema::kCreate) != SQLITE_OK || !PrepareStatements()) {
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

void Store::Close() {
    std::lock_guard lock(mutex_);
    const std::string waiting = "Store: waiting up to " + std::to_string(kCloseFlushAttempts * kCloseBusyMs) +
                                " ms for the save file's lock to save " + std::to_string(Queued()) + " change(s)";
    if (Detached() && Queued() > 0) {
        // One last try to keep the session; a lock that kept the file closed is waited for.
        Log::Info(waiting);
        waitBudgetMs_ = kCloseFlushAttempts * kCloseBusyMs;
        TryReopen();
        waitBudgetMs_ = -1;
    }
    if (db_ && Queued() > 0 && !readOnly_ && !Detached()) {
        if (!FlushLocked()) {
            Log::Info(waiting);
            waitBudgetMs_ = kCloseBusyMs;
            for (int i = 0; i < kCloseFlushAttempts && !FlushLocked(); ++i) {
            }
            waitBudgetMs_ = -1;
        }
    }
    if (db_ && Queued() > 0)
        Log::Error("Store: " + std::to_string(Queued()) + " change(s) could not be saved (" +
                   (problem_.empty() ? std::string("the save file is busy") : problem_) + ")");
    CloseLocked();
    reopenPath_.clear();
}

void Store::CloseLocked() {
    FinalizeStatements();
    if (db_) sqlite3_close_v2(db_);  // _v2: waits for statements other parts still hold
    db_ = nullptr;
    path_.clear();
    inMemory_ = false;
    readOnly_ = false;
    pending_.Clear();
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
    Sql::BindKey(get_, key);
    int rc = sqlite3_step(get_);
    row.found = rc == SQLITE_ROW;
    if (row.found) {
        row.type = static_cast<Type>(sqlite3_column_int(get_, 0));
        row.ival = sqlite3_column_int64(get_, 1);
        row.sval = Sql::ColumnText(get_, 2);
    } else if (rc != SQLITE_DONE) {
        Log::Error("Store: cannot read key '" + key + "': " + Sql::Errmsg(db_, rc));
    }
    Sql::Done(get_);
    return row.found;
}

Store::Row Store::Read(const std::string& key) {
    Row row;
    if (!pending_.ClearsAll()) ReadDbRow(key, row);
    if (const Pending* p = pending_.Find(key)) WriteQueue::ApplyTo(row, *p);
    return row;
}

int Store::WriteRow(const std::string& key, Type type, long long ival, const std::string* sval) {
    Sql::BindKey(put_, key);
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
    Sql::Done(st);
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
            Sql::BindKey(del_, key);
            return StepWrite(del_);
        case Pending::Op::Add: {
            // Read and write under one write lock, so another instance can't slip in between.
            const bool own = sqlite3_get_autocommit(db_) != 0;
            int rc = own ? Sql::Exec(db_, "BEGIN IMMEDIATE") : SQLITE_OK;
            if (rc != SQLITE_OK) return rc;
            Row row;
            ReadDbRow(key, row);
            if (row.found && row.type != Type::Int) {
                if (MoveAsideLocked(key, row.type).empty()) rc = SQLITE_ERROR;
                row = Row{};
            }
            if (rc == SQLITE_OK) {
                Row sum = row;
                WriteQueue::ApplyTo(sum, p);
                if (!row.found || row.ival != sum.ival) rc = WriteRow(key, Type::Int, sum.ival, nullptr);
            }
            if (own) {
                if (rc == SQLITE_OK) rc = Sql::Exec(db_, "COMMIT");
                if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Sql::Exec(db_, "ROLLBACK");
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
        Log::Warning("Store: cannot write " + what + " (" + Sql::Errmsg(db_, rc) + "); kept in memory and retried");
    const int primary = rc & 0xff;
    std::string why;
    if (Sql::IsBusy(rc)) {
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
    int rc = own ? Sql::Exec(db_, "BEGIN IMMEDIATE") : SQLITE_OK;
    if (rc == SQLITE_OK && pending_.ClearsAll()) {
        rc = sqlite3_step(delAll_);
        Sql::Done(delAll_);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    for (auto it = pending_.Entries().begin(); rc == SQLITE_OK && it != pending_.Entries().end(); ++it)
        rc = Apply(it->first, it->second);
    if (own && rc == SQLITE_OK) rc = Sql::Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        if (own && !sqlite3_get_autocommit(db_)) Sql::Exec(db_, "ROLLBACK");
        NoteWriteFailure(rc, std::to_string(Queued()) + " queued change(s)");
        return false;
    }
    if (own) {
        pending_.Clear();
        failingSince_ = -1;
        lockSeen_ = false;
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
        pending_.Add(key, std::move(p));
        return;
    }
    if (Queued() > 0 || readOnly_ || Detached()) {
        // Keep the order: behind what is already waiting.
        pending_.Add(key, std::move(p));
        if (!readOnly_ && !Detached() && Time::realNow() >= nextRetryAt_) RetryQueued();
        if (readOnly_ && Time::realNow() >= nextReopenAt_) TryWritable();
        return;
    }
    const int rc = Apply(key, p);
    if (rc != SQLITE_OK) {
        pending_.Add(key, std::move(p));
        NoteWriteFailure(rc, "key '" + key + "'");
        return;
    }
    lockSeen_ = false;
    if (problemIsWriteFailure_) {
        problemIsWriteFailure_ = false;
        failingSince_ = -1;
        SetProblem("");
    }
}

int Store::GetInt(const std::string& key, int def) {
    std::lock_guard lock(mutex_);
    if (!Usable("GetInt")) return def;
    Row r = Read(key);
    if (!r.found || r.type != Type::Int || !WriteQueue::FitsInt(r.ival)) return def;  // not something we wrote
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
    Put(key, Pending{Pending::Op::Add, Type::Int, WriteQueue::Clamp(delta, -(1LL << 40), 1LL << 40), "", def, min, max});
    Row r = Read(key);
    return r.found && r.type == Type::Int && WriteQueue::FitsInt(r.ival) ? static_cast<int>(r.ival) : def;
}

bool Store::SpendInt(const std::string& key, int amount, int def) {
    std::lock_guard lock(mutex_);
    if (!Usable("SpendInt") || amount < 0) return false;
    bool enough = false;
    const bool decided = Decide([&] {
        const Row r = Read(key);
        const long long have = r.found && r.type == Type::Int && WriteQueue::FitsInt(r.ival) ? r.ival : def;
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
    const int rc = readOnly_ ? SQLITE_READONLY : Sql::Exec(db_, "BEGIN IMMEDIATE");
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
    // Another instance may hold the lock for a moment: wait a little for it rather than
    // decide on figures that instance may be changing right now. A lock known to be held
    // refuses at once: the frame does not stall on every purchase.
    waitBudgetMs_ = lockSeen_ ? 0 : kDecideWaitMs;
    const int rc = Sql::Exec(db_, "BEGIN IMMEDIATE");
    waitBudgetMs_ = -1;
    if (rc != SQLITE_OK) {
        if (Sql::IsBusy(rc)) Log::Warning("Store: the save file stayed locked; a decision was refused");
        else NoteWriteFailure(rc, "a decision");
        return false;
    }
    const WriteQueue before = pending_;
    RunInside(body, true);
    if (CommitQueued()) return true;
    // All or nothing: the decision's changes go, what was queued before stays queued.
    pending_ = before;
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
        Sql::Exec(db_, "ROLLBACK");
        return false;
    }
    const int rc = Sql::Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) Sql::Exec(db_, "ROLLBACK");
        NoteWriteFailure(rc, std::to_string(Queued()) + " change(s)");
        return false;
    }
    pending_.Clear();
    failingSince_ = -1;
    lockSeen_ = false;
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
        Sql::BindKey(rename_, key);
        sqlite3_bind_text64(rename_, 2, to.data(), to.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        int rc = sqlite3_step(rename_);
        Sql::Done(rename_);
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
    if (txnDepth_ == 0 && Queued() == 0 && !readOnly_ && !Detached()) {
        int rc = sqlite3_step(delAll_);
        Sql::Done(delAll_);
        if (rc == SQLITE_DONE) return;
        NoteWriteFailure(rc, "the deletion of every key");
    }
    pending_.ClearAll();
}

void Store::Pump() {
    std::lock_guard lock(mutex_);
    if (!db_ || txnDepth_ > 0) return;
    if (Detached() || readOnly_) {
        if (Time::realNow() < nextReopenAt_) return;
        if (Detached()) TryReopen();
        else TryWritable();
        return;
    }
    if (Queued() == 0 || readOnly_ || Time::realNow() < nextRetryAt_) return;
    RetryQueued();
}

bool Store::Flush() {
    std::lock_guard lock(mutex_);
    if (!db_ || txnDepth_ > 0) return Queued() == 0;
    if (Detached() && !TryReopen()) return false;
    if (readOnly_ && !TryWritable()) return Queued() == 0;
    return FlushLocked();
}

bool Store::TryWritable() {
    nextReopenAt_ = Time::realNow() + kReopenSeconds;
    const std::string file = path_;
    const std::string dir = fs::path(file).parent_path().string();
    if (::access(file.c_str(), W_OK) != 0 || ::access(dir.empty() ? "." : dir.c_str(), W_OK) != 0) return false;
    // It may be written now (a remount, changed permissions): open it again to write, keeping
    // the session's queue (decided on what the file held, so all of it goes in).
    const WriteQueue session = pending_;
    CloseLocked();
    std::string why;
    Verdict v = OpenFile(file, false, why);
    if (v != Verdict::Ok) v = OpenFile(file, true, why);
    if (v != Verdict::Ok) v = OpenFile(file, true, why, /*immutable=*/true);
    pending_ = session;
    if (v != Verdict::Ok) {
        OpenMemory(problem_);
        pending_ = session;
        reopenPath_ = file;
        return false;
    }
    path_ = file;
    if (readOnly_) return false;
    Log::Info("Store: '" + file + "' can be written again");
    SetProblem("");
    return FlushLocked();
}

bool Store::RetryQueued() {
    // A retry never waits on the lock: the frame goes on and the queue is tried again later.
    waitBudgetMs_ = 0;
    const bool ok = FlushLocked();
    waitBudgetMs_ = -1;
    return ok;
}

int Store::LockBudgetMs() const {
    if (waitBudgetMs_ >= 0) return waitBudgetMs_;
    return lockSeen_ ? 0 : kBusyTimeoutMs;
}

int Store::WaitForLock(void* self, int count) {
    Store* s = static_cast<Store*>(self);
    const int budget = s->LockBudgetMs();
    int slept = 0;
    for (int i = 0; i < count; ++i) slept += kLockSleepsMs[std::min(i, kLockSleepSteps - 1)];
    if (slept >= budget) {
        s->lockSeen_ = true;
        return 0;  // SQLITE_BUSY for the statement
    }
    const int ms = std::min(kLockSleepsMs[std::min(count, kLockSleepSteps - 1)], budget - slept);
    ::usleep(static_cast<useconds_t>(ms) * 1000);
    s->lockWaitMs_ += ms;
    return 1;
}

std::string Store::ResolveDataDir(const std::string& cliDir) { return DataDir::Resolve(cliDir); }

}  // namespace engine
