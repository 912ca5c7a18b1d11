#pragma once
// Store: the player's persistent key-value store, on SQLite.
//
// Keys are strings; each holds one value of type 32-bit int, 32-bit float or string, and
// the type is stored with it: a read names the type and a default, and a key that is
// missing or holds another type gives that default.
//
// Durability: the database is in WAL mode with synchronous=FULL, and every Set/Delete is
// its own transaction, so a write is on disk when the call returns; a process killed
// right after loses nothing. A write that would not change the stored value is skipped.
// AddInt changes a stored total in one transaction, so instances sharing a data folder
// never lose each other's increments, and Transaction() commits a group of changes as one.
//
// Nothing is dropped: a write that cannot land (the file is locked by another program, the
// disk is full, the file is read-only) is kept in a queue, one entry per key, that reads see
// at once; the queue is retried (Pump, each frame; the next write; Flush) and flushed at
// Close. No call waits long on a lock: a call waits at most 100 ms for one (a decision half
// a second, Close 2.5 s), sleeping, and once a wait has run out nothing waits again until a
// write lands, so a held lock does not stall frame after frame. When saving is really
// impossible (read-only file, in-memory fallback, a write error other than a short lock)
// SaveProblem() says why, in words for the player.
//
// Robustness: a player.db that is not a valid SQLite database, fails its integrity check
// or does not hold our schema is moved aside to "player.db.corrupt-<unix time>" (never
// overwritten, never deleted), with its companions moved first, so a kill at any point of
// the move loses nothing (the next open finishes an interrupted move). If the data dir
// cannot be used at all, the store falls back to an in-memory database so the game still
// runs (Open returns false, SaveProblem says why). No call ever throws or crashes; before
// Open (or after Close) reads give their defaults and writes are ignored.
//
// Other engine parts (the local game-services stand-in) may keep their own tables in the
// same database through Handle(); DeleteAll only clears the store's own table.
//
// One Store is used from one thread at a time (the main thread); calls are serialised by
// an internal mutex, so an occasional call from another thread is safe too.
// See docs/store.md.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/store/StoreSchema.h"
#include "engine/store/WriteQueue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (creating as needed) <dataDir>/player.db; dataDir is created recursively.
    // Returns false when it had to fall back to an in-memory database (the store still works).
    // Calling Open on an open store closes it first.
    bool Open(const std::string& dataDir);
    // Flushes the queue of writes that have not landed (waiting a little for a lock), then
    // closes; what still can't be written is reported as an error.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // True when the store runs on the in-memory fallback: nothing will survive the process.
    bool InMemory() const { return inMemory_; }
    // True when the file could only be opened for reading: writes wait in the queue.
    bool ReadOnly() const { return readOnly_; }
    // True while the file could not be opened (another program's lock, an I/O error, a full
    // disk): the session runs on defaults with its writes queued, and the file is tried
    // again every 2 s (Pump), at Flush and at Close. Once it opens, the session's additions
    // land on what the file holds, and the file keeps any value the session set blind.
    bool Detached() const { return !reopenPath_.empty(); }

    // Stored value types (the kv.type column).
    using Type = ValueType;

    int GetInt(const std::string& key, int def = 0);
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float def = 0.0f);
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& def = "");
    void SetString(const std::string& key, const std::string& value);

    // The type a key holds (the queue included), or nothing when it is missing.
    std::optional<Type> TypeOf(const std::string& key);
    // Raw stored int of an Int key, before any range check (64-bit: rows written by hand
    // may hold more than an int). Nothing when missing or of another type.
    std::optional<long long> RawInt(const std::string& key);

    // Adds delta to the int under key in one transaction and returns the new value:
    // missing (or not an int) counts as def; the sum saturates into [min, max]. A value of
    // another type is first moved aside (MoveAside) rather than overwritten.
    int AddInt(const std::string& key, long long delta, int def, int min, int max);

    // Takes amount from the int under key only if it holds at least that much, decided and
    // written as one Decide: two instances never spend the same coins. Returns whether it
    // was taken; false also when the decision was refused (see Decide).
    bool SpendInt(const std::string& key, int amount, int def);

    // Runs body as one transaction: its reads see one consistent state (other instances
    // wait), and its writes land together or not at all (then they stay queued). Nested
    // calls join the outer one. Returns true when the changes are on disk.
    bool Transaction(const std::function<void()>& body);

    // Runs body under the write lock, so its reads are what is stored now and no other
    // instance changes them meanwhile, and commits its writes (with anything queued before)
    // as one. Returns true when they are on disk. Refused (false) without running body when
    // the lock does not come within half a second (at once while a lock is known to be
    // held) or the file can't be written; when the commit fails, body's writes are undone
    // (earlier queued writes stay queued). A decision is therefore never taken on a stale
    // view, and never half kept. Nested in a Transaction or Decide it joins the outer one
    // (refused if that one could not take the lock).
    bool Decide(const std::function<void()>& body);

    // Renames key to "<key>.aside-<type>" (then "-2", "-3", … if taken), keeping the value
    // untouched under the new key. Returns the new key, or "" if nothing was moved.
    std::string MoveAside(const std::string& key);

    bool Has(const std::string& key);
    void Delete(const std::string& key);
    void DeleteAll();

    // Retries queued writes when a retry is due (call once per frame). Cheap when nothing
    // is queued.
    void Pump();
    // Tries to write the queue now; true when nothing is left queued.
    bool Flush();
    // Writes waiting in the queue (one per key).
    std::size_t Queued() const { return pending_.Size(); }
    // Empty while saving works; otherwise why it does not, for the player
    // ("the save file is read-only"). Changes are counted by SaveProblemSerial().
    const std::string& SaveProblem() const { return problem_; }
    int SaveProblemSerial() const { return problemSerial_; }
    // Time spent so far sleeping for other programs' locks (the waits sleep, never spin).
    double LockWaitSeconds() const { return lockWaitMs_ / 1000.0; }

    // The open database (nullptr when closed), for engine parts that keep their own tables.
    sqlite3* Handle() const { return db_; }
    // The database in use: "<dataDir>/player.db", ":memory:" on the fallback, "" when closed.
    const std::string& Path() const { return path_; }

    // DataDir::Resolve: --data-dir, else $VOLLEY_DATA_DIR, else the user's data folder; ""
    // without a home folder.
    static std::string ResolveDataDir(const std::string& cliDir);

    // Tests: called after each step of moving a corrupt file aside (1: -wal, 2: -journal,
    // 3: the file itself), so a test can kill the process between any two steps.
    static inline void (*moveStepHookForTests)(int step) = nullptr;
    // Tests: called before each row write (Set, Add, Delete) with their running count; a
    // result other than 0 (SQLITE_OK) fails that write with that code. May also kill.
    static inline int (*writeHookForTests)(int n) = nullptr;
    // Tests: called before each open of the file; a result other than 0 fails the open with
    // that code (an I/O error, a full disk).
    static inline int (*openHookForTests)() = nullptr;

