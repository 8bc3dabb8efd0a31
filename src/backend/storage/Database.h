#pragma once
#include "base/JsonMapping.h"

#include <filesystem>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace Backend {

/// One SQLite file. Statements are constants, prepared once; values go in through `?` only. A value is anything that
/// `ToJson` takes: records and lists are stored as JSON text. Failures throw `Io`.
class Database {
public:
    using Row = std::vector<Json>;

    explicit Database(const std::filesystem::path& file);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    /// Several statements without values, for `CREATE TABLE IF NOT EXISTS`.
    void Define(const char* statements);

    template <class... Values> std::vector<Row> Run(const char* statement, const Values&... values) {
        return RunWith(statement, {ToJson(values)...});
    }
    /// The first column of the first row; null when there is no row.
    template <class... Values> Json Scalar(const char* statement, const Values&... values) {
        std::vector<Row> rows = Run(statement, values...);
        return rows.empty() ? Json() : std::move(rows[0].at(0));
    }

    /// Small values of the back end's own, by name; null when unset.
    Json Setting(const std::string& name);
    void SetSetting(const std::string& name, const Json& value);

    void Begin() { Run("BEGIN"); }
    void Commit() { Run("COMMIT"); }
    /// Harmless when a failure has already ended the transaction.
    void RollBack();

private:
    std::vector<Row> RunWith(const char* statement, const std::vector<Json>& values);
    sqlite3_stmt* Prepared(const char* statement);
    void Check(int result) const;

    sqlite3* _connection = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> _statements;
};

} // namespace Backend
