// libsqlite3 behind the read-only reader.
#include "platform/SqliteReader.h"

#include <sqlite3.h>

#include <utility>

#include "platform/AsciiText.h"
#include "platform/SqliteLibrary.h"

namespace platform {
namespace {

// The library is opened by the first database read (a null handle needs no call: closing one is a no-op).
const SqliteLibrary& Sqlite() {
    return SqliteLibrary::Get();
}

// errmsg describes the latest call on the connection, so nothing else may use db between the
// failure and this.
[[noreturn]] void Throw(sqlite3* db, const std::string& what) {
    std::string message = "SQLite: " + what;
    if (db != nullptr) {
        message += ": ";
        message += Sqlite().errmsg(db);
    }
    throw SqliteError(message);
}

// file: URIs need the path percent-encoded where it holds URI characters.
std::string FileUri(const std::filesystem::path& file) {
    return "file:" + AsciiText::PercentEncode(std::filesystem::absolute(file).string(), "/") + "?immutable=1";
}

}  // namespace

SqliteReader SqliteReader::Open(const std::filesystem::path& file, bool immutable) {
    std::error_code ec;
    // With an error_code the check returns false instead of throwing a filesystem_error, so
    // callers see only SqliteError here.
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw SqliteError("SQLite: no database file at '" + file.string() + "'");
    }
    sqlite3* db = nullptr;
    // NOMUTEX leaves the connection without a lock of its own: a reader and its statements must
    // not be used by two threads at once.
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    if (immutable) {
        // The flag makes SQLite parse the name as a URI, which is how the immutable=1 parameter
        // reaches it.
        flags |= SQLITE_OPEN_URI;
        name = FileUri(file);
    }
    int result = Sqlite().open_v2(name.c_str(), &db, flags, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still yields a handle that must be closed. The message is built
        // first, since errmsg's text belongs to that handle; errstr needs only the code and serves
        // when there is none.
        std::string message = "SQLite: cannot open '" + file.string() +
                              "': " + (db != nullptr ? Sqlite().errmsg(db) : Sqlite().errstr(result));
        Sqlite().close(db);
        throw SqliteError(message);
    }
    // The reader owns db from here, so a throw from the probe closes it.
    SqliteReader reader(db, file);
    // Opening is lazy; reading the schema tells at once whether the file is a database at all.
    try {
        Statement probe = reader.Prepare("SELECT count(*) FROM sqlite_master");
        probe.Step();
    } catch (const SqliteError& e) {
        // Messages from Prepare and Step do not name the file, so the path is added here.
        throw SqliteError(std::string(e.what()) + " (in '" + file.string() + "')");
    }
    return reader;
}

// The source is left with a null handle: its destructor then does nothing and its Prepare throws.
SqliteReader::SqliteReader(SqliteReader&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), file_(std::move(other.file_)) {}

SqliteReader& SqliteReader::operator=(SqliteReader&& other) noexcept {
    if (this != &other) {
        if (db_ != nullptr)
            Sqlite().close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
        file_ = std::move(other.file_);
    }
    return *this;
}

// A handle exists only if the library was loaded, so Sqlite() does not throw here. close_v2
// accepts a connection with unfinalized statements and frees it when the last one is finalized.
SqliteReader::~SqliteReader() {
    if (db_ != nullptr)
        Sqlite().close_v2(db_);
}

SqliteReader::Statement SqliteReader::Prepare(std::string_view sql) {
    if (db_ == nullptr)
        throw SqliteError("SQLite: the reader is closed");
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // The length is passed because a string_view need not end in a null character. tail is set to
    // the first byte after the first statement.
    int result = Sqlite().prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail);
    if (result != SQLITE_OK)
        Throw(db_, "cannot prepare \"" + std::string(sql) + "\"");
    // Wrapped before the checks below, so that each throw finalizes the statement.
    Statement statement(db_, stmt);
    // Blank text or a lone comment prepares without error but gives no statement.
    if (stmt == nullptr)
        throw SqliteError("SQLite: no statement in \"" + std::string(sql) + "\"");
    // "SELECT 1; " leaves a blank and passes; "SELECT 1; SELECT 2" leaves " SELECT 2" and is
    // refused. A comment after the semicolon is refused as well.
    std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        throw SqliteError("SQLite: only one statement at a time: \"" + std::string(sql) + "\"");
    }
    if (!Sqlite().stmt_readonly(stmt)) {
        throw SqliteError("SQLite: the reader only reads: \"" + std::string(sql) + "\"");
    }
    return statement;
}

// Views do not count, and the name must match in case. The name is bound, so quotes in it need no
// escaping.
bool SqliteReader::HasTable(std::string_view table) {
    Statement statement = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
    statement.Bind(1, table);
    return statement.Step();
}

