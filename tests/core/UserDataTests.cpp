// The user data file: rows padded and kept, rows read past the end, the refusal of empty enciphered
// texts, damaged rows, deletion, and rewrites that lose nothing when they fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CryptoMgr.h"
#include "core/UserData.h"
#include "platform/Files.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/SaveFileSupport.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

using Row = UserData::RowData;

using pexla_test::ReportLog;

// Builds the expected path independently of UserData, and anew on each call, so it can serve to
// check fullPathName.
std::filesystem::path FilePath() {
    return pexla_test::DataDir() / "data" / "upd.dat";
}

// The marker stands in for a file that cannot be read, so a before-and-after comparison also
// notices a file that vanished.
std::string RawFile() {
    return platform::Files::ReadAll(FilePath()).value_or("<missing>");
}

std::vector<std::string> RawLines() {
    return pexla_test::ReadLines(FilePath());
}

// Goes around UserData, which lets a test plant short, overlong or damaged files that SaveData
// would not write itself.
void WriteRaw(const std::vector<std::string>& lines) {
    pexla_test::WriteLines(FilePath(), lines);
}

}  // namespace

// Saving a single row creates the folder and the full set of seven lines. A row's place in the
// file is its identity, so the unused rows must exist as empty lines.
TEST(UserData, FirstWriteCreatesTheFolderAndSevenLines) {
    EXPECT_FALSE(UserData::FileExist());
    UserData::SaveData("3123", Row::GAME_PROGRESS, true);
    EXPECT_TRUE(UserData::FileExist());
    EXPECT_EQ(UserData::fullPathName(), FilePath());

    std::vector<std::string> lines = RawLines();
    ASSERT_EQ(lines.size(), 7u);
    // Two brackets split the enciphered text into three fields.
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), ']'), 2);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], "") << i;
    EXPECT_EQ(UserData::ReadData(Row::GAME_PROGRESS, true), "3123");
    // With the flag off, the stored line comes back as it is, still enciphered.
    EXPECT_EQ(UserData::ReadData(Row::GAME_PROGRESS, false), lines[0]);
    // The file is written under a temporary name and then renamed; after a successful save no
    // temporary file may remain.
    EXPECT_TRUE(platform::Files::TempFilesFor(FilePath()).empty());
}

// A save replaces one line and copies the others as raw text, without deciphering them. That is
// why "kept as it is", which is no cipher text, survives. The target row lies beyond the three
// lines present, so the file is first padded to seven.
TEST(UserData, ShortFilesArePaddedAndEveryOtherLineIsKept) {
    const std::string row0 = CryptoMgr::Instance().Encrypt("3000");
    WriteRaw({row0, "", "kept as it is"});
    UserData::SaveData("{\"7\":1}", Row::EVENT_DATA_COMPLETED, true);
    std::vector<std::string> lines = RawLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], row0);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "kept as it is");
    EXPECT_EQ(UserData::ReadData(Row::EVENT_DATA_COMPLETED, true), "{\"7\":1}");

    // Longer files keep their extra lines.
    WriteRaw({"a", "b", "c", "d", "e", "f", "g", "h", "i"});
    // DC_PROGRESS is the second line, so only "b" changes. With the flag off the text is stored
    // plain, and all nine lines remain.
    UserData::SaveData("x", Row::DC_PROGRESS, false);
    EXPECT_EQ(RawLines(), (std::vector<std::string>{"a", "x", "c", "d", "e", "f", "g", "h", "i"}));
}

// Callers can tell two cases apart: a row past the end of the file, or no file at all, gives
// nullopt, while a line that exists but is empty gives empty text. The empty line is not treated
// as a damaged cipher, even when deciphering is asked for.
TEST(UserData, ReadsPastTheEndGiveNullAndEmptyLinesGiveEmptyText) {
    EXPECT_EQ(UserData::ReadData(Row::GAME_PROGRESS, true), std::nullopt);  // No file.
    WriteRaw({CryptoMgr::Instance().Encrypt("3"), "", "", "", ""});
    // The file has five lines, so the last two of the seven rows lie past its end.
    EXPECT_EQ(UserData::ReadData(Row::EVENT_COMPETITIVE_AUDIT, true), std::nullopt);
    EXPECT_EQ(UserData::ReadData(Row::EVENT_LEVELS_DFFICULTY, true), std::nullopt);
    EXPECT_EQ(UserData::ReadData(Row::EVENT_DATA_COMPLETED, true), std::string());
    EXPECT_EQ(UserData::ReadData(Row::EVENT_DATA_COMPLETED, false), std::string());
}

