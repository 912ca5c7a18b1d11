#pragma once
// The store's schema check: is a file a sound SQLite database, ours, of a layout we know,
// holding nothing we did not make (no triggers, no views)? Then its durability settings
// and the kv table. Writes nothing to a file it rejects.
#include <string>

struct sqlite3;

namespace engine {

class StoreSchema {
public:
    enum class Verdict { Ok, Corrupt, Unusable, Busy };

    // The kv table (CREATE TABLE IF NOT EXISTS).
    static const char* const kCreate;

    // Checks the open file; when it is sound and may be written, sets WAL + FULL and makes
    // the schema. `why` says what failed. Corrupt: move it aside; Unusable: leave it be;
    // Busy: another connection holds it, try again. `code` is SQLite's code of the failure.
    static Verdict Check(sqlite3* db, bool readOnly, std::string& why, int& code);
};

}  // namespace engine
