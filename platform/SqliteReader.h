// Read-only access to an SQLite database (the previous app's "gamedata"): prepared statements with
// bound values only, typed columns that may be null. Every failure throws SqliteError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SqliteReader {
  public:
    // One prepared statement; lives no longer than the reader that made it.
    class Statement {
      public:
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&& other) noexcept;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();

        // Parameters are numbered from 1 ("?1" or the n-th "?"); named ones through ParameterIndex.
        Statement& Bind(int index, std::int64_t value);
        Statement& Bind(int index, double value);
        Statement& Bind(int index, std::string_view text);
        Statement& BindNull(int index);
        int ParameterIndex(std::string_view name) const;  // ":name"; 0 when there is none.

        bool Step();   // True while a row is ready; false once the statement is done.
        void Reset();  // Back to before the first row; bindings stay.

        int ColumnCount() const;
        std::string ColumnName(int column) const;      // Columns are numbered from 0.
        int ColumnIndex(std::string_view name) const;  // -1 when there is no such column.
        bool IsNull(int column) const;
        // The column of the current row in the requested type (SQLite's own conversion from the stored
        // type); nullopt when the value is NULL.
        std::optional<std::int64_t> GetInt64(int column) const;
        std::optional<double> GetDouble(int column) const;
        std::optional<std::string> GetText(int column) const;

      private:
        friend class SqliteReader;
        Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
        void CheckColumn(int column) const;
        void CheckBind(int result, int index) const;
        sqlite3* db_ = nullptr;
        sqlite3_stmt* stmt_ = nullptr;
        bool hasRow_ = false;
    };

    // Opens the file read-only (never creating it) and checks that it is a database. With immutable,
    // SQLite also takes no locks and assumes nobody changes the file meanwhile.
    static SqliteReader Open(const std::filesystem::path& file, bool immutable = false);

    SqliteReader(SqliteReader&& other) noexcept;
    SqliteReader& operator=(SqliteReader&& other) noexcept;
    SqliteReader(const SqliteReader&) = delete;
    SqliteReader& operator=(const SqliteReader&) = delete;
    ~SqliteReader();

    // One SQL statement with "?" parameters; statements that would change the database are refused.
    Statement Prepare(std::string_view sql);
    bool HasTable(std::string_view table);
    const std::filesystem::path& File() const { return file_; }

  private:
    SqliteReader(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
};

}  // namespace platform
