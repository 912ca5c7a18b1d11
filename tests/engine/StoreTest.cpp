// Player store: typed values, defaults, durability across kill -9, corrupt-file handling,
// data-dir resolution.
#include "engine/store/Store.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::Store;

namespace {

// A path that can't be opened yields an empty string, not an error. Two missing files would
// therefore compare equal, which is why a test that relies on the content first checks it isn't
// empty.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole file. The stream closes when the function returns, so the bytes are in the
// file before the caller opens a store on it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The generator is seeded by the caller, so a given seed gives the same bytes on every run and a
// failure can be repeated. Callers pass different seeds where two garbage files have to be told
// apart.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Runs SQL on a plain SQLite connection to path (for building odd files by hand).
void ExecOn(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // An ASSERT in a helper leaves just this helper, so the calling test goes on after a failure
    // here, though it is marked as failed.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The message is copied before SQLite's buffer is freed, and the connection is closed before
    // the result is asserted. A failing statement thus leaks neither, and no lock stays on the
    // file under test.
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

std::string PragmaText(sqlite3* db, const std::string& pragma) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, ("PRAGMA " + pragma).c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return out;
}

// Gives each test its own directory, a store that isn't open yet and an empty log capture. Tests
// that need the file in a certain state first usually build it through a second, local Store that
// is closed before store_ opens.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/volley-storetest-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    void TearDown() override {
        // The store is closed before its directory goes, so that whatever Close still writes has a
        // place to go and no database file is open during the removal. The error_code overload
        // keeps a failed cleanup from throwing out of TearDown.
        store_.Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
        Log::ClearCaptured();
        Log::SetCapture(false);
    }
    std::string Db() const { return dir_ + "/player.db"; }
    // The moved-aside database files (not their -wal/-journal companions), sorted.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            // rfind with position 0 can match only at the start of the name, so this is a prefix
            // test.
            if (name.rfind("player.db.corrupt-", 0) != 0) continue;
            if (name.ends_with("-wal") || name.ends_with("-journal") || name.ends_with("-shm"))
                continue;
            out.push_back(e.path().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Looks at everything captured since the last ClearCaptured. A test that builds its file
    // through another Store must clear the log first if it wants to judge the later Open alone.
    bool HasError() const {
        for (auto& l : Log::Captured())
            if (l.level == engine::LogLevel::Error) return true;
        return false;
    }

    std::string dir_;
    Store store_;
};

// ---------------------------------------------------------------- basics

TEST_F(StoreTest, EmptyStoreGivesEachReadItsDefault) {
    // Open returns true when the store runs on the player's file and false when it had to carry on
    // in memory. Even after false, the store can be used.
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_EQ(store_.Path(), Db());
    EXPECT_TRUE(fs::exists(Db()));
    EXPECT_FALSE(store_.InMemory());
    EXPECT_FALSE(HasError());

    EXPECT_EQ(store_.GetInt("BestScore"), 0);
    EXPECT_EQ(store_.GetInt("PlayerLevel", 1), 1);
    EXPECT_EQ(store_.GetInt("x", INT_MIN), INT_MIN);
    EXPECT_EQ(store_.GetFloat("PlayerExp"), 0.0f);
    EXPECT_EQ(store_.GetFloat("VolumeMusic", 1.0f), 1.0f);
    EXPECT_EQ(store_.GetString("NickName"), "");
    EXPECT_EQ(store_.GetString("CountryCode", "us"), "us");
    EXPECT_FALSE(store_.Has("BestScore"));
}

// Both settings are read through the store's own connection, because synchronous belongs to a
// connection and isn't recorded in the file. In WAL mode, FULL syncs the log at each commit, where
// NORMAL would let a power cut take the last commits.
TEST_F(StoreTest, OpenSetsWalAndFullSync) {
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_EQ(PragmaText(store_.Handle(), "journal_mode"), "wal");
    EXPECT_EQ(PragmaText(store_.Handle(), "synchronous"), "2");  // FULL
}

TEST_F(StoreTest, IntsRoundTrip) {
    ASSERT_TRUE(store_.Open(dir_));
    for (int v : {0, 1, -1, 42, 1000000, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1}) {
        store_.SetInt("i", v);
        // The default 7 is none of the written values, so a read that fell back to its default
        // can't pass as a match.
        EXPECT_EQ(store_.GetInt("i", 7), v);
    }
}

TEST_F(StoreTest, FloatsRoundTripBitExact) {
    ASSERT_TRUE(store_.Open(dir_));
    // The values are picked where a detour through text or a plain numeric column could alter
    // them: signed zero, denormals, infinities and NaN payloads. SQLite, for one, turns a NaN
    // bound as REAL into NULL.
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           1.0f / 3.0f,
                           FLT_EPSILON,
                           FLT_MIN,
                           -FLT_MIN,
                           std::numeric_limits<float>::denorm_min(),
                           FLT_MAX,
                           -FLT_MAX,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           std::bit_cast<float>(0x7fc12345u),  // NaN with a payload
                           std::bit_cast<float>(0xffc00001u),  // negative NaN
                           16777217.0f,
                           5002.0f};
    for (float v : cases) {
        store_.SetFloat("f", v);
        float got = store_.GetFloat("f", 123.0f);
        // Bits are compared because == would hide what is being tested: 0.0f equals -0.0f, and a
        // NaN differs from itself. 16777217.0f is already rounded to 16777216 when compiled, since
        // a float has 24 bits of precision, and must come back as that same value.
        EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(v))
            << "stored " << v << " read " << got;
    }
}

TEST_F(StoreTest, StringsRoundTrip) {
    ASSERT_TRUE(store_.Open(dir_));
    // Strings with a NUL need an explicit length, as a bare literal would end at it: "embedded",
    // the NUL and "nul" make 8 + 1 + 3 = 12 bytes. Bytes that aren't valid UTF-8 must come back
    // unchanged as well.
    const std::string cases[] = {
        "",
        "Guest",
        "Unknown User",
        "日本語のニックネーム",
        "🏐🔥 emoji",
        "e\xcc\x81 combining",
        "'; DROP TABLE kv; --",
        "quote \" and ' and \\",
        std::string("embedded\0nul", 12),
        std::string("\xff\xfe not utf-8", 13),
        std::string(100000, 'x'),
    };
    for (const std::string& v : cases) {
        store_.SetString("s", v);
        EXPECT_EQ(store_.GetString("s", "default"), v);
    }
}

TEST_F(StoreTest, KeysAreBoundNotSpliced) {
    ASSERT_TRUE(store_.Open(dir_));
    // The last two keys differ only after a NUL. If keys were cut there, writing "a" (110) would
    // overwrite "a\0b" (109) and the read-back would show it.
    const std::vector<std::string> keys = {
        "BestScore", "ball 3", "ball ads 3", "Icon_Unlock7", "",
        "'; DROP TABLE kv; --", "k\"ey", "ключ", "🏐", std::string("a\0b", 3), "a"};
    // Every key is written before the first is read, so two keys that land on one row show up as a
    // wrong value. Reading each key straight after its own write would miss that.
    for (size_t i = 0; i < keys.size(); ++i) store_.SetInt(keys[i], static_cast<int>(i) + 100);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(store_.Has(keys[i])) << i;
        EXPECT_EQ(store_.GetInt(keys[i]), static_cast<int>(i) + 100) << i;
    }
    // "ball" is merely the start of stored keys such as "ball 3", so a prefix or pattern match
    // would be caught here.
    EXPECT_FALSE(store_.Has("ball"));
    EXPECT_FALSE(HasError());
}

TEST_F(StoreTest, ReadingAnotherTypeGivesTheDefault) {
    ASSERT_TRUE(store_.Open(dir_));
    store_.SetInt("int", 5);
    store_.SetFloat("float", 2.5f);
    // The text "7" would parse as a number, yet GetInt and GetFloat must still give their
    // defaults. Values aren't converted between types.
    store_.SetString("string", "7");

    // An empty optional means that this getter must return the default it was given. Each stored
    // key has one filled column, and "missing" has none.
    struct Case {
        const char* key;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<std::string> asString;
    };
    const Case cases[] = {
        {"int", 5, std::nullopt, std::nullopt},
        {"float", std::nullopt, 2.5f, std::nullopt},
        {"string", std::nullopt, std::nullopt, "7"},
        {"missing", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store_.GetInt(c.key, -9), c.asInt.value_or(-9));
        EXPECT_EQ(store_.GetFloat(c.key, -9.5f), c.asFloat.value_or(-9.5f));
        EXPECT_EQ(store_.GetString(c.key, "def"), c.asString.value_or("def"));
    }
}

// A key holds one value of one type, and the latest write decides both. After each change of type,
// the old getter falls back to its default while the new one sees the value.
TEST_F(StoreTest, WritingAnotherTypeReplacesTheValue) {
    ASSERT_TRUE(store_.Open(dir_));
    store_.SetInt("k", 3);
    store_.SetString("k", "three");
    EXPECT_EQ(store_.GetInt("k", -1), -1);
    EXPECT_EQ(store_.GetString("k"), "three");
    store_.SetFloat("k", 3.0f);
    EXPECT_EQ(store_.GetString("k", "d"), "d");
    EXPECT_EQ(store_.GetFloat("k"), 3.0f);
    // Same bits as the int 1065353216 (3.0f would be 1077936128): still not an int.
    store_.SetFloat("k", 1.0f);
    EXPECT_EQ(store_.GetInt("k", -1), -1);
    store_.SetInt("k", 1065353216);
    EXPECT_EQ(store_.GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store_.GetInt("k"), 1065353216);
}

