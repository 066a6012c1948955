// The read-only SQLite reader on a database the test writes itself.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/SqliteReader.h"

namespace {

namespace fs = std::filesystem;
using platform::SqliteError;
using platform::SqliteReader;

// A small "gamedata"-like database: rows with texts, numbers and nulls.
fs::path BuildDatabase(const std::string& name) {
    fs::path file = platform::DataFolder::Resolve(name);
    // SQLite creates a missing database file but not its folders, and one test asks for a name
    // inside a subfolder.
    fs::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The rows cover the cases the tests need. In row 2 each doubled quote stands for one, so the
    // stored board is x' OR '1'='1. Row 3 has an empty board, which is not null, and a number kept
    // as text in note.
    const char* sql =
        "CREATE TABLE games (id INTEGER PRIMARY KEY, mode INTEGER, board TEXT, score REAL, note TEXT);"
        "INSERT INTO games VALUES (1, 2, '0|1|0', 12.5, NULL);"
        "INSERT INTO games VALUES (2, 3, 'x'' OR ''1''=''1', NULL, 'quoted');"
        "INSERT INTO games VALUES (3, 2, '', 7, '42');";
    char* error = nullptr;
    // The message pointer stays null on success, and streaming a null char pointer is not allowed,
    // hence the conditional. Freeing null does nothing.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return file;
}

TEST(A_SqliteReader, ReadsTypedColumnsWithNullsThroughBoundValues) {
    SqliteReader reader = SqliteReader::Open(BuildDatabase("gamedata"));
    EXPECT_TRUE(reader.HasTable("games"));
    // The name is compared as a plain value. The queries below still find the table, so the text
    // was not run.
    EXPECT_FALSE(reader.HasTable("games'; DROP TABLE games; --"));

    SqliteReader::Statement rows =
        reader.Prepare("SELECT id, board, score, note FROM games WHERE mode = ?1 ORDER BY id");
    // Parameters count from 1 but columns from 0. Mode 2 selects rows 1 and 3, in that order
    // because of the ORDER BY.
    rows.Bind(1, std::int64_t{2});
    ASSERT_EQ(rows.ColumnCount(), 4);
    EXPECT_EQ(rows.ColumnName(1), "board");
    EXPECT_EQ(rows.ColumnIndex("note"), 3);
    EXPECT_EQ(rows.ColumnIndex("missing"), -1);

    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.GetInt64(0), 1);
    EXPECT_EQ(rows.GetText(1), "0|1|0");
    EXPECT_EQ(rows.GetDouble(2), 12.5);
    EXPECT_TRUE(rows.IsNull(3));
    // A null is nullopt whatever type is asked for, so it cannot be confused with 0 or an empty
    // text.
    EXPECT_EQ(rows.GetText(3), std::nullopt);
    EXPECT_EQ(rows.GetInt64(3), std::nullopt);
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.GetInt64(0), 3);
    EXPECT_EQ(rows.GetText(1), "");   // An empty text is not a null.
    EXPECT_EQ(rows.GetInt64(3), 42);  // SQLite's own conversion of a stored text.
    EXPECT_FALSE(rows.Step());
    EXPECT_THROW(rows.GetInt64(0), SqliteError);  // No current row.

    // SQLite refuses to bind on a statement that has been stepped since its last reset, so Reset
    // comes before each new value.
    rows.Reset();
    rows.Bind(1, std::int64_t{3});
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.GetInt64(0), 2);
    EXPECT_EQ(rows.GetDouble(2), std::nullopt);
    // The columns run from 0 to 3, so 9 is out of range even with a current row.
    EXPECT_THROW(rows.GetText(9), SqliteError);

    // A bound text is a value, never SQL.
    SqliteReader::Statement byBoard = reader.Prepare("SELECT count(*) FROM games WHERE board = :board");
    int index = byBoard.ParameterIndex(":board");
    ASSERT_EQ(index, 1);
    // Pasted into the SQL, this text would make the condition true for every row and count 3.
    // Bound, it equals no board and counts 0, while the next value equals row 2 exactly and counts
    // 1.
    byBoard.Bind(index, std::string_view("' OR '1'='1"));
    ASSERT_TRUE(byBoard.Step());
    EXPECT_EQ(byBoard.GetInt64(0), 0);
    byBoard.Reset();
    byBoard.Bind(index, std::string_view("x' OR '1'='1"));
    ASSERT_TRUE(byBoard.Step());
    EXPECT_EQ(byBoard.GetInt64(0), 1);

    // Every empty text binds as '' (row 3), a default view included, whose data pointer is null.
    for (const std::string_view empty :
         {std::string_view(), std::string_view(""), std::string_view("x", 0)}) {
        byBoard.Reset();
        // SQLite binds a null text pointer as NULL, and a comparison with NULL matches no row, so
        // the count would be 0 instead of 1.
        byBoard.Bind(index, empty);
        ASSERT_TRUE(byBoard.Step());
        EXPECT_EQ(byBoard.GetInt64(0), 1) << (empty.data() == nullptr ? "null data" : "non-null data");
    }
}

TEST(A_SqliteReader, WritesAreRefusedAndTheFileStaysUnchanged) {
    fs::path file = BuildDatabase("gamedata");
    auto before = platform::Files::ReadAll(file);
    SqliteReader reader = SqliteReader::Open(file);
    // The last text opens with a harmless SELECT. SQLite compiles only the first statement of a
    // text, so the refusal has to take account of what follows it.
    for (const char* sql : {"INSERT INTO games (id) VALUES (9)", "DELETE FROM games", "DROP TABLE games",
                            "CREATE TABLE t (a)", "SELECT 1; DELETE FROM games"}) {
        EXPECT_THROW(reader.Prepare(sql), SqliteError) << sql;
    }
    // Bad syntax and unknown tables fail in Prepare, before any Step.
    EXPECT_THROW(reader.Prepare("SELEC nonsense"), SqliteError);
    EXPECT_THROW(reader.Prepare("SELECT * FROM no_such_table"), SqliteError);
    SqliteReader::Statement count = reader.Prepare("SELECT count(*) FROM games");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.GetInt64(0), 3);
    EXPECT_EQ(platform::Files::ReadAll(file), before);
}

TEST(A_SqliteReader, ImmutableOpenHandlesUnusualPaths) {
    // In an SQLite file URI, where immutable is a parameter, a percent sign starts an escape, a
    // question mark the parameters and a hash the fragment. The count of 3 shows that the whole
    // name reached the right file.
    fs::path file = BuildDatabase("odd dir/game%data?#1");
    SqliteReader reader = SqliteReader::Open(file, true);
    SqliteReader::Statement count = reader.Prepare("SELECT count(*) FROM games");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.GetInt64(0), 3);
}

TEST(A_SqliteReader, MissingOrForeignFilesGiveClearErrors) {
    fs::path missing = platform::DataFolder::Resolve("nothing.db");
    try {
        SqliteReader::Open(missing);
        // Reached only if Open did not throw; FAIL then leaves the test at once.
        FAIL() << "opened a missing file";
    } catch (const SqliteError& e) {
        EXPECT_NE(std::string(e.what()).find("nothing.db"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(missing));  // Never created.

    fs::path garbage = platform::DataFolder::Resolve("garbage.db");
    // SQLite does not read the header when it opens a file, so the error expected from Open needs
    // a first read made there, not at the first query.
    std::ofstream(garbage) << std::string(4096, 'x');
    try {
        SqliteReader::Open(garbage);
        FAIL() << "opened a file that is not a database";
    } catch (const SqliteError& e) {
        EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
    }
}

}  // namespace
