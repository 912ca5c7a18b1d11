#include "engine/store/StoreSchema.h"

#include <sqlite3.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/store/Sql.h"

namespace engine {
namespace {

// PRAGMA application_id of a Volley store: 'VOLY'.
constexpr int kApplicationId = 0x564F4C59;
// PRAGMA user_version: the layout of the kv table.
constexpr int kSchemaVersion = 1;

}  // namespace

const char* const StoreSchema::kCreate =
    "CREATE TABLE IF NOT EXISTS kv("
    " key  TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"  // Store::Type: 1 int, 2 float, 3 string
    " ival INTEGER,"           // int value; for floats the IEEE-754 bits (exact, NaN too)
    " fval REAL,"              // float value, for people reading the file (NULL for NaN)
    " sval TEXT"               // string value
    ") WITHOUT ROWID";

StoreSchema::Verdict StoreSchema::Check(sqlite3* db, bool readOnly, std::string& why, int& code) {
    code = SQLITE_OK;
    auto fail = [&](int rc, const std::string& what) {
        code = rc;
        why = what + ": " + Sql::Errmsg(db, rc);
        if (Sql::IsBusy(rc)) return Verdict::Busy;
        return Sql::IsCorruption(rc) ? Verdict::Corrupt : Verdict::Unusable;
    };

    // 1. Is it a sound SQLite database? (Garbage fails here with SQLITE_NOTADB.)
    std::string check;
    int rc = Sql::Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
        if (check.empty()) check = Sql::ColumnText(st, 0);
    });
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
    if (check != "ok") {
        why = "integrity check failed: " + check;
        return Verdict::Corrupt;
    }

    // 2. Nothing in it that we did not make: a trigger or a view is how a hostile or damaged
    //    file would make our writes do more than we ask.
    int foreign = 0;
    if ((rc = Sql::QueryInt(db, "SELECT count(*) FROM sqlite_schema WHERE type IN ('trigger','view')", foreign)) !=
        SQLITE_OK)
        return fail(rc, "reading the schema");
    if (foreign > 0) {
        why = std::to_string(foreign) + " trigger(s) or view(s) that the game does not make";
        return Verdict::Corrupt;
    }

    // 3. Is it ours, and a layout we know?
    int appId = 0, version = 0;
    if ((rc = Sql::QueryInt(db, "PRAGMA application_id", appId)) != SQLITE_OK)
        return fail(rc, "reading application_id");
    if ((rc = Sql::QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK)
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
    rc = Sql::Query(db, "PRAGMA table_info(kv)", [&](sqlite3_stmt* st) {
        ++columns;
        std::string name = Sql::ColumnText(st, 1);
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
        return Verdict::Ok;
    }

    // 5. The file is sound and ours (or new): from here on we may write to it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // Durability settings.
    std::string mode;
    rc = Sql::Query(db, "PRAGMA journal_mode=WAL",
               [&](sqlite3_stmt* st) { mode = Sql::ColumnText(st, 0); });
    if (rc != SQLITE_OK) return fail(rc, "setting WAL mode");
    if (mode != "wal")
        Log::Warning("Store: WAL journal not available (mode '" + mode +
                     "'); writes stay durable with synchronous=FULL");
    if ((rc = Sql::Exec(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "setting synchronous=FULL");
    // The log stays small: checkpointed every 100 pages and cut back after each checkpoint,
    // so it never grows into space the player freed on a full disk.
    if ((rc = Sql::Exec(db, "PRAGMA wal_autocheckpoint=100; PRAGMA journal_size_limit=524288")) != SQLITE_OK)
        return fail(rc, "bounding the log");

    // 6. Schema: create it if missing, stamp the file as ours.
    std::string sql = std::string("BEGIN IMMEDIATE;") + kCreate + ";";
    if (appId == 0) sql += "PRAGMA application_id=" + std::to_string(kApplicationId) + ";";
    if (version < kSchemaVersion)
        sql += "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";";
    sql += "COMMIT;";
    if ((rc = Sql::Exec(db, sql.c_str())) != SQLITE_OK) {
        Verdict v = fail(rc, "creating the schema");
        if (!sqlite3_get_autocommit(db)) Sql::Exec(db, "ROLLBACK");
        return v;
    }

    return Verdict::Ok;
}

}  // namespace engine