// Deleting an absent key is no error, as the final HasError check confirms. DeleteAll clears the
// store's own values and must leave other tables in the database alone.
TEST_F(StoreTest, HasDeleteAndDeleteAll) {
    ASSERT_TRUE(store_.Open(dir_));
    store_.SetInt("a", 1);
    store_.SetFloat("b", 2.0f);
    store_.SetString("c", "");
    EXPECT_TRUE(store_.Has("a"));
    EXPECT_TRUE(store_.Has("b"));
    EXPECT_TRUE(store_.Has("c"));  // an empty string is a value

    store_.Delete("a");
    store_.Delete("never-written");
    EXPECT_FALSE(store_.Has("a"));
    EXPECT_EQ(store_.GetInt("a", 9), 9);
    EXPECT_TRUE(store_.Has("b"));

    // Other engine parts' tables in the same database survive DeleteAll.
    ASSERT_EQ(sqlite3_exec(store_.Handle(),
                           "CREATE TABLE scores(board TEXT, score INTEGER);"
                           "INSERT INTO scores VALUES('best', 10);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    store_.DeleteAll();
    EXPECT_FALSE(store_.Has("b"));
    EXPECT_FALSE(store_.Has("c"));
    // table_info has a row for each column, so a non-empty result means that the table still
    // exists. The count below then shows that its row was kept too.
    EXPECT_EQ(PragmaText(store_.Handle(), "table_info(scores)").empty(), false);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(store_.Handle(), "SELECT count(*) FROM scores", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    EXPECT_FALSE(HasError());
}

TEST_F(StoreTest, ReopenKeepsValuesAndOtherTables) {
    {
        Store s;
        ASSERT_TRUE(s.Open(dir_));
        s.SetInt("BestScore", 1234);
        s.SetFloat("VolumeMusic", 0.35f);
        s.SetString("NickName", "Ярослав 🏐");
        ASSERT_EQ(sqlite3_exec(s.Handle(), "CREATE TABLE other(x); INSERT INTO other VALUES(1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        s.Close();
        // The next block still expects 1234, so this write must neither reach the file nor reopen
        // it.
        s.SetInt("BestScore", 1);  // after Close: dropped, harmless
    }
    {
        Store s;  // destroyed without Close
        ASSERT_TRUE(s.Open(dir_));
        EXPECT_EQ(s.GetInt("BestScore"), 1234);
        s.SetInt("Coin", 50);
    }
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_EQ(store_.GetInt("BestScore"), 1234);
    EXPECT_EQ(store_.GetInt("Coin"), 50);
    EXPECT_EQ(store_.GetFloat("VolumeMusic", 1.0f), 0.35f);
    EXPECT_EQ(store_.GetString("NickName"), "Ярослав 🏐");
    EXPECT_EQ(PragmaText(store_.Handle(), "table_info(other)").empty(), false);
    EXPECT_TRUE(AsideFiles().empty());
}

// Three missing levels are created in one Open. Since the path doesn't exist beforehand, the store
// itself must make each of them.
TEST_F(StoreTest, OpenCreatesTheDataDirRecursively) {
    const std::string deep = dir_ + "/a/b/c";
    ASSERT_TRUE(store_.Open(deep));
    EXPECT_EQ(store_.Path(), deep + "/player.db");
    store_.SetInt("x", 1);
    EXPECT_TRUE(fs::exists(deep + "/player.db"));
}

TEST_F(StoreTest, RewritingTheSameValueIsSkipped) {
    ASSERT_TRUE(store_.Open(dir_));
    store_.SetInt("i", 1);
    store_.SetFloat("f", 0.5f);
    store_.SetString("s", "x");
    // sqlite3_total_changes counts the rows inserted, updated or deleted on this connection since
    // it was opened. A skipped rewrite leaves it alone, so it shows directly whether a row was
    // touched.
    const int before = sqlite3_total_changes(store_.Handle());
    store_.SetInt("i", 1);
    store_.SetFloat("f", 0.5f);
    store_.SetString("s", "x");
    EXPECT_EQ(sqlite3_total_changes(store_.Handle()), before);
    store_.SetFloat("f", -0.5f);
    store_.SetFloat("f", -0.5f);
    // Of the two equal writes of -0.5f, the first replaces 0.5f and counts as one change. The
    // second finds the same value and adds none.
    EXPECT_EQ(sqlite3_total_changes(store_.Handle()), before + 1);
}

// This is a plain TEST, as a store that was never opened needs no directory. Without the fixture
// it has to switch the log capture on and off by itself.
TEST(StoreClosedTest, UseBeforeOpenGivesDefaultsAndNeverCrashes) {
    Log::SetCapture(true);
    Log::ClearCaptured();
    Store s;
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.Handle(), nullptr);
    EXPECT_EQ(s.Path(), "");
    s.SetInt("a", 1);
    s.SetFloat("b", 1.0f);
    s.SetString("c", "x");
    s.Delete("a");
    s.DeleteAll();
    EXPECT_EQ(s.GetInt("a", 3), 3);
    EXPECT_EQ(s.GetFloat("b", 4.0f), 4.0f);
    EXPECT_EQ(s.GetString("c", "d"), "d");
    EXPECT_FALSE(s.Has("a"));
    // The dropped writes are reported in the log, so using a store before Open doesn't go
    // unnoticed even though it has no other effect.
    EXPECT_TRUE(Log::Contains("not open"));
    Log::ClearCaptured();
    Log::SetCapture(false);
}

// ---------------------------------------------------------------- corrupt and unusable files

struct CorruptCase {
    // Becomes the last part of the generated test name, so it may contain only characters that are
    // valid in an identifier, and no two cases may share it.
    const char* name;
    // Builds a bad player.db at path (dir is the data dir).
    std::function<void(const std::string& dir, const std::string& path)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages.
// Without it, the struct would be shown as raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class StoreCorruptTest : public StoreTest, public ::testing::WithParamInterface<CorruptCase> {};

// Runs once for each way a file can be bad. The builder writes player.db, Open must move it aside
// byte for byte and start an empty store in its place, and a second Open must accept that new
// store as it is.
TEST_P(StoreCorruptTest, BadFileIsMovedAsideIntactAndAFreshStoreStarts) {
    GetParam().make(dir_, Db());
    // The bytes are taken before Open, which renames the file. The check that they aren't empty
    // guards the case itself, because a zero-length player.db counts as a new store and wouldn't
    // be moved.
    const std::string original = ReadBytes(Db());
    ASSERT_FALSE(original.empty());

    ASSERT_TRUE(store_.Open(dir_));  // recovered onto a fresh file, not the memory fallback
    EXPECT_FALSE(store_.InMemory());
    EXPECT_EQ(store_.Path(), Db());

    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);  // never overwritten, never cleaned
    EXPECT_TRUE(HasError());
    EXPECT_TRUE(Log::Contains(Db()));
    EXPECT_TRUE(Log::Contains(aside[0]));

    // The fresh store is empty and works, across a reopen.
    EXPECT_FALSE(store_.Has("BestScore"));
    EXPECT_EQ(store_.GetInt("BestScore", -1), -1);
    store_.SetInt("BestScore", 77);
    store_.SetString("NickName", "after");
    store_.Close();
    // Clearing the log here limits the HasError check below to the reopen. The recovery above is
    // expected to have logged an error.
    Log::ClearCaptured();
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_EQ(store_.GetInt("BestScore"), 77);
    EXPECT_EQ(store_.GetString("NickName"), "after");
    EXPECT_FALSE(HasError());
    EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StoreCorruptTest,
    ::testing::Values(
        CorruptCase{"RandomGarbage",
                    [](const std::string&, const std::string& p) {
                        WriteBytes(p, RandomBytes(10000, 1));
                    }},
        CorruptCase{"ShortText",
                    [](const std::string&, const std::string& p) {
                        WriteBytes(p, "not a database\n");
                    }},
        CorruptCase{"SqliteHeaderThenGarbage",
                    [](const std::string&, const std::string& p) {
                        // The length 16 keeps the NUL that ends SQLite's file header. Without it
                        // the string would stop at 15 bytes and the header itself would already be
                        // wrong, which the cases above cover.
                        WriteBytes(p, std::string("SQLite format 3\0", 16) + RandomBytes(8192, 2));
                    }},
        CorruptCase{"TruncatedStore",
                    [](const std::string& dir, const std::string& p) {
                        {
                            // The inner scope destroys the store before the file is read, so the
                            // rows have moved from the log into player.db by then. 400 values of
                            // 300 bytes make about 120,000 bytes, and the size check below
                            // confirms that they are there.
                            Store s;
                            ASSERT_TRUE(s.Open(dir));
                            for (int i = 0; i < 400; ++i)
                                s.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
                        }
                        std::string bytes = ReadBytes(p);
                        ASSERT_GT(bytes.size(), 40000u);
                        WriteBytes(p, bytes.substr(0, bytes.size() / 2));
                        // Building the case went through a real Store. Its messages are dropped so
                        // that the test judges the log of the Open that meets the damage.
                        Log::ClearCaptured();
                    }},
        CorruptCase{"PagesOverwritten",
                    [](const std::string& dir, const std::string& p) {
                        {
                            Store s;
                            ASSERT_TRUE(s.Open(dir));
                            for (int i = 0; i < 400; ++i)
                                s.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
                        }
                        std::string bytes = ReadBytes(p);
                        const std::string junk = RandomBytes(4096 * 3, 3);
                        // Pages count from 1 and are 4096 bytes here, so offset 8192 is where page
                        // 3 starts. Page 1, with the file header and the schema, stays whole: the
                        // file still looks like a database and the damage has to be found deeper
                        // in.
                        bytes.replace(4096 * 2, junk.size(), junk);  // pages 3 to 5
                        WriteBytes(p, bytes);
                        Log::ClearCaptured();
                    }},
        CorruptCase{"KvTableOfAnotherShape",
                    [](const std::string&, const std::string& p) {
                        // A sound SQLite file whose kv table has other columns. Nothing is
                        // damaged, but the store can't use it, so it takes the same path as a
                        // corrupt one.
                        ExecOn(p, "CREATE TABLE kv(name TEXT, value BLOB); INSERT INTO kv VALUES('a', 1);");
                    }},
        CorruptCase{"KvWithoutPrimaryKey",
                    [](const std::string&, const std::string& p) {
                        // The columns carry the names the store uses, but nothing keeps a key
                        // unique, so one key could have several rows. The check at open therefore
                        // has to look beyond the column names.
                        ExecOn(p, "CREATE TABLE kv(key TEXT, type INTEGER, ival INTEGER, fval REAL, sval TEXT);");
                    }},
        CorruptCase{"AnotherApplicationsDatabase",
                    [](const std::string&, const std::string& p) {
                        // The application_id alone marks this file as belonging to something else.
                        // It has no kv table that could clash, and it must still be moved aside
                        // and not adopted.
                        ExecOn(p, "PRAGMA application_id=1234; CREATE TABLE notes(t TEXT);");
                    }}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

TEST_F(StoreTest, EmptyFileIsAFreshStoreNotCorruption) {
    // SQLite itself treats a zero-length file as a new database, so there is nothing to preserve
    // and no error to report.
    WriteBytes(Db(), "");
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_FALSE(HasError());
    store_.SetInt("a", 1);
    EXPECT_EQ(store_.GetInt("a"), 1);
}

TEST_F(StoreTest, AsideNameNeverReplacesAnExistingFile) {
    // Earlier moved-aside files with every name this second (and the next few) could take.
    const long now = static_cast<long>(std::time(nullptr));
    std::vector<std::string> earlier;
    // Aside names end in the time in seconds. Taking four of them, from now to now + 3, keeps the
    // collision certain even if the clock ticks over before Open picks its name.
    for (long t = now; t < now + 4; ++t) {
        earlier.push_back(Db() + ".corrupt-" + std::to_string(t));
        WriteBytes(earlier.back(), "earlier " + std::to_string(t));
    }
    const std::string garbage = RandomBytes(5000, 4);
    WriteBytes(Db(), garbage);

    ASSERT_TRUE(store_.Open(dir_));
    for (long t = now; t < now + 4; ++t)
        EXPECT_EQ(ReadBytes(earlier[t - now]), "earlier " + std::to_string(t));
    int holding = 0;
    for (const auto& f : AsideFiles())
        if (ReadBytes(f) == garbage) ++holding;
    EXPECT_EQ(holding, 1);
    // The four earlier files plus the new one make five. The content checks before this show that
    // the four are unchanged and that exactly one file holds the garbage.
    EXPECT_EQ(AsideFiles().size(), earlier.size() + 1);

    // A second corruption in the same second gets yet another name.
    store_.Close();
    const std::string garbage2 = RandomBytes(5000, 5);
    WriteBytes(Db(), garbage2);
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_EQ(AsideFiles().size(), earlier.size() + 2);
    holding = 0;
    // Two files must match, one for each garbage string. If the second move had replaced the first
    // file, the count would be 1.
    for (const auto& f : AsideFiles())
        if (ReadBytes(f) == garbage || ReadBytes(f) == garbage2) ++holding;
    EXPECT_EQ(holding, 2);
}

// A WAL belongs to the database it was written for. Left under the live name, it would sit beside
// the fresh file, and the copy set aside would lack whatever the log still held.
TEST_F(StoreTest, JournalFilesGoAsideWithTheCorruptFile) {
    const std::string db = RandomBytes(4096, 6), wal = RandomBytes(3000, 7);
    WriteBytes(Db(), db);
    WriteBytes(Db() + "-wal", wal);
    WriteBytes(Db() + "-shm", RandomBytes(32768, 8));

    ASSERT_TRUE(store_.Open(dir_));
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), db);
    // The log gets the new base name with the same suffix, which is where SQLite looks for it when
    // the copy is opened. The -shm content isn't compared, because SQLite can rebuild that index
    // from the log.
    EXPECT_EQ(ReadBytes(aside[0] + "-wal"), wal);
    store_.SetInt("a", 5);
    store_.Close();
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_EQ(store_.GetInt("a"), 5);
    EXPECT_EQ(AsideFiles().size(), 1u);
}

TEST_F(StoreTest, StoreFromANewerVersionIsLeftUntouched) {
    {
        Store s;
        ASSERT_TRUE(s.Open(dir_));
        s.SetInt("BestScore", 999);
    }
    ExecOn(Db(), "PRAGMA user_version=99;");
    // Read after ExecOn has closed its connection, so that the raised version is in the main file.
    // The comparison at the end then covers the whole session, including Close.
    const std::string before = ReadBytes(Db());
    Log::ClearCaptured();

    EXPECT_FALSE(store_.Open(dir_));
    EXPECT_TRUE(store_.InMemory());
    EXPECT_TRUE(HasError());
    EXPECT_TRUE(Log::Contains(Db()));
    // A higher user_version means that the file is good but not understood. Moving it aside would
    // hide the player's progress from the program that can read it, so the store works in memory
    // and leaves it alone.
    EXPECT_TRUE(AsideFiles().empty());
    store_.SetInt("BestScore", 1);  // goes to memory only
    EXPECT_EQ(store_.GetInt("BestScore"), 1);
    store_.Close();
    EXPECT_EQ(ReadBytes(Db()), before);
}

TEST_F(StoreTest, UnusableDataDirFallsBackToMemory) {
    WriteBytes(dir_ + "/file", "a regular file");
    // The parent is a regular file, so no directory can be made under it. This fails even for
    // root, which a test based on permissions would not.
    const std::string bad = dir_ + "/file/sub";

    EXPECT_FALSE(store_.Open(bad));
    EXPECT_TRUE(store_.IsOpen());
    EXPECT_TRUE(store_.InMemory());
    EXPECT_EQ(store_.Path(), ":memory:");
    EXPECT_TRUE(HasError());
    EXPECT_TRUE(Log::Contains(bad));

    store_.SetInt("a", 3);
    store_.SetFloat("b", 1.5f);
    store_.SetString("c", "ok");
    EXPECT_EQ(store_.GetInt("a"), 3);
    EXPECT_EQ(store_.GetFloat("b"), 1.5f);
    EXPECT_EQ(store_.GetString("c"), "ok");
    EXPECT_NE(store_.Handle(), nullptr);
}

// A directory can't be opened as a database, and it isn't a damaged save either. It stays where it
// is with its content, and the session runs in memory.
TEST_F(StoreTest, PlayerDbThatIsADirectoryFallsBackToMemory) {
    fs::create_directory(Db());
    WriteBytes(Db() + "/keep", "x");
    EXPECT_FALSE(store_.Open(dir_));
    EXPECT_TRUE(store_.InMemory());
    EXPECT_TRUE(HasError());
    EXPECT_EQ(ReadBytes(Db() + "/keep"), "x");
    store_.SetInt("a", 1);
    EXPECT_EQ(store_.GetInt("a"), 1);
}

// ---------------------------------------------------------------- durability

// Values the child writes; the parent expects each of them after the kill.
void WriteDurabilitySet(Store& s) {
    // The formulas give each key its own value, for example 1993 for "int 2", so rows that were
    // swapped or lost can't match by accident.
    for (int i = 0; i < 40; ++i) {
        s.SetInt("int " + std::to_string(i), i * 1000 - 7);
        s.SetFloat("float " + std::to_string(i), static_cast<float>(i) / 7.0f);
        s.SetString("string " + std::to_string(i), "значение " + std::to_string(i) + " 🏐");
    }
    // The overwrite and the delete come after the loop, so the last two changes are an update and
    // a removal. Both must survive just like plain inserts.
    s.SetInt("int 0", 12345);  // overwritten
    s.Delete("int 1");         // deleted
}

void CheckDurabilitySet(Store& s) {
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        if (i == 0) EXPECT_EQ(s.GetInt("int 0"), 12345);
        else if (i == 1) EXPECT_FALSE(s.Has("int 1"));
        else EXPECT_EQ(s.GetInt("int " + std::to_string(i), INT_MIN), i * 1000 - 7);
        EXPECT_EQ(s.GetFloat("float " + std::to_string(i), -1.0f), static_cast<float>(i) / 7.0f);
        EXPECT_EQ(s.GetString("string " + std::to_string(i)),
                  "значение " + std::to_string(i) + " 🏐");
    }
}

// SIGKILL can't be caught, and _exit skips destructors and atexit handlers. Either way the store
// gets no chance to finish its work, so whatever is found later was put on disk by the write calls
// themselves.
enum class Ending { RaiseSigkill, UnderscoreExit };
void PrintTo(Ending e, std::ostream* os) {
    *os << (e == Ending::RaiseSigkill ? "raise(SIGKILL)" : "_exit(0)");
}

class StoreKillTest : public StoreTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(StoreKillTest, EveryWriteSurvivesTheProcessDyingWithoutClose) {
    const Ending ending = GetParam();
    // Pending stdio output is flushed before the fork. Otherwise the child would inherit the
    // buffer, and the same text could be printed twice.
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Log::SetQuiet(true);
        Store s;
        // A failed assertion in the child wouldn't reach the parent's test result, so the child
        // reports through its exit code, with 2 for a failed open.
        if (!s.Open(dir_)) _exit(2);
        WriteDurabilitySet(s);
        if (ending == Ending::RaiseSigkill) raise(SIGKILL);
        _exit(0);  // no Close, no destructors, no checkpoint
    }
    int status = 0;
    // Waiting for the child comes first: once it is gone, its locks are released, and the Open
    // below meets the files exactly as the death left them.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (ending == Ending::RaiseSigkill) {
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), SIGKILL);
    } else {
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_TRUE(fs::exists(Db() + "-wal"));  // the writes are in the un-checkpointed WAL

    ASSERT_TRUE(store_.Open(dir_));
    CheckDurabilitySet(store_);
    EXPECT_FALSE(HasError());
    EXPECT_TRUE(AsideFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Endings, StoreKillTest,
                         ::testing::Values(Ending::RaiseSigkill, Ending::UnderscoreExit),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return info.param == Ending::RaiseSigkill ? "RaiseSigkill"
                                                                       : "UnderscoreExit";
                         });

