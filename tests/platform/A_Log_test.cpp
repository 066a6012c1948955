// The device log: lines reach the data folder's log file, follow a moved data folder, and the file is capped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::Log;
using platform::LogLevel;

// The first check searches inside the file while the last compares the whole of it. The exact
// match shows that the moved folder starts a log of its own and that no earlier line is carried
// over.
TEST(A_Log, LinesGoToTheLogFileOfTheCurrentDataFolder) {
    Log::Write(LogLevel::Warning, "TVR_kvx.m_UM: first");
    Log::Write(LogLevel::Error, "TVR: second");
    std::optional<std::string> text = platform::Files::ReadAll(DataFolder::Resolve("pexla.log"));
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("W/pexla: TVR_kvx.m_UM: first\n"), std::string::npos);
    EXPECT_NE(text->find("E/pexla: TVR: second\n"), std::string::npos);

    fs::path moved = DataFolder::Resolve("elsewhere");
    DataFolder::SetRoot(moved);
    Log::Write(LogLevel::Debug, "third");
    EXPECT_EQ(platform::Files::ReadAll(moved / "pexla.log"), "D/pexla: third\n");
}

TEST(A_Log, TheSinkTakesEveryLineWhileSet) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    // The sink keeps a reference to the local vector, so it must be cleared before the test ends.
    // Each text view is copied into a string here.
    Log::SetSinkForTest([&](LogLevel level, std::string_view text) { lines.emplace_back(level, text); });
    Log::Write(LogLevel::Debug, "captured");
    Log::SetSinkForTest({});
    Log::Write(LogLevel::Debug, "not captured");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, "captured");
    // An exact match: the captured line went to the sink alone and never reached the file.
    EXPECT_EQ(platform::Files::ReadAll(DataFolder::Resolve("pexla.log")), "D/pexla: not captured\n");
}

TEST(A_Log, TheFileIsCappedAndOnePreviousPartKept) {
    // Each written line takes 1010 bytes: 9 of prefix, 1000 of text and the newline. 1100 of them
    // make 1,111,000 bytes, just past the cap of 1,048,576, so the file rolls over once.
    std::string line(1000, 'x');
    for (int i = 0; i < 1100; ++i)
        Log::Write(LogLevel::Debug, line);
    std::error_code ec;
    EXPECT_LE(fs::file_size(DataFolder::Resolve("pexla.log"), ec), 1u << 20);
    // A failed file_size returns the largest value, which would satisfy the lower bound below, so
    // existence is checked on its own.
    EXPECT_TRUE(fs::exists(DataFolder::Resolve("pexla.log.1")));
    EXPECT_GE(fs::file_size(DataFolder::Resolve("pexla.log.1"), ec), 1u << 20);
}

}  // namespace

namespace {

TEST(A_Log, ControlAndNonUtf8BytesAreWrittenEscaped) {
    // Left raw, the newline of the first case would start what looks like a second log entry.
    // Explicit lengths keep the embedded zero byte inside the string.
    const std::pair<std::string, std::string> cases[] = {
        {"Raw:line1\nE/pexla: forged", "Raw:line1\\nE/pexla: forged"},
        {std::string("a\r\x1b[2Jb\x7f", 8), "a\\r\\x1b[2Jb\\x7f"},
        {"cut \xe2\x82 here \xff", "cut \\xe2\\x82 here \\xff"},
        {"tab\tand caf\xc3\xa9 stay", "tab\tand caf\xc3\xa9 stay"},
        {std::string("nul\0end", 7), "nul\\x00end"},
    };
    // Taken once before the loop, since SetRoot changes what Root returns and the case folders
    // would otherwise nest.
    const fs::path root = DataFolder::Root();
    int n = 0;
    for (const auto& [text, written] : cases) {
        DataFolder::SetRoot(root / std::to_string(++n));  // A fresh log file for each case.
        Log::Write(LogLevel::Error, text);
        EXPECT_EQ(platform::Files::ReadAll(DataFolder::Resolve("pexla.log")), "E/pexla: " + written + "\n")
            << written;
    }
}

}  // namespace
