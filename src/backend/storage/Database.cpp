/*
 * Keeps one SQLite connection and a cache of prepared statements for all callers. Run and Scalar
 * turn their arguments into Json and reach RunWith, which fetches the statement from Prepared,
 * binds the values, steps through the rows and copies each cell out. Result codes pass through
 * Check, which turns a failure into an exception.
 */
#include "backend/storage/Database.h"

#include "base/ScopeExit.h"

#include <sqlite3.h>

namespace Backend {
namespace {

// Integers are tested before numbers in general, so a whole number is bound as 64 bits and not
// through a double. A bool becomes 0 or 1 and reads back as an integer.
int Bind(sqlite3_stmt* statement, int place, const Json& value) {
    if (value.IsNull()) return sqlite3_bind_null(statement, place);
    if (value.IsBool()) return sqlite3_bind_int(statement, place, value.AsBool());
    if (value.IsInteger()) return sqlite3_bind_int64(statement, place, value.AsInt64());
    if (value.IsNumber()) return sqlite3_bind_double(statement, place, value.AsDouble());
    const std::string text = value.IsText() ? value.AsText() : value.ToString();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; `text` is gone when this function
    // returns, before the statement is stepped.
    return sqlite3_bind_text64(statement, place, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

Json Column(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    default:
        // The text is fetched before its length, because fetching may convert the cell, and the
        // length must be that of the converted UTF-8.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return std::string(text, sqlite3_column_bytes(statement, column));
    }
}

} // namespace

Database::Database(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &_connection) != SQLITE_OK) {
        // SQLite hands out a connection even when opening fails, and the destructor does not run
        // for a constructor that throws. The guard closes it after the message has been read from
        // it.
        const ScopeExit closing{[this] { sqlite3_close(_connection); }};
        throw Error(ErrorKind::Io, "Cannot open " + file.string() + ": " + sqlite3_errmsg(_connection));
    }
    // A commit survives any end of this process; only a power cut can lose the last ones.
    // The players' records are large; holding the pages of the busy ones spares reading them again for each request.
    Define("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA busy_timeout = 2000;"
           "PRAGMA cache_size = -65536;"
           "CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value TEXT NOT NULL)");
}

Database::~Database() {
    // Statements go first: sqlite3_close refuses a connection that still has some.
    for (const auto& [text, statement] : _statements) sqlite3_finalize(statement);
    sqlite3_close(_connection);
}

void Database::Check(int result) const {
    if (result != SQLITE_OK && result != SQLITE_DONE)
        throw Error(ErrorKind::Io, std::string("The database failed: ") + sqlite3_errmsg(_connection));
}

void Database::Define(const char* statements) {
    Check(sqlite3_exec(_connection, statements, nullptr, nullptr, nullptr));
}

sqlite3_stmt* Database::Prepared(const char* statement) {
    // The key is the pointer, not the characters, so a statement must be a constant that outlives
    // the database object. If preparing fails the entry stays null, and the next call tries again.
    sqlite3_stmt*& prepared = _statements[statement];
    if (!prepared) Check(sqlite3_prepare_v3(_connection, statement, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr));
    return prepared;
}

std::vector<Database::Row> Database::RunWith(const char* text, const std::vector<Json>& values) {
    sqlite3_stmt* statement = Prepared(text);
    // Runs on a throw too. A cached statement that was stepped and not reset would refuse new
    // values at its next use.
    const ScopeExit reset{[statement] { sqlite3_reset(statement); }};
    for (int place = 1; const Json& value : values) Check(Bind(statement, place++, value));

    std::vector<Row> rows;
    int result = 0;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        Row& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.push_back(Column(statement, column));
    }
    Check(result);
    return rows;
}

void Database::RollBack() {
    // Autocommit is on when no transaction is open, and ROLLBACK would then be an error.
    if (!sqlite3_get_autocommit(_connection)) Run("ROLLBACK");
}

Json Database::Setting(const std::string& name) {
    const Json stored = Scalar("SELECT value FROM settings WHERE name = ?", name);
    return stored.IsNull() ? Json() : Json::Parse(stored.AsText());
}

void Database::SetSetting(const std::string& name, const Json& value) {
    Run("INSERT OR REPLACE INTO settings VALUES (?, ?)", name, value.ToString());
}

} // namespace Backend
