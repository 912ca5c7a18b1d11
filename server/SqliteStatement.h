#pragma once
// One prepared SQLite statement: values go in only as bound parameters. Throws
// std::runtime_error with SQLite's message when a call fails. Finalised when it goes.
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace server {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in SQLite.
    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, const std::string& text);
    SqliteStatement& BindBlob(int index, const std::string& bytes);
    SqliteStatement& BindNull(int index);

    // True while a row is there to read; false when done.
    bool Step();
    // Runs a statement that returns no rows; then it may be bound and run again.
    void Run();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

    // Runs plain SQL with no values in it (schema, pragmas, transactions).
    static void Exec(sqlite3* db, const char* sql);

private:
    void Check(int rc) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace server