private:
    using Verdict = StoreSchema::Verdict;
    using Pending = WriteQueue::Pending;
    using Row = WriteQueue::Row;

    Verdict OpenFile(const std::string& path, bool readOnly, std::string& why, bool immutable = false);
    bool TryReopen();    // detached: opens the file and hands it the session's changes
    bool RetryQueued();  // flushes without waiting on a lock
    bool TryWritable();  // read-only: opens the file to write when it may be written now
    bool OpenMemory(const std::string& why);
    void CloseLocked();
    bool PrepareStatements();
    void FinalizeStatements();

    bool ReadDbRow(const std::string& key, Row& row);
    Row Read(const std::string& key);  // the database row with the queue applied
    void Put(const std::string& key, Pending p);
    int Apply(const std::string& key, const Pending& p);  // SQLite result code
    int WriteRow(const std::string& key, Type type, long long ival, const std::string* sval);
    int StepWrite(sqlite3_stmt* st);  // steps a prepared write; SQLite result code
    std::string MoveAsideLocked(const std::string& key, Type type);
    bool FlushLocked();
    void RunInside(const std::function<void()>& body, bool lockHeld);
    bool CommitQueued();  // inside BEGIN: writes the queue and commits; false rolls back
    void NoteWriteFailure(int rc, const std::string& what);
    void SetProblem(const std::string& why);
    bool Usable(const char* op);  // false (warning once) when no database is open
    static int TooMuchWork(void* self);  // SQLite progress handler: nonzero stops the statement
    // SQLite busy handler: sleeps while the lock wait in force allows, nonzero to try again.
    static int WaitForLock(void* self, int count);
    int LockBudgetMs() const;  // how long a statement may wait for a lock now
    static int StatementStarts(unsigned type, void* self, void* stmt, void* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* delAll_ = nullptr;
    sqlite3_stmt* rename_ = nullptr;
    std::string path_;
    bool inMemory_ = false;
    bool readOnly_ = false;
    bool warnedClosed_ = false;

    WriteQueue pending_;
    int txnDepth_ = 0;
    bool lockHeld_ = false;  // the running transaction holds the write lock
    int rowWrites_ = 0;      // row writes since the store was made (for the test hook)
    int workChecks_ = 0;     // progress-handler calls in the running statement
    bool warnedWork_ = false;
    double nextRetryAt_ = 0;     // on Time::realNow
    std::string reopenPath_;     // the file to try again while detached
    double nextReopenAt_ = 0;
    int openCode_ = 0;           // SQLite's code of the last failed open
    double failingSince_ = -1;   // first failed write of the current run of failures
    std::string problem_;
    int problemSerial_ = 0;
    bool problemIsWriteFailure_ = false;
    bool lockSeen_ = false;      // a lock wait ran out and no write has landed since
    int waitBudgetMs_ = -1;      // a lock wait of its own (decision, retry, exit); -1: the usual
    long long lockWaitMs_ = 0;

    std::recursive_mutex mutex_;
};

}  // namespace engine
