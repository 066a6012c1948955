// The daily-challenge month file: month lines at their positions, foreign and damaged lines, empty texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CryptoMgr.h"
#include "core/DCData.h"
#include "core/Tavrin.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/SaveFileSupport.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

// Builds the path without asking DCData, so the raw reads and writes here notice if that class
// starts to use another folder or file name.
std::filesystem::path FilePath() {
    return pexla_test::DataDir() / "data" / "dcd.dat";
}

std::vector<std::string> RawLines() {
    return pexla_test::ReadLines(FilePath());
}

void WriteRaw(const std::vector<std::string>& lines) {
    pexla_test::WriteLines(FilePath(), lines);
}

// Decrypts one stored line. Lines can't be compared as cipher text with a newly encrypted one,
// because every encryption has its own salt.
std::string Plain(const std::string& line) {
    return CryptoMgr::Instance().Decrypt(line);
}

const std::string kProgress = "x3120000000000000000000000000000";
const std::string kDifficulty = "x1230000000000000000000000000000";

}  // namespace

TEST(DCData, SavingSeptember2020IntoAMissingFileWritesTwoLines) {
    DCData::SaveData(kProgress, kDifficulty, 2020, 9);
    std::vector<std::string> lines = RawLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "");
    // The month is stored with two digits, and the line repeats its year and month so that a
    // reader can check them against the position.
    EXPECT_EQ(Plain(lines[1]), "2020|09|" + kProgress + "|" + kDifficulty);
    EXPECT_EQ(DCData::ReadData(2020, 9), (std::array<std::string, 2>{kProgress, kDifficulty}));
    EXPECT_EQ(DCData::ReadData(2020, 8),
              (std::array<std::string, 2>{DCData::DEFAULT_MONTH_TEXT, DCData::DEFAULT_MONTH_TEXT}));
    EXPECT_EQ(DCData::ReadData(2026, 1)[0], DCData::DEFAULT_MONTH_TEXT);  // Past the end.
    EXPECT_EQ(DCData::DEFAULT_MONTH_TEXT, "x" + std::string(31, '0'));
}

TEST(DCData, ForeignMonthLineIsEmptiedAndReadsAsTheDefaults) {
    const std::string october = CryptoMgr::Instance().Encrypt("2020|10|a|b");
    // A line for March 2021 stands where September 2020 belongs. The position alone isn't
    // believed: the year and month inside the line must agree with it.
    WriteRaw({"", CryptoMgr::Instance().Encrypt("2021|03|" + kProgress + "|" + kDifficulty), october});
    // Reading can write: a line that doesn't belong to the month asked for is emptied in the file,
    // as the raw lines below show.
    std::array<std::string, 2> month = DCData::ReadData(2020, 9);
    EXPECT_EQ(month[0], DCData::DEFAULT_MONTH_TEXT);
    EXPECT_EQ(month[1], DCData::DEFAULT_MONTH_TEXT);
    std::vector<std::string> lines = RawLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "");
    // Compares the cipher text itself. Encrypting October again would give a different text, so
    // equality shows that the rewrite carried the line over unchanged.
    EXPECT_EQ(lines[2], october);
}

TEST(DCData, DamagedMonthLineIsReportedAndEmptiedAndOtherMonthsStay) {
    const std::string october = CryptoMgr::Instance().Encrypt("2020|10|a|b");
    // Decrypts well but has three fields instead of four, so it takes another path than the
    // undecryptable line for September.
    const std::string malformed = CryptoMgr::Instance().Encrypt("2020|11|only three");
    WriteRaw({"", "no]cipher]here", october, malformed});
    Tavrin::TEST_MODE = true;
    std::vector<std::string> errors;
    platform::Log::SetSinkForTest([&](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error)
            errors.emplace_back(text);
    });
    EXPECT_EQ(DCData::ReadData(2020, 9)[0], DCData::DEFAULT_MONTH_TEXT);
    EXPECT_EQ(DCData::ReadData(2020, 11)[1], DCData::DEFAULT_MONTH_TEXT);
    // The sink writes into the local list of errors, so it must be removed before that list goes
    // out of scope.
    platform::Log::SetSinkForTest({});
    ASSERT_EQ(errors.size(), 1u);  // The malformed line is another month's business, not a failure.
    // The report gives the month as the caller passed it, without the leading zero used in the
    // file.
    EXPECT_NE(errors[0].find("File: " + FilePath().string() + " Year: 2020 Month:9"), std::string::npos);

    std::vector<std::string> lines = RawLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], october);
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(DCData::ReadData(2020, 10), (std::array<std::string, 2>{"a", "b"}));
}