TEST(UserData, EmptyTextToEncipherIsRefusedAndDeleteDataEmptiesTheRow) {
    UserData::SaveData("{}", Row::EVENT_HISTORY_LOCAL, true);
    const std::string before = RawFile();
    {
        ReportLog log;
        // The refused save must report the row by name and leave the old value alone; the raw
        // comparison below would show any rewrite.
        UserData::SaveData("", Row::EVENT_HISTORY_LOCAL, true);
        EXPECT_TRUE(ReportLog::Has(log.errors, "Can't save NULL data in EVENT_HISTORY_LOCAL"));
    }
    EXPECT_EQ(RawFile(), before);
    // Deleting a row blanks its line and does not remove it. Removing it would move every later
    // row up by one, so the count must stay at seven.
    UserData::DeleteData(Row::EVENT_HISTORY_LOCAL);
    EXPECT_EQ(UserData::ReadData(Row::EVENT_HISTORY_LOCAL, true), std::string());
    EXPECT_EQ(RawLines().size(), 7u);
}

// Damage stays within its row: the bad one reads as nullopt with an error naming the file and the
// row, while its neighbour still deciphers. Reading must not repair or rewrite anything, hence the
// raw comparison at the end.
TEST(UserData, RowThatDoesNotDecipherIsReportedAndReadsAsNull) {
    WriteRaw({"not]a]cipher", CryptoMgr::Instance().Encrypt("fine")});
    const std::string before = RawFile();
    ReportLog log;
    EXPECT_EQ(UserData::ReadData(Row::GAME_PROGRESS, true), std::nullopt);
    EXPECT_TRUE(ReportLog::Has(log.errors, "File: " + FilePath().string() + " Row: GAME_PROGRESS"));
    EXPECT_EQ(UserData::ReadData(Row::DC_PROGRESS, true), "fine");
    EXPECT_EQ(RawFile(), before);
}

TEST(UserData, CrashBetweenWriteAndRenameLosesNoRow) {
    UserData::SaveData("3123", Row::GAME_PROGRESS, true);
    UserData::SaveData("{\"4\":[]}", Row::EVENT_HISTORY_CLOUD, true);
    const std::string before = RawFile();

    // Returning false from the hook stops the save after the temporary file is written but before
    // the rename. The real file is replaced only by that rename, so it must keep its old bytes.
    platform::Files::SetBeforeRenameHookForTest([](const std::filesystem::path&) { return false; });
    EXPECT_THROW(UserData::SaveData("3999", Row::GAME_PROGRESS, true), std::runtime_error);
    // The hook is static state; left in place, it would make every later save fail too.
    platform::Files::SetBeforeRenameHookForTest({});

    EXPECT_EQ(RawFile(), before);
    EXPECT_EQ(UserData::ReadData(Row::GAME_PROGRESS, true), "3123");
    EXPECT_EQ(UserData::ReadData(Row::EVENT_HISTORY_CLOUD, true), "{\"4\":[]}");

    // The next write goes through and leaves no temporary file of its own behind.
    UserData::SaveData("3999", Row::GAME_PROGRESS, true);
    EXPECT_EQ(UserData::ReadData(Row::GAME_PROGRESS, true), "3999");
    EXPECT_EQ(UserData::ReadData(Row::EVENT_HISTORY_CLOUD, true), "{\"4\":[]}");
    EXPECT_EQ(platform::Files::TempFilesFor(FilePath()).size(),
              1u);  // The crashed write's, until the next start.
}

TEST(UserData, UnreadableFileIsNeverTakenForAMissingOne) {
    // A folder where the file should be cannot be read: the write fails instead of starting from empty rows.
    std::filesystem::create_directories(FilePath());
    EXPECT_THROW(UserData::SaveData("3", Row::GAME_PROGRESS, true), std::runtime_error);
    // The failed save must not have replaced the folder with a file.
    EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
}

// Deleting a file that is not there is no error, only a logged message. Both messages are matched
// literally, path included, so a change of wording must be made here as well.
TEST(UserData, DeleteFileRemovesTheFileOrWarns) {
    ReportLog log;
    UserData::DeleteFile();
    EXPECT_TRUE(ReportLog::Has(log.lines, "DeleteFile: Archivo no encontrado: " + FilePath().string()));
    UserData::SaveData("3", Row::GAME_PROGRESS, true);
    UserData::DeleteFile();
    EXPECT_FALSE(UserData::FileExist());
    EXPECT_TRUE(ReportLog::Has(log.lines, "DeleteFile: Archivo eliminado: " + FilePath().string()));
}

// The path is worked out from the data root on each call and not remembered from the first save.
// After the move the file counts as missing, the next save creates the new folder, and the read
// returns 17 from there, not the 3123 saved under the old root.
TEST(UserData, ThePathFollowsALaterChangeOfTheDataFolder) {
    UserData::SaveData("3123", Row::GAME_PROGRESS, true);
    const std::filesystem::path moved = pexla_test::DataDir() / "moved";
    platform::DataFolder::SetRoot(moved);
    EXPECT_EQ(UserData::fullPathName(), moved / "data" / "upd.dat");
    EXPECT_FALSE(UserData::FileExist());
    UserData::SaveData("17", Row::GAME_PROGRESS, true);
    EXPECT_EQ(UserData::ReadData(Row::GAME_PROGRESS, true), "17");
}
