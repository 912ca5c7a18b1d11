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
//
// Robustness: a player.db that is not a valid SQLite database, fails its integrity check
// or does not hold our schema is moved aside to "player.db.corrupt-<unix time>" (never
// overwritten, never deleted), an error is logged, and a fresh store starts. If the data
// dir cannot be used at all, the store falls back to an in-memory database so the game
// still runs (Open returns false). No call ever throws or crashes; before Open (or after
// Close) reads give their defaults and writes are ignored.
//
// Other engine parts (the local game-services stand-in) may keep their own tables in the
// same database through Handle(); DeleteAll only clears the store's own table.
//
// One Store is used from one thread at a time (the main thread); calls are serialised by
// an internal mutex, so an occasional call from another thread is safe too.
// See docs/store.md.
#include <mutex>
#include <string>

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
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // True when the store runs on the in-memory fallback: nothing will survive the process.
    bool InMemory() const { return inMemory_; }

    int GetInt(const std::string& key, int def = 0);
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float def = 0.0f);
    void SetFloat(const std::string& key, float value);
    std::string GetString(const std::string& key, const std::string& def = "");
    void SetString(const std::string& key, const std::string& value);

    bool Has(const std::string& key);
    void Delete(const std::string& key);
    void DeleteAll();

    // The open database (nullptr when closed), for engine parts that keep their own tables.
    sqlite3* Handle() const { return db_; }
    // The database in use: "<dataDir>/player.db", ":memory:" on the fallback, "" when closed.
    const std::string& Path() const { return path_; }

    // --data-dir if given, else $VOLLEY_DATA_DIR, else $XDG_DATA_HOME/volley (absolute paths
    // only, as the XDG rules say), else $HOME/.local/share/volley (HOME from the password
    // database when unset), else "volley-data" in the working directory.
    static std::string ResolveDataDir(const std::string& cliDir);

    // Stored value types (the kv.type column).
    enum class Type : int { Int = 1, Float = 2, String = 3 };

private:
    enum class Verdict { Ok, Corrupt, Unusable };

    // Opens path and checks it; on anything but Ok the connection is closed again.
    Verdict OpenFile(const std::string& path, std::string& why);
    Verdict CheckAndPrepareSchema(std::string& why);
    bool OpenMemory();
    void CloseLocked();
    bool PrepareStatements();
    void FinalizeStatements();
    bool MoveAside(const std::string& path, std::string& aside);

    // Reads the row of key into the out parameters; false when missing.
    bool ReadRow(const std::string& key, int& type, long long& ival, std::string* sval);
    void Write(const std::string& key, Type type, long long ival, double fval, bool fvalNull,
               const std::string* sval);
    bool Usable(const char* op);  // false (warning once) when no database is open

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* delAll_ = nullptr;
    std::string path_;
    bool inMemory_ = false;
    bool warnedClosed_ = false;
    std::mutex mutex_;
};

}  // namespace engine