// The pipe is the acknowledgement. A number is sent after both of its writes have returned, so any
// number the parent reads stands for writes that must be on disk.
TEST_F(StoreTest, KilledMidStreamKeepsEveryAcknowledgedWrite) {
    // The child acknowledges each SetInt after it returns; the parent kills it at an arbitrary
    // point. Every acknowledged value must be there after the kill.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Log::SetQuiet(true);
        Store s;
        if (!s.Open(dir_)) _exit(2);
        for (int i = 0;; ++i) {
            // counter is written before the key for the same i, and the acknowledgement comes
            // last. Once i is acknowledged, counter is at least i and k0 to ki all exist.
            s.SetInt("counter", i);
            s.SetInt("k" + std::to_string(i), i);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // With the parent's copy of the write end closed, read reports end of file if the child dies
    // early. If it stayed open, the loop below would wait for ever.
    close(fds[1]);
    int last = -1, v = 0;
    while (last < 150 && read(fds[0], &v, sizeof v) == sizeof v) last = v;
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(fds[0]);
    ASSERT_GE(last, 150);

    ASSERT_TRUE(store_.Open(dir_));
    // At least, not equal: the child may have written more between the last number read and the
    // kill. Acknowledgements still in the pipe are simply not looked at.
    EXPECT_GE(store_.GetInt("counter", -1), last);
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store_.GetInt("k" + std::to_string(i), -1), i) << i;
    EXPECT_FALSE(HasError());
}