TEST(DCData, StoredYearOrMonthThatIsNoNumberIsReportedAndEmptied) {
    struct Case {
        const char* plain;
        bool reported;
    };
    // The year is read first and the month only if the year matches. A number that can't be read
    // is therefore reported only when the check gets that far: "zz" goes unnoticed behind 2021.
    const std::vector<Case> cases = {
        {"20x0|09|a|b", true},   // The year does not read.
        {"2020|9x|a|b", true},   // The month does not read.
        {"2021|zz|a|b", false},  // Another year: the month is never read.
        {"2020|10|a|b", false},  // Another month.
    };
    const std::string october = CryptoMgr::Instance().Encrypt("2020|10|c|d");
    for (const Case& c : cases) {
        WriteRaw({"", CryptoMgr::Instance().Encrypt(c.plain), october});
        pexla_test::ReportLog log;
        EXPECT_EQ(DCData::ReadData(2020, 9)[1], DCData::DEFAULT_MONTH_TEXT) << c.plain;
        EXPECT_EQ(log.Contains("Year: 2020 Month:9"), c.reported) << c.plain;
        // The line is emptied in all four cases; only the report differs.
        EXPECT_EQ(RawLines(), (std::vector<std::string>{"", "", october})) << c.plain;
    }
}

TEST(DCData, EmptyTextsEmptyTheLineAndEarlyMonthsHaveNoPosition) {
    DCData::SaveData(kProgress, kDifficulty, 2021, 1);
    DCData::SaveData(kProgress, "", 2021, 1);
    ASSERT_EQ(RawLines().size(), 6u);
    EXPECT_EQ(RawLines()[5], "");
    DCData::SaveData(kProgress, kDifficulty, 2021, 1);
    DCData::DeleteData(2021, 1);
    EXPECT_EQ(RawLines()[5], "");

    const std::vector<std::string> before = RawLines();
    // July 2020 would be line -1. Saving throws, while reading answers with the defaults, and
    // neither changes the file.
    EXPECT_THROW(DCData::SaveData(kProgress, kDifficulty, 2020, 7), std::exception);
    EXPECT_EQ(DCData::ReadData(2020, 7)[0], DCData::DEFAULT_MONTH_TEXT);
    EXPECT_EQ(RawLines(), before);
}

TEST(DCData, FailedRewriteKeepsEveryMonth) {
    DCData::SaveData(kProgress, kDifficulty, 2026, 12);
    // A hook that returns false makes the write fail just before the new file would replace the
    // old one, so the old file has to survive whole.
    platform::Files::SetBeforeRenameHookForTest([](const std::filesystem::path&) { return false; });
    EXPECT_THROW(DCData::SaveData("x1", "x1", 2026, 12), std::runtime_error);
    // Tries a month whose line is still empty too, so that both replacing and first filling a line
    // are seen to fail without loss.
    EXPECT_THROW(DCData::SaveData("x1", "x1", 2026, 11), std::runtime_error);
    // The hook isn't tied to this test's scope, so it has to be taken out by hand or later saves
    // would fail as well.
    platform::Files::SetBeforeRenameHookForTest({});
    EXPECT_EQ(DCData::ReadData(2026, 12), (std::array<std::string, 2>{kProgress, kDifficulty}));
}

TEST(DCData, MonthsOutsideTheCalendarAreRefusedWithoutTouchingTheFile) {
    DCData::SaveData(kProgress, kDifficulty, 2020, 12);  // Line 4; January 2021 would be line 5.
    const std::vector<std::string> before = RawLines();
    // Without a check of the month itself, some of these would land on real lines: month 13 of
    // 2020 gives 13 - 8 = 5, January 2021, and month 0 of 2021 gives 12 - 8 = 4, which would
    // overwrite the December saved above. The year 2200 is refused although its month is a real
    // one.
    for (const auto& [year, month] :
         std::vector<std::pair<int, int>>{{2020, 13}, {2021, -100}, {2021, 0}, {2200, 1}}) {
        pexla_test::ReportLog log;
        EXPECT_THROW(DCData::SaveData(kProgress, kDifficulty, year, month), std::out_of_range) << month;
        EXPECT_EQ(DCData::ReadData(year, month)[0], DCData::DEFAULT_MONTH_TEXT) << month;
        EXPECT_TRUE(log.Contains("No such month in the daily-challenge calendar")) << month;
        EXPECT_EQ(RawLines(), before) << month;
    }
}

TEST(DCData, ThePathFollowsALaterChangeOfTheDataFolder) {
    DCData::SaveData(kProgress, kDifficulty, 2020, 9);
    const std::filesystem::path moved = pexla_test::DataDir() / "moved";
    platform::DataFolder::SetRoot(moved);
    EXPECT_EQ(DCData::fullPathName(), moved / "data" / "dcd.dat");
    // September was saved under the old root, so the defaults here show that the path is worked
    // out again after the move and not kept from the first use.
    EXPECT_EQ(DCData::ReadData(2020, 9)[0], DCData::DEFAULT_MONTH_TEXT);
    DCData::SaveData(kProgress, kDifficulty, 2020, 8);
    EXPECT_TRUE(std::filesystem::exists(moved / "data" / "dcd.dat"));
}