// db_ is copied, not cleared, because a statement does not own the connection and uses it only for
// error messages.
SqliteReader::Statement::Statement(Statement&& other) noexcept
    : db_(other.db_),
      stmt_(std::exchange(other.stmt_, nullptr)),
      hasRow_(std::exchange(other.hasRow_, false)) {}

SqliteReader::Statement& SqliteReader::Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (stmt_ != nullptr)
            Sqlite().finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        hasRow_ = std::exchange(other.hasRow_, false);
    }
    return *this;
}

SqliteReader::Statement::~Statement() {
    if (stmt_ != nullptr)
        Sqlite().finalize(stmt_);
}

// Fails for an index outside the statement's parameters, including the 0 ParameterIndex gives for
// an unknown name, or when a stepped statement was not Reset first.
void SqliteReader::Statement::CheckBind(int result, int index) const {
    if (result != SQLITE_OK)
        Throw(db_, "cannot bind parameter " + std::to_string(index));
}

SqliteReader::Statement& SqliteReader::Statement::Bind(int index, std::int64_t value) {
    CheckBind(Sqlite().bind_int64(stmt_, index, value), index);
    return *this;
}

SqliteReader::Statement& SqliteReader::Statement::Bind(int index, double value) {
    CheckBind(Sqlite().bind_double(stmt_, index, value), index);
    return *this;
}

SqliteReader::Statement& SqliteReader::Statement::Bind(int index, std::string_view text) {
    // SQLite binds a null pointer as NULL; an empty view (whose data may be null) is the empty text.
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view need not outlive
    // it.
    CheckBind(Sqlite().bind_text64(stmt_, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8), index);
    return *this;
}

SqliteReader::Statement& SqliteReader::Statement::BindNull(int index) {
    CheckBind(Sqlite().bind_null(stmt_, index), index);
    return *this;
}

int SqliteReader::Statement::ParameterIndex(std::string_view name) const {
    return Sqlite().bind_parameter_index(stmt_, std::string(name).c_str());
}

bool SqliteReader::Statement::Step() {
    int result = Sqlite().step(stmt_);
    if (result == SQLITE_ROW) {
        hasRow_ = true;
        return true;
    }
    // Cleared before either way out, so column reads after the end or an error throw in
    // CheckColumn.
    hasRow_ = false;
    if (result == SQLITE_DONE)
        return false;
    Throw(db_, "step failed");
}

void SqliteReader::Statement::Reset() {
    hasRow_ = false;
    // The result is dropped: it repeats an error of the last step, which Step has already thrown.
    Sqlite().reset(stmt_);
}

int SqliteReader::Statement::ColumnCount() const {
    return Sqlite().column_count(stmt_);
}

std::string SqliteReader::Statement::ColumnName(int column) const {
    // Names are known before the first Step, so this checks against ColumnCount and not
    // CheckColumn, which needs a row.
    if (column < 0 || column >= ColumnCount()) {
        throw SqliteError("SQLite: no column " + std::to_string(column));
    }
    const char* name = Sqlite().column_name(stmt_, column);
    return name != nullptr ? name : "";
}

// Matches case exactly; among columns of the same name the leftmost wins.
int SqliteReader::Statement::ColumnIndex(std::string_view name) const {
    for (int i = 0; i < ColumnCount(); ++i) {
        const char* columnName = Sqlite().column_name(stmt_, i);
        if (columnName != nullptr && name == columnName)
            return i;
    }
    return -1;
}

void SqliteReader::Statement::CheckColumn(int column) const {
    if (!hasRow_)
        throw SqliteError("SQLite: no current row");
    if (column < 0 || column >= Sqlite().data_count(stmt_)) {
        throw SqliteError("SQLite: no column " + std::to_string(column));
    }
}

bool SqliteReader::Statement::IsNull(int column) const {
    CheckColumn(column);
    return Sqlite().column_type(stmt_, column) == SQLITE_NULL;
}

std::optional<std::int64_t> SqliteReader::Statement::GetInt64(int column) const {
    // IsNull also checks the row and the column range, so the getters need no check of their own.
    if (IsNull(column))
        return std::nullopt;
    return Sqlite().column_int64(stmt_, column);
}

std::optional<double> SqliteReader::Statement::GetDouble(int column) const {
    if (IsNull(column))
        return std::nullopt;
    return Sqlite().column_double(stmt_, column);
}

std::optional<std::string> SqliteReader::Statement::GetText(int column) const {
    if (IsNull(column))
        return std::nullopt;
    const unsigned char* text = Sqlite().column_text(stmt_, column);
    // Asked after column_text, which may convert the value: the size is then that of the UTF-8
    // text. Using it keeps null characters inside the text.
    int size = Sqlite().column_bytes(stmt_, column);
    if (text == nullptr)
        return std::string();
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

}  // namespace platform