// ---------------------------------------------------------------- data dir

class EnvGuard {
public:
    // Copies the values at once, because the pointer from getenv may stop being valid after a
    // later setenv.
    explicit EnvGuard(std::vector<std::string> names) : names_(std::move(names)) {
        for (auto& n : names_) {
            const char* v = std::getenv(n.c_str());
            // A variable that isn't set is kept as nullopt and one set to nothing as an empty
            // string, so each can be restored as it was. The resolution cases rely on the same
            // distinction.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    // Runs also when an assertion leaves the test early, so changed variables don't leak into
    // later tests of the same process.
    ~EnvGuard() {
        for (size_t i = 0; i < names_.size(); ++i) Set(names_[i], saved_[i]);
    }
    static void Set(const std::string& name, const std::optional<std::string>& v) {
        if (v) setenv(name.c_str(), v->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    std::vector<std::string> names_;
    std::vector<std::optional<std::string>> saved_;
};

// Tries each source with the ones below it still set, which shows the order: command line,
// VOLLEY_DATA_DIR, XDG_DATA_HOME, HOME, password database. An empty value counts as unset, and a
// relative XDG_DATA_HOME is passed over.
TEST(StoreDataDirTest, ResolutionOrder) {
    EnvGuard guard({"VOLLEY_DATA_DIR", "XDG_DATA_HOME", "HOME"});
    std::string pwHome;
    // The expected result of the last case depends on the machine, so the home directory is looked
    // up here in the same database. An account without one is expected to get the relative
    // "volley-data".
    if (struct passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) pwHome = pw->pw_dir;

    using Opt = std::optional<std::string>;
    struct Case {
        const char* what;
        std::string cli;
        Opt volley, xdg, home;
        std::string expected;
    };
    // The explicit and VOLLEY_DATA_DIR paths are taken as given, while XDG_DATA_HOME and a home
    // directory get a subfolder added. "/x/" must lead to the same "/x/volley" as "/x", with no
    // doubled slash.
    const Case cases[] = {
        {"cli wins", "/cli/dir", "/v", "/x", "/h", "/cli/dir"},
        {"cli may be relative", "rel/dir", "/v", "/x", "/h", "rel/dir"},
        {"then VOLLEY_DATA_DIR", "", "/v", "/x", "/h", "/v"},
        {"empty VOLLEY_DATA_DIR is unset", "", "", "/x", "/h", "/x/volley"},
        {"then XDG_DATA_HOME", "", std::nullopt, "/x", "/h", "/x/volley"},
        {"XDG trailing slash", "", std::nullopt, "/x/", "/h", "/x/volley"},
        {"relative XDG is ignored", "", std::nullopt, "x", "/h", "/h/.local/share/volley"},
        {"empty XDG is unset", "", std::nullopt, "", "/h", "/h/.local/share/volley"},
        {"then HOME", "", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/volley"},
        {"no HOME: password database", "", std::nullopt, std::nullopt, std::nullopt,
         pwHome.empty() ? "volley-data" : (fs::path(pwHome) / ".local/share/volley").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnvGuard::Set("VOLLEY_DATA_DIR", c.volley);
        EnvGuard::Set("XDG_DATA_HOME", c.xdg);
        EnvGuard::Set("HOME", c.home);
        EXPECT_EQ(Store::ResolveDataDir(c.cli), c.expected);
    }
}

TEST_F(StoreTest, OpenWithEmptyDirUsesTheResolvedDir) {
    // Guarding this one variable is enough, since it outranks XDG_DATA_HOME and HOME. The guard
    // restores it at the end of the body, before TearDown runs.
    EnvGuard guard({"VOLLEY_DATA_DIR"});
    setenv("VOLLEY_DATA_DIR", (dir_ + "/env").c_str(), 1);
    ASSERT_TRUE(store_.Open(""));
    EXPECT_EQ(store_.Path(), dir_ + "/env/player.db");
}

}  // namespace

// ---------------------------------------------------------------- totals, transactions, queue

namespace {

// A second connection to the same file holding the write lock until released.
class Locker {
public:
    // BEGIN IMMEDIATE takes the write lock but, in WAL mode, still lets others read. With
    // exclusive, locking_mode is set before the first access and a table is created, so other
    // connections can't even read the file.
    explicit Locker(const std::string& path, bool exclusive = false) {
        sqlite3_open(path.c_str(), &db_);
        if (exclusive) sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        ok_ = sqlite3_exec(db_, exclusive ? "BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS lk(x);" : "BEGIN IMMEDIATE",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Locker() { Release(); }
    bool ok() const { return ok_; }
    // In exclusive locking mode the commit doesn't give up the file, closing the connection does.
    // Clearing db_ makes a second call harmless, as when the destructor follows an explicit
    // Release.
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// What another program sees in the file right now (not through the store's queue).
std::optional<long long> IntOnDisk(const std::string& path, const std::string& key) {
    // Opens its own read-only connection, so it sees committed rows and not what the store still
    // holds in its queue. The result is empty if the key is missing or isn't stored as an int
    // (type 1).
    sqlite3* db = nullptr;
    std::optional<long long> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT ival FROM kv WHERE key=?1 AND type=1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) out = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Uses the steady clock, so a change of the system time during a test can't distort the measured
// wait.
double SecondsOf(const std::function<void()>& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// CPU time of this thread, in seconds.
double ThreadCpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_THREAD, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

}  // namespace

// The stored value is brought into the range before the delta is added, and the sum is limited
// again. For "negative", -50 first becomes 0 and then 1; limiting only the sum -49 would give 0.
// The "huge" delta doesn't fit in an int, so the sum has to be formed in a wider type.
TEST_F(StoreTest, AddIntSaturatesAndKeepsAWrongTypedValueAside) {
    ASSERT_TRUE(store_.Open(dir_));
    struct Case { const char* key; std::function<void()> seed; long long delta; int def, min, max, want; };
    const Case cases[] = {
        {"fresh", [] {}, 5, 0, 0, INT_MAX, 5},
        {"top", [&] { store_.SetInt("top", INT_MAX - 2); }, 10, 0, 0, INT_MAX, INT_MAX},
        {"floor", [&] { store_.SetInt("floor", 3); }, -10, 0, 0, INT_MAX, 0},
        {"negative", [&] { store_.SetInt("negative", -50); }, 1, 0, 0, INT_MAX, 1},
        {"level", [] {}, 1, 1, 1, 927, 2},
        {"huge", [] {}, 1LL << 50, 0, 0, INT_MAX, INT_MAX},
        {"text", [&] { store_.SetString("text", "twelve"); }, 2, 0, 0, INT_MAX, 2},
    };
    for (auto& c : cases) {
        c.seed();
        EXPECT_EQ(store_.AddInt(c.key, c.delta, c.def, c.min, c.max), c.want) << c.key;
        EXPECT_EQ(store_.GetInt(c.key, -1), c.want) << c.key;
    }
    EXPECT_EQ(store_.GetString("text.aside-string"), "twelve") << "the wrong-typed value is kept, not overwritten";
}

TEST_F(StoreTest, ConcurrentInstancesLoseNoIncrement) {
    { ASSERT_TRUE(store_.Open(dir_)); store_.Close(); }
    // Six processes with 60 rounds each give 360 for CountPlay and Gem, and 1080 for Coin at 3 a
    // round. A lost update would leave one of these totals short.
    constexpr int kProcs = 6, kAdds = 60;
    fflush(nullptr);
    std::vector<pid_t> kids;
    for (int p = 0; p < kProcs; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetQuiet(true);
            Store s;
            if (!s.Open(dir_)) _exit(2);
            for (int i = 0; i < kAdds; ++i) {
                s.AddInt("CountPlay", 1, 0, 0, INT_MAX);
                // The increment outside and the pair inside a transaction compete for the same
                // lock. Either form may be queued for a while, but both have to land.
                s.Transaction([&] { s.AddInt("Coin", 3, 0, 0, INT_MAX); s.AddInt("Gem", 1, 0, 0, INT_MAX); });
            }
            s.Close();
            // Close flushes the queue. If something is still waiting after that, the child exits
            // with 3, which points at the flush and not at the adding.
            _exit(s.Queued() == 0 ? 0 : 3);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_EQ(store_.GetInt("CountPlay"), kProcs * kAdds);
    EXPECT_EQ(store_.GetInt("Coin"), 3 * kProcs * kAdds);
    EXPECT_EQ(store_.GetInt("Gem"), kProcs * kAdds);
}

// Checking the balance, then subtracting, let two instances spend the same coins.
TEST_F(StoreTest, ConcurrentInstancesNeverSpendTheSameCoins) {
    { ASSERT_TRUE(store_.Open(dir_)); store_.SetInt("Coin", 150); store_.Close(); }
    constexpr int kProcs = 6, kTries = 1000;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fflush(nullptr);
    std::vector<pid_t> kids;
    for (int p = 0; p < kProcs; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            Log::SetQuiet(true);
            Store s;
            if (!s.Open(dir_)) _exit(2);
            // A spend may give way to another instance's lock; keep trying until the
            // coins are gone, so the check is about what is spent, not about timing.
            int taken = 0;
            for (int i = 0; i < kTries; ++i) {
                // A refused spend changes nothing and isn't counted, so taken holds just the coins
                // this process really got. The loop ends early once the balance reads 0.
                if (s.SpendInt("Coin", 1, 0)) ++taken;
                else if (s.GetInt("Coin", -1) == 0) break;
            }
            s.Close();
            if (write(fds[1], &taken, sizeof taken) != sizeof taken) _exit(3);
            _exit(0);
        }
        kids.push_back(pid);
    }
    // The children hold the remaining write ends. Reading until end of file therefore gathers
    // every count and ends when the last child has exited, with no need to know how many have
    // reported.
    close(fds[1]);
    int total = 0, taken = 0;
    while (read(fds[0], &taken, sizeof taken) == sizeof taken) total += taken;
    close(fds[0]);
    for (pid_t pid : kids) waitpid(pid, nullptr, 0);
    ASSERT_TRUE(store_.Open(dir_));
    // Both directions matter: a total above 150 would mean that a coin was spent twice, and a
    // lower one that coins vanished or were left over.
    EXPECT_EQ(total, 150) << "exactly what there was is spent";
    EXPECT_EQ(store_.GetInt("Coin", -1), 0);
    EXPECT_FALSE(store_.SpendInt("Coin", 1, 0));
}

TEST_F(StoreTest, AWriteUnderAnotherProgramsLockWaitsInTheQueueAndLandsLater) {
    ASSERT_TRUE(store_.Open(dir_));
    store_.SetInt("Coin", 10);
    Locker lock(Db());
    ASSERT_TRUE(lock.ok());
    // Three kinds of write meet the lock: a set, an add and a transaction. Each ends up in the
    // queue, and reads answer from the file plus the queue, so CountPlay shows 1 + 1 = 2 while the
    // file still has neither.
    double took = SecondsOf([&] {
        store_.SetInt("Coin", 25);
        store_.AddInt("CountPlay", 1, 0, 0, INT_MAX);
        store_.Transaction([&] {
            store_.SetInt("BestScore", 900);
            store_.AddInt("CountPlay", 1, 0, 0, INT_MAX);
        });
    });
    EXPECT_LT(took, 1.0) << "a frame must not wait seconds on a lock";
    EXPECT_EQ(store_.GetInt("Coin"), 25) << "the game sees its own writes at once";
    EXPECT_EQ(store_.GetInt("CountPlay"), 2);
    EXPECT_EQ(store_.GetInt("BestScore"), 900);
    EXPECT_GT(store_.Queued(), 0u);
    // The other connection still reads the old 10, which proves that the 25 seen by the game comes
    // from the queue.
    EXPECT_EQ(IntOnDisk(Db(), "Coin"), 10);
    EXPECT_TRUE(store_.SaveProblem().empty()) << "a short lock is not a problem for the player";

    lock.Release();
    EXPECT_TRUE(store_.Flush());
    EXPECT_EQ(store_.Queued(), 0u);
    EXPECT_EQ(IntOnDisk(Db(), "Coin"), 25);
    EXPECT_EQ(IntOnDisk(Db(), "CountPlay"), 2);
    EXPECT_EQ(IntOnDisk(Db(), "BestScore"), 900);
}

TEST_F(StoreTest, QueuedWritesAreFlushedAtClose) {
    ASSERT_TRUE(store_.Open(dir_));
    {
        Locker lock(Db());
        ASSERT_TRUE(lock.ok());
        store_.SetString("NickName", "queued");
        store_.AddInt("CountPlay", 4, 0, 0, INT_MAX);
    }  // released: the close flushes
    // No call of the store happens between the release of the lock and this Close, so it is Close
    // that has to write what is queued.
    store_.Close();
    EXPECT_EQ(IntOnDisk(Db(), "CountPlay"), 4);
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_EQ(store_.GetString("NickName"), "queued");
}

TEST_F(StoreTest, AFullDiskIsToldAndTheWritesLandOnceThereIsRoom) {
    ASSERT_TRUE(store_.Open(dir_));
    store_.SetInt("Coin", 1);
    int pages = 0;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(store_.Handle(), "PRAGMA page_count", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) pages = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    ASSERT_GT(pages, 0);
    // Capping the file at its present page count makes SQLite report a full disk as soon as a page
    // must be added. The limit belongs to the connection and isn't saved, so it has to be set on
    // the store's own handle.
    sqlite3_exec(store_.Handle(), ("PRAGMA max_page_count=" + std::to_string(pages)).c_str(), nullptr, nullptr,
                 nullptr);
    const std::string big(64 * 1024, 'x');
    store_.SetString("Big", big);
    EXPECT_EQ(store_.SaveProblem(), "the disk is full");
    EXPECT_EQ(store_.GetString("Big"), big);
    // Though small, this add comes after the big value that couldn't be written. It must still be
    // counted in reads, 1 + 2 = 3, and must land once the limit is raised.
    store_.AddInt("Coin", 2, 0, 0, INT_MAX);
    EXPECT_EQ(store_.GetInt("Coin"), 3);

    sqlite3_exec(store_.Handle(), "PRAGMA max_page_count=1000000", nullptr, nullptr, nullptr);
    EXPECT_TRUE(store_.Flush());
    EXPECT_TRUE(store_.SaveProblem().empty());
    EXPECT_EQ(IntOnDisk(Db(), "Coin"), 3);
}

TEST_F(StoreTest, AReadOnlyFileIsDetectedAtOpenAndNothingIsLostInTheSession) {
    {
        Store s;
        ASSERT_TRUE(s.Open(dir_));
        s.SetInt("Coin", 40);
    }
    const std::string before = ReadBytes(Db());
    // The immutable flag stops root as well, which plain file permissions would not. Setting it
    // needs privileges and support from the file system, so the test is skipped where the command
    // fails.
    if (std::system(("chattr +i '" + Db() + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "no chattr here";
    // Clears the flag when the body ends, even after a failed assertion. If it stayed set,
    // TearDown couldn't delete the file.
    struct Unlock {
        std::string p;
        ~Unlock() { std::system(("chattr -i '" + p + "'").c_str()); }
    } unlock{Db()};

    // The result isn't checked, because the store may either open the file for reading or run in
    // memory. What holds in both cases is the message, the session's own values and an unchanged
    // file.
    store_.Open(dir_);
    EXPECT_TRUE(store_.ReadOnly() || store_.InMemory());
    EXPECT_EQ(store_.SaveProblem(), "the save file is read-only");
    if (store_.ReadOnly()) {
        EXPECT_EQ(store_.GetInt("Coin"), 40) << "what was saved still shows";
    }
    store_.SetInt("Coin", 55);
    EXPECT_EQ(store_.GetInt("Coin"), 55) << "the session goes on with its own figures";
    store_.Close();
    EXPECT_EQ(ReadBytes(Db()), before);
}

TEST_F(StoreTest, ALockHeldThroughTheOpenIsToldNotHidden) {
    { ASSERT_TRUE(store_.Open(dir_)); store_.SetInt("Coin", 7); store_.Close(); }
    // The exclusive form is needed here. With just the write lock held, the store could still open
    // the file and read it.
    Locker lock(Db(), /*exclusive=*/true);
    ASSERT_TRUE(lock.ok());
    EXPECT_FALSE(store_.Open(dir_));
    EXPECT_EQ(store_.SaveProblem(), "the save file is locked by another program");
}

// A session that ran detached because of a lock used to try the file once at exit, without
// waiting: a lock let go a moment later still lost the whole session.
TEST_F(StoreTest, AtExitADetachedSessionWaitsForTheLockThatKeptTheFileClosed) {
    { ASSERT_TRUE(store_.Open(dir_)); store_.SetInt("Coin", 7); store_.Close(); }
    // The round in which the lock is never released comes first. It loses its 5 coins and leaves 7
    // in the file, so the second round starts from the same balance and must end at 7 + 5 = 12.
    for (bool letGo : {false, true}) {
        auto lock = std::make_unique<Locker>(Db(), /*exclusive=*/true);
        ASSERT_TRUE(lock->ok());
        EXPECT_FALSE(store_.Open(dir_));
        ASSERT_TRUE(store_.Detached());
        store_.AddInt("Coin", 5, 0, 0, INT_MAX);
        Log::ClearCaptured();
        std::thread release;
        // The lock goes half a second into Close, so a single attempt at the start would miss it.
        // Close has to keep trying for the session to land.
        if (letGo) release = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            lock->Release();
        });
        const double cpu0 = ThreadCpuSeconds();
        const double wall = SecondsOf([&] { store_.Close(); });
        const double cpu = ThreadCpuSeconds() - cpu0;
        // The thread uses the lock object, so it must be joined before the object is destroyed.
        if (release.joinable()) release.join();
        lock.reset();
        bool lost = false;
        for (auto& l : Log::Captured()) lost |= l.text.find("could not be saved") != std::string::npos;
        // A loop that polled without sleeping would use nearly as much CPU as wall time. A quarter
        // leaves room for the work of the attempts themselves.
        EXPECT_LT(cpu, 0.25 * wall) << "the wait sleeps";
        if (letGo) {
            EXPECT_FALSE(lost);
            EXPECT_EQ(IntOnDisk(Db(), "Coin"), 12) << "the session landed once the lock went";
        } else {
            EXPECT_GE(wall, 2.0) << "it waited for the lock";
            EXPECT_LT(wall, 10.0);
            EXPECT_TRUE(lost) << "it says what is lost";
            EXPECT_EQ(IntOnDisk(Db(), "Coin"), 7);
        }
    }
}

TEST_F(StoreTest, ALockReleasedDuringTheOpenIsWaitedFor) {
    { ASSERT_TRUE(store_.Open(dir_)); store_.SetInt("Coin", 7); store_.Close(); }
    auto lock = std::make_unique<Locker>(Db(), /*exclusive=*/true);
    ASSERT_TRUE(lock->ok());
    std::thread release([&] {
        // Open has to outlast these 600 ms. Giving up sooner would return false and start a
        // session detached from the file.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        lock->Release();
    });
    EXPECT_TRUE(store_.Open(dir_));
    release.join();
    EXPECT_EQ(store_.GetInt("Coin"), 7);
    EXPECT_TRUE(store_.SaveProblem().empty());
}

// ---------------------------------------------------------------- moving a corrupt set aside

namespace {
int g_dieAtStep = 0;
// The store calls this as it moves a set of files aside. Exit code 0 tells the parent that the
// chosen step was reached, while the child ends with 9 if the hook never fired.
void DieAtStep(int step) {
    if (step == g_dieAtStep) _exit(0);
}

// Another program's database (so it is moved aside) whose last rows are only in its WAL.
void MakeForeignDbWithWal(const std::string& path, int rows) {
    // The database is written in a child process, since a normal close by the last connection
    // would copy the log into the main file and delete it. Exiting without a close leaves the rows
    // where this test needs them.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA application_id=4321; CREATE TABLE notes(n INTEGER);",
                     nullptr, nullptr, nullptr);
        for (int i = 0; i < rows; ++i)
            sqlite3_exec(db, ("INSERT INTO notes VALUES(" + std::to_string(i) + ")").c_str(), nullptr, nullptr,
                         nullptr);
        _exit(0);  // no close: no checkpoint, the rows stay in the WAL
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

// Returns -1 if the file can't be opened or has no notes table, and 0 for an empty table, so a
// lost log can be told from an unusable copy. Opening the file also takes in a -wal beside it.
int NotesIn(const std::string& path) {
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM notes", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}
}  // namespace

// The main file used to go first: a kill before its -wal followed left the WAL under the
// live name, and the next open dropped the committed frames of the copy set aside.
TEST_F(StoreTest, AKillAtAnyStepOfMovingASetAsideLosesNothing) {
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        std::error_code ec;
        // Each step starts from an empty directory, so the one aside file expected below belongs
        // to this round. The store was closed at the end of the previous round.
        for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path(), ec);
        MakeForeignDbWithWal(Db(), 25);
        ASSERT_TRUE(fs::exists(Db() + "-wal"));
        ASSERT_EQ(NotesIn("file:" + Db() + "?mode=ro"), 25);

        fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetQuiet(true);
            // Set in the child after the fork, so the parent's copies stay as they were and its
            // own Open below runs to the end.
            g_dieAtStep = step;
            Store::moveStepHookForTests = &DieAtStep;
            Store s;
            s.Open(dir_);
            _exit(9);  // the hook did not fire
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "killed at step " << step;

        // This Open finds the half-moved set and has to finish the job: one set aside, with its
        // log beside it, and a fresh store under the live name.
        ASSERT_TRUE(store_.Open(dir_));
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        store_.SetInt("fresh", 1);
        store_.Close();
        // Counting through SQLite checks main file and log as a pair. The 25 rows appear only if
        // the log ended up under the name that matches this copy.
        EXPECT_EQ(NotesIn(aside[0]), 25) << "every committed row of the set aside is still there";
        EXPECT_FALSE(fs::exists(Db() + ".moving-aside"));
    }
}

// ---------------------------------------------------------------- decisions under the lock

namespace {
// The row write (counted from the WriteFaults' start) from which writes fail as a full disk
// (0: none), and the one at which the process dies (0: none).
int g_failFrom = 0, g_killAt = 0, g_written = 0;
// Installs a hook that the store asks before each row write, and removes it when the scope ends.
// The lambda captures nothing and keeps its state in the globals, which the constructor sets back
// to zero.
struct WriteFaults {
    WriteFaults() {
        g_failFrom = g_killAt = g_written = 0;
        Store::writeHookForTests = [](int) {
            ++g_written;
            if (g_killAt && g_written >= g_killAt) _exit(0);
            // The count is raised first, so the first write is number 1. Once the limit is
            // reached, every later write fails too, until the test sets g_failFrom back to 0.
            return g_failFrom && g_written >= g_failFrom ? SQLITE_FULL : SQLITE_OK;
        };
    }
    ~WriteFaults() { Store::writeHookForTests = nullptr; }
};

bool LogSays(const std::string& text) {
    for (auto& l : Log::Captured())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}
}  // namespace

// A spend that could not get the lock used to decide on its own view and queue the
// decrement, so two instances could spend the same coins.
TEST_F(StoreTest, ASpendThatCannotGetTheLockIsRefusedNotDecidedOnAStaleView) {
    ASSERT_TRUE(store_.Open(dir_));
    store_.SetInt("Coin", 100);
    {
        Locker lock(Db());
        ASSERT_TRUE(lock.ok());
        const double took = SecondsOf([&] { EXPECT_FALSE(store_.SpendInt("Coin", 30, 0)); });
        EXPECT_LT(took, 1.5) << "a purchase waits a few lock waits, not seconds";
        EXPECT_EQ(store_.GetInt("Coin"), 100);
        EXPECT_EQ(store_.Queued(), 0u) << "nothing decided, nothing queued";
        bool ran = false;
        // Without the lock, the callback isn't run at all. A decision made on values that another
        // instance may be changing would be worthless, so there is nothing to undo either.
        EXPECT_FALSE(store_.Decide([&] { ran = true; }));
        EXPECT_FALSE(ran);
    }
    EXPECT_EQ(IntOnDisk(Db(), "Coin"), 100);
    EXPECT_TRUE(store_.SpendInt("Coin", 30, 0));
    EXPECT_EQ(IntOnDisk(Db(), "Coin"), 70);
    // The purchase before left 100 - 30 = 70, so 71 is one coin too many. The refusal must leave
    // the balance as it is.
    EXPECT_FALSE(store_.SpendInt("Coin", 71, 0));
    EXPECT_EQ(IntOnDisk(Db(), "Coin"), 70);
}

// Every write, transaction, purchase and score of every frame used to wait out its own lock
// wait while another program held the lock: the frames spent nearly all their time waiting.
TEST_F(StoreTest, AHeldLockIsWaitedForOnceNotAtEveryFrameAndTheExitWaitSleeps) {
    ASSERT_TRUE(store_.Open(dir_));
    store_.SetInt("Coin", 100);
    ASSERT_EQ(sqlite3_exec(store_.Handle(), "CREATE TABLE IF NOT EXISTS extra(x)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Locker lock(Db());
    ASSERT_TRUE(lock.ok());
    for (int frame = 0; frame < 20; ++frame) {
        store_.SetInt("BestScore", frame);
        store_.AddInt("CountPlay", 1, 0, 0, INT_MAX);
        store_.Transaction([&] { store_.AddInt("Exp", 10, 0, 0, INT_MAX); });
        EXPECT_FALSE(store_.SpendInt("Coin", 10, 0)) << "refused under the lock";
        // An engine part with a table of its own in the same file (the scores stand-in).
        sqlite3_exec(store_.Handle(), "INSERT INTO extra VALUES(1)", nullptr, nullptr, nullptr);
        store_.Pump();
    }
    // Twenty frames make over a hundred attempts at the held lock. The limit leaves room for about
    // one short wait in total, so later attempts must give up at once.
    EXPECT_LE(store_.LockWaitSeconds(), 0.15) << "one wait for the held lock, not one per frame";
    EXPECT_EQ(store_.GetInt("CountPlay"), 20) << "nothing is lost meanwhile";

    lock.Release();
    EXPECT_TRUE(store_.Flush());
    EXPECT_EQ(IntOnDisk(Db(), "CountPlay"), 20);
    // A write has landed: a short lock by another instance is waited for again.
    const double before = store_.LockWaitSeconds();
    {
        Locker again(Db());
        store_.SetInt("BestScore", 99);
    }
    // The successful flush renews the store's patience. The new lock must cost a real wait of
    // about a tenth of a second, or brief overlaps with another instance would push every write
    // into the queue.
    EXPECT_GE(store_.LockWaitSeconds() - before, 0.09);

    // At exit the store waits a bounded time for a held lock, sleeping, and says what is lost.
    Locker atExit(Db());
    ASSERT_TRUE(atExit.ok());
    store_.AddInt("CountPlay", 5, 0, 0, INT_MAX);
    const double cpu0 = ThreadCpuSeconds();
    const double wall = SecondsOf([&] { store_.Close(); });
    const double cpu = ThreadCpuSeconds() - cpu0;
    EXPECT_GE(wall, 2.0) << "it waits for the lock";
    EXPECT_LT(wall, 10.0) << "but not for ever";
    EXPECT_LT(cpu, 0.25 * wall) << "the wait sleeps: " << cpu << " s of CPU in " << wall << " s";
    bool told = false;
    for (auto& l : Log::Captured()) told |= l.text.find("could not be saved") != std::string::npos;
    EXPECT_TRUE(told);
}

TEST_F(StoreTest, ADecisionWhoseCommitFailsKeepsNoneOfItsWrites) {
    ASSERT_TRUE(store_.Open(dir_));
    store_.SetInt("Coin", 100);
    {
        Locker lock(Db());
        store_.SetInt("BestScore", 5);  // queued behind the lock
    }
    ASSERT_EQ(store_.Queued(), 1u);
    WriteFaults faults;
    // Trace: write 1 is the queued BestScore, write 2 takes the price, write 3 grants the item and
    // fails. The whole transaction rolls back, so BestScore returns to the queue while the two
    // writes of the decision are dropped.
    g_failFrom = 3;  // the queued write, the price, then the item fails
    EXPECT_FALSE(store_.Decide([&] {
        store_.AddInt("Coin", -30, 0, 0, INT_MAX);
        store_.SetInt("ball 3", 1);
    }));
    EXPECT_EQ(store_.GetInt("Coin"), 100) << "the price goes with the item";
    EXPECT_FALSE(store_.Has("ball 3"));
    EXPECT_EQ(store_.GetInt("BestScore"), 5) << "what was queued before stays queued";
    EXPECT_EQ(store_.Queued(), 1u);
    EXPECT_EQ(IntOnDisk(Db(), "Coin"), 100);
    EXPECT_EQ(store_.SaveProblem(), "the disk is full");

    g_failFrom = 0;
    // With the fault gone, the same decision succeeds. It carries the older queued write with it,
    // so BestScore lands now as well and the disk message is withdrawn.
    EXPECT_TRUE(store_.Decide([&] {
        store_.AddInt("Coin", -30, 0, 0, INT_MAX);
        store_.SetInt("ball 3", 1);
    }));
    EXPECT_EQ(IntOnDisk(Db(), "Coin"), 70);
    EXPECT_EQ(IntOnDisk(Db(), "ball 3"), 1);
    EXPECT_EQ(IntOnDisk(Db(), "BestScore"), 5);
    EXPECT_TRUE(store_.SaveProblem().empty());
}

TEST_F(StoreTest, AKillAtAnyWriteOfADecisionLeavesAllOfItOrNone) {
    { ASSERT_TRUE(store_.Open(dir_)); store_.SetInt("Coin", 100); store_.Close(); }
    // The decision makes three writes, so the points up to 3 fall inside it, and 4 lies beyond
    // them. The exit code says whether the kill happened, and the checks follow from that.
    for (int killAt = 1; killAt <= 4; ++killAt) {
        fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Log::SetQuiet(true);
            Store s;
            if (!s.Open(dir_)) _exit(2);
            WriteFaults faults;
            g_killAt = killAt;
            s.Decide([&] {
                s.AddInt("Coin", -10, 0, 0, INT_MAX);
                s.SetInt("ball " + std::to_string(killAt), 1);
                s.AddInt("Gem", 1, 0, 0, INT_MAX);
            });
            _exit(1);  // no kill: the decision is whole on disk
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const bool killed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // The balance is read from the file before store_ opens it, so it shows what the dead
        // process left behind.
        const long long coin = IntOnDisk(Db(), "Coin").value_or(-1);
        ASSERT_TRUE(store_.Open(dir_));
        const bool granted = store_.Has("ball " + std::to_string(killAt));
        store_.Close();
        if (killed) EXPECT_FALSE(granted) << "killed at write " << killAt << ": nothing of the decision lands";
        else EXPECT_TRUE(granted);
        // The pairs 90 with the item and 100 without it are the two valid outcomes. Anything else
        // would mean paying for nothing or getting the item for free.
        EXPECT_EQ(coin, granted ? 90 : 100) << "paid exactly when granted (write " << killAt << ")";
        // Back to the start for the next point.
        ExecOn(Db(), "UPDATE kv SET ival=100 WHERE key='Coin'; DELETE FROM kv WHERE key LIKE 'ball %' OR key='Gem'");
    }
}

// A write made while older ones were still queued must not overtake them, and queued Adds
// must not be lost under a later write of the same key.
TEST_F(StoreTest, WritesAfterALockAreAppliedInOrderBehindWhatWasQueued) {
    ASSERT_TRUE(store_.Open(dir_));
    store_.SetInt("Coin", 10);
    {
        Locker lock(Db());
        ASSERT_TRUE(lock.ok());
        store_.SetInt("Coin", 25);
        store_.AddInt("CountPlay", 1, 0, 0, INT_MAX);
        store_.Transaction([&] { (void)store_.GetInt("Coin"); });  // a read inside, then the busy BEGIN told
        // SQLite's error text belongs to the latest call on the connection, and after a successful
        // call it reads "not an error". The message must therefore be taken when the BEGIN fails,
        // not after the read inside the transaction.
        EXPECT_TRUE(LogSays("database is locked")) << "the busy lock is named";
        EXPECT_FALSE(LogSays("not an error"));
    }
    // The lock is gone but the queue still holds Coin = 25 and one add. The new 30 has to go
    // behind them: written ahead, it would later be replaced by the old 25. The two adds must come
    // to 2.
    store_.SetInt("Coin", 30);
    store_.AddInt("CountPlay", 1, 0, 0, INT_MAX);
    store_.SetInt("Gem", 4);
    EXPECT_EQ(store_.GetInt("Coin"), 30);
    EXPECT_EQ(store_.GetInt("CountPlay"), 2);
    EXPECT_TRUE(store_.Flush());
    EXPECT_EQ(IntOnDisk(Db(), "Coin"), 30);
    EXPECT_EQ(IntOnDisk(Db(), "CountPlay"), 2);
    EXPECT_EQ(IntOnDisk(Db(), "Gem"), 4);
    store_.Close();
    ASSERT_TRUE(store_.Open(dir_));
    EXPECT_EQ(store_.GetInt("Coin"), 30);
    EXPECT_EQ(store_.GetInt("CountPlay"), 2);
}

// ---------------------------------------------------------------- hostile files

// A save file carrying a trigger used to hang the game for ever at its first write (or do
// whatever else its author wanted).
TEST_F(StoreTest, AFileWithATriggerOrAViewIsMovedAsideAndNothingOfItRuns) {
    const char* objects[] = {
        "CREATE TRIGGER wipe AFTER INSERT ON kv BEGIN DELETE FROM kv; END",
        "CREATE VIEW peek AS SELECT * FROM kv",
    };
    for (const char* object : objects) {
        { ASSERT_TRUE(store_.Open(dir_)); store_.SetInt("Coin", 9); store_.Close(); }
        // Added through a plain connection after the store has closed, so the rest of the file is
        // exactly what the store wrote itself.
        ExecOn(Db(), object);
        const double took = SecondsOf([&] {
            EXPECT_TRUE(store_.Open(dir_));
            // On the old file this write would fire the trigger, which deletes the rows of kv.
            // Reading 5 back shows that the write went to a fresh store.
            store_.SetInt("Coin", 5);
        });
        EXPECT_LT(took, 3.0);
        EXPECT_EQ(store_.GetInt("Coin"), 5);
        EXPECT_EQ(AsideFiles().size(), 1u) << object;
        store_.Close();
        // Empties the directory so that the next object again expects exactly one file set aside.
        for (const auto& f : fs::directory_iterator(dir_)) fs::remove(f.path());
    }
}

// The recursive query counts without end. It runs directly on the handle, so the limit must be
// part of the connection and not just of the store's own methods.
TEST_F(StoreTest, AStatementThatWorksWithoutEndIsStopped) {
    ASSERT_TRUE(store_.Open(dir_));
    // The budget counts the statement's steps, not seconds, so a loaded machine only makes
    // it slower; an endless statement would never return and the test would time out.
    const int rc = sqlite3_exec(store_.Handle(),
                                "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c",
                                nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_INTERRUPT);
    store_.SetInt("Coin", 3);  // the next statement has its own budget
    EXPECT_EQ(IntOnDisk(Db(), "Coin"), 3);
}

// The log used to grow to megabytes before a checkpoint, into whatever room a full disk had
// just been given.
TEST_F(StoreTest, TheWriteAheadLogStaysBounded) {
    ASSERT_TRUE(store_.Open(dir_));
    const std::string chunk(4000, 'x');
    // The 600 values of about 4000 bytes add up to some 2.4 MB, more than twice the limit below. A
    // log that was never folded back into the database would therefore fail the test.
    std::uintmax_t largest = 0;
    for (int i = 0; i < 600; ++i) {
        store_.SetString("Note" + std::to_string(i % 50), chunk + std::to_string(i));
        std::error_code ec;
        // On an error file_size returns the largest possible number, so a missing log would fail
        // the limit and not slip through as 0.
        largest = std::max(largest, fs::file_size(Db() + "-wal", ec));
    }
    EXPECT_LT(largest, 1024u * 1024u) << "bytes of log at most";
    // Keys repeat every 50 rounds. The last i below 600 with i % 50 == 7 is 557, so that is the
    // value which must remain.
    EXPECT_EQ(store_.GetString("Note7"), chunk + "557");
}

// ---------------------------------------------------------------- trouble at open

namespace {
int g_openFailures = 0, g_openCode = SQLITE_OK;
struct OpenFaults {
    OpenFaults(int times, int code) {
        g_openFailures = times;
        g_openCode = code;
        // Reports the chosen code for the first so many attempts and success after that. With 0
        // failures the hook changes nothing, which the lock case uses because its trouble is real.
        Store::openHookForTests = [] { return g_openFailures-- > 0 ? g_openCode : SQLITE_OK; };
    }
    ~OpenFaults() { Store::openHookForTests = nullptr; }
};
}  // namespace

// A passing problem at open used to leave the whole session on an empty in-memory store:
// nothing it did was saved, even after the cause went away.
TEST_F(StoreTest, AStoreThatCouldNotBeOpenedIsTriedAgainAndTheSessionLands) {
    struct Case {
        const char* what;
        std::function<void(std::unique_ptr<Locker>&)> cause;
        int failures, code;
        const char* told;
    };
    const Case cases[] = {
        {"a lock held through the open", [&](auto& lock) { lock = std::make_unique<Locker>(Db(), true); }, 0,
         SQLITE_OK, "the save file is locked by another program"},
        {"an I/O error at open", [](auto&) {}, 100, SQLITE_IOERR, "the save file can't be opened"},
        {"a full disk at open", [](auto&) {}, 100, SQLITE_FULL, "the disk is full"},
    };
    for (const Case& c : cases) {
        {
            Store s;
            ASSERT_TRUE(s.Open(dir_));
            s.SetInt("Coin", 40);
            s.SetInt("PlayerLevel", 12);
        }
        std::unique_ptr<Locker> lock;
        c.cause(lock);
        {
            OpenFaults faults(c.failures, c.code);
            EXPECT_FALSE(store_.Open(dir_)) << c.what;
            EXPECT_TRUE(store_.Detached()) << c.what;
            EXPECT_EQ(store_.SaveProblem(), c.told) << c.what;
            // The session: a reward, a value set blind over a stored one, a new value.
            store_.AddInt("Coin", 5, 0, 0, INT_MAX);
            store_.SetInt("PlayerLevel", 2);
            store_.SetString("NickName", "Mina");
            EXPECT_FALSE(store_.SpendInt("Coin", 1, 0)) << "no price is decided blind";
            EXPECT_FALSE(store_.Flush()) << c.what << ": still not there";
            // Ends the simulated trouble; in the lock case, it ends with the reset below. The next
            // Flush then has to reopen the file by itself, as the test doesn't call Open again.
            g_openFailures = 0;
        }
        lock.reset();
        EXPECT_TRUE(store_.Flush()) << c.what;
        EXPECT_FALSE(store_.Detached());
        EXPECT_TRUE(store_.SaveProblem().empty()) << c.what;
        EXPECT_EQ(store_.GetInt("Coin"), 45) << c.what;
        EXPECT_EQ(store_.GetInt("PlayerLevel"), 12) << c.what << ": the file keeps what the session set blind";
        EXPECT_EQ(IntOnDisk(Db(), "Coin"), 45) << c.what;
        store_.Close();
        ASSERT_TRUE(store_.Open(dir_));
        EXPECT_EQ(store_.GetString("NickName"), "Mina") << c.what;
        store_.Close();
        for (const auto& f : fs::directory_iterator(dir_)) fs::remove(f.path());
    }
}

// A read-only folder (as on a read-only mount) used to leave the player with nothing: the
// log's index could not be made beside the file.
TEST_F(StoreTest, AReadOnlyFolderStillShowsWhatWasSaved) {
    {
        Store s;
        ASSERT_TRUE(s.Open(dir_));
        s.SetInt("Coin", 40);
    }
    // Both the file and its folder are made immutable, so neither can the file be written nor a
    // -wal or -shm be created next to it.
    if (std::system(("chattr +i '" + Db() + "' '" + dir_ + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no chattr here";
    // Must run before TearDown, which could otherwise remove neither the file nor the folder.
    struct Unlock {
        std::string f, d;
        ~Unlock() { std::system(("chattr -i '" + f + "' '" + d + "'").c_str()); }
    } unlock{Db(), dir_};
    // Open returns true here although nothing can be saved, since the store does show the player's
    // file. Callers have to ask ReadOnly or SaveProblem to learn about the limit.
    EXPECT_TRUE(store_.Open(dir_));
    EXPECT_TRUE(store_.ReadOnly());
    EXPECT_EQ(store_.GetInt("Coin"), 40) << "what was saved still shows";
    EXPECT_EQ(store_.SaveProblem(), "the save file is read-only");
    store_.SetInt("Coin", 41);
    EXPECT_EQ(store_.GetInt("Coin"), 41);
    store_.Close();
}
