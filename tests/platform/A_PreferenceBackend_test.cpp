// The preference file: immediate reads, saves that survive a crash, and a damaged file set aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/PreferenceBackend.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::Files;
using platform::LogLevel;
using platform::PreferenceBackend;

PreferenceBackend& Prefs() {
    return PreferenceBackend::Instance();
}

// Reloads the store from disk, as a new launch would.
PreferenceBackend& Relaunch() {
    PreferenceBackend::ResetForTest();
    return PreferenceBackend::Instance();
}

std::vector<fs::path> DamagedCopies() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(DataFolder::Root())) {
        if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0)
            found.push_back(entry.path());
    }
    return found;
}

TEST(A_PreferenceBackend, WritesReadAtOnceAndReachDiskOnSave) {
    Prefs().SetString("sp4", "cipher-1");
    Prefs().SetString("kvx.m_UM_100", "Ünïcødé ✓");
    EXPECT_EQ(Prefs().GetString("sp4"), "cipher-1");
    EXPECT_TRUE(Prefs().HasKey("sp4"));
    EXPECT_FALSE(fs::exists(DataFolder::Resolve("prefs.json")));

    ASSERT_TRUE(Prefs().Save());
    PreferenceBackend& again = Relaunch();
    EXPECT_EQ(again.GetString("sp4"), "cipher-1");
    EXPECT_EQ(again.GetString("kvx.m_UM_100"), "Ünïcødé ✓");
    EXPECT_FALSE(again.GetString("absent").has_value());

    again.DeleteKey("sp4");
    EXPECT_FALSE(again.HasKey("sp4"));
    ASSERT_TRUE(again.Save());
    EXPECT_FALSE(Relaunch().HasKey("sp4"));
    Prefs().DeleteAll();
    ASSERT_TRUE(Prefs().Save());
    EXPECT_FALSE(Relaunch().HasKey("kvx.m_UM_100"));
}

TEST(A_PreferenceBackend, UnsavedChangesAreLostOnRelaunch) {
    Prefs().SetString("a", "1");
    ASSERT_TRUE(Prefs().Save());
    Prefs().SetString("a", "2");
    Prefs().SetString("b", "3");
    EXPECT_EQ(Relaunch().GetString("a"), "1");
    EXPECT_FALSE(Prefs().HasKey("b"));
}

// Saves append to the journal; past its size the journal is folded into the file, atomically.
// Saves until the journal is folded into the file, or (toBrim) until the next save would fold it.
void FillTheJournal(bool toBrim = false) {
    const fs::path journal = DataFolder::Resolve(PreferenceBackend::JournalFileName());
    const std::uint64_t rewrites = PreferenceBackend::RewriteCount();
    for (int i = 0; PreferenceBackend::RewriteCount() == rewrites; ++i) {
        ASSERT_LT(i, 1000);
        if (toBrim && fs::exists(journal) && fs::file_size(journal) > PreferenceBackend::kJournalCompactBytes)
            return;
        Prefs().SetString("filler", std::string(200, static_cast<char>('a' + i % 26)));
        ASSERT_TRUE(Prefs().Save());
    }
}

TEST(A_PreferenceBackend, SavesAppendToTheJournalAndALongJournalIsFoldedIntoTheFile) {
    const fs::path journal = DataFolder::Resolve(PreferenceBackend::JournalFileName());
    const std::uint64_t rewrites = PreferenceBackend::RewriteCount();
    Prefs().SetString("a", "1");
    Prefs().SetString("b", "quote \" backslash \\ tab \t ✓");
    ASSERT_TRUE(Prefs().SaveAtFrameEnd());
    Prefs().SetString("a", "2");
    Prefs().DeleteKey("b");
    Prefs().SetString("c", "3");
    ASSERT_TRUE(Prefs().Save());
    EXPECT_EQ(PreferenceBackend::RewriteCount(), rewrites);  // Appended, never rewritten.
    EXPECT_FALSE(fs::exists(DataFolder::Resolve("prefs.json")));
    const std::string lines = Files::ReadAll(journal).value_or("");
    EXPECT_NE(lines.find("[\"set\",\"a\",\"2\"]\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("[\"del\",\"b\"]\n"), std::string::npos) << lines;
    EXPECT_EQ(Relaunch().GetString("a"), "2");
    EXPECT_FALSE(Prefs().HasKey("b"));
    EXPECT_EQ(Prefs().GetString("c"), "3");

    Prefs().SetString("b", "quote \" backslash \\ tab \t ✓");
    ASSERT_TRUE(Prefs().Save());
    EXPECT_EQ(Relaunch().GetString("b"), "quote \" backslash \\ tab \t ✓");
    Prefs().DeleteAll();
    Prefs().SetString("after", "x");
    ASSERT_TRUE(Prefs().Save());
    EXPECT_EQ(Relaunch().Keys(), std::vector<std::string>{"after"});

    FillTheJournal();
    EXPECT_LT(Files::ReadAll(journal).value_or("").size(), 100u);  // Only its first line again.
    EXPECT_EQ(Relaunch().GetString("after"), "x");
    EXPECT_EQ(Prefs().GetString("filler").value_or("").size(), 200u);
}

TEST(A_PreferenceBackend, CrashBetweenWriteAndRenameKeepsTheLastSavedStore) {
    Prefs().SetString("sp1", "old");
    ASSERT_TRUE(Prefs().Save());
    FillTheJournal();
    const std::string filler = Prefs().GetString("filler").value_or("");
    FillTheJournal(true);  // To the brim: the next save rewrites the file.
    Prefs().SetString("sp1", "new");
    Files::SetBeforeRenameHookForTest([](const fs::path&) { return false; });
    EXPECT_FALSE(Prefs().Save());
    EXPECT_EQ(Prefs().GetString("sp1"), "new");  // Memory keeps the change; a later save may still land.

    Files::SetBeforeRenameHookForTest({});
    EXPECT_EQ(Relaunch().GetString("sp1"), "old");  // The process "died": the store is the last saved one.
    EXPECT_NE(Prefs().GetString("filler"), filler);
    EXPECT_TRUE(DamagedCopies().empty());

    Prefs().SetString("sp1", "newer");
    ASSERT_TRUE(Prefs().Save());
    EXPECT_EQ(Relaunch().GetString("sp1"), "newer");
}

// A power cut may leave the journal's last line cut short, or (between a rewrite and the journal's new
// start) a journal that follows the file's old contents.
TEST(A_PreferenceBackend, AJournalCutShortOrLeftStaleReadsAsTheLastWholeSave) {
    const fs::path journal = DataFolder::Resolve(PreferenceBackend::JournalFileName());
    Prefs().SetString("kept", "1");
    ASSERT_TRUE(Prefs().Save());
    std::ofstream(journal, std::ios::app) << "[\"set\",\"lost\",\"hal";
    std::vector<std::string> reports;
    PreferenceBackend::SetDamageReportHook([&](const std::string& message) { reports.push_back(message); });
    EXPECT_EQ(Relaunch().GetString("kept"), "1");
    PreferenceBackend::SetDamageReportHook({});
    EXPECT_FALSE(Prefs().HasKey("lost"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("1 line that cannot be read"), std::string::npos) << reports[0];
    // The next save folds what was read into the file and starts the journal again, whole.
    const std::uint64_t rewrites = PreferenceBackend::RewriteCount();
    ASSERT_TRUE(Prefs().SaveAtFrameEnd());
    EXPECT_EQ(PreferenceBackend::RewriteCount(), rewrites + 1);
    Prefs().SetString("next", "2");
    ASSERT_TRUE(Prefs().Save());
    EXPECT_EQ(Relaunch().GetString("kept"), "1");
    EXPECT_EQ(Prefs().GetString("next"), "2");

    // A stale journal: the one from before a rewrite put back, as a crash before its renewal leaves it.
    const std::optional<std::string> before = Files::ReadAll(journal);
    Prefs().SetString("next", "3");
    FillTheJournal();
    ASSERT_TRUE(before.has_value());
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << *before;
    EXPECT_EQ(Relaunch().GetString("next"), "3");
    Prefs().SetString("later", "4");
    ASSERT_TRUE(Prefs().Save());
    EXPECT_EQ(Relaunch().GetString("later"), "4");
    EXPECT_EQ(Prefs().GetString("next"), "3");

    // A journal that does not start as one is set aside, and the file alone is read.
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << "garbage\n[\"set\",\"later\",\"5\"]\n";
    EXPECT_EQ(Relaunch().GetString("next"), "3");
    EXPECT_FALSE(Prefs().HasKey("later"));
    bool setAside = false;
    for (const auto& entry : fs::directory_iterator(DataFolder::Root()))
        setAside = setAside || entry.path().filename().string().rfind("prefs.json.journal.damaged-", 0) == 0;
    EXPECT_TRUE(setAside);
}

TEST(A_PreferenceBackend, DamagedFileIsReportedSetAsideAndTheStoreStartsEmpty) {
    const std::string damaged[] = {
        "{\"sp4\": \"trunc",  // Cut short.
        "",                   // Empty.
        "[\"sp4\", \"x\"]",   // Not an object.
        std::string("\x00\x01\x02", 3),
    };
    int round = 0;
    for (const std::string& contents : damaged) {
        std::ofstream(DataFolder::Resolve("prefs.json"), std::ios::binary) << contents;
        std::vector<std::string> errors;
        std::vector<std::string> reports;
        platform::Log::SetSinkForTest([&](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error)
                errors.emplace_back(text);
        });
        PreferenceBackend::SetDamageReportHook(
            [&](const std::string& message) { reports.push_back(message); });

        PreferenceBackend& prefs = Relaunch();
        EXPECT_FALSE(prefs.HasKey("sp4")) << round;
        EXPECT_EQ(errors.size(), 1u) << round;
        ASSERT_EQ(reports.size(), 1u) << round;
        EXPECT_NE(reports[0].find("set aside"), std::string::npos);

        // Set aside whole, never deleted; the store writes a fresh file.
        std::vector<fs::path> copies = DamagedCopies();
        ASSERT_EQ(copies.size(), static_cast<std::size_t>(round + 1));
        bool kept = false;
        for (const fs::path& copy : copies)
            kept = kept || Files::ReadAll(copy) == contents;
        EXPECT_TRUE(kept) << round;
        EXPECT_FALSE(fs::exists(DataFolder::Resolve("prefs.json")));
        prefs.SetString("fresh", "1");
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Relaunch().GetString("fresh"), "1");
        platform::Log::SetSinkForTest({});
        PreferenceBackend::SetDamageReportHook({});
        ++round;
    }
}

TEST(A_PreferenceBackend, AnEntryThatIsNotATextIsSkippedAndKeptWhileTheOthersRead) {
    std::ofstream(DataFolder::Resolve("prefs.json"))
        << R"({"sp1": 12, "sp4": "kept", "sp5": [1, {"a": null}]})";
    std::vector<std::string> reports;
    PreferenceBackend::SetDamageReportHook([&](const std::string& message) { reports.push_back(message); });
    PreferenceBackend& prefs = Relaunch();
    PreferenceBackend::SetDamageReportHook({});
    EXPECT_EQ(prefs.GetString("sp4"), "kept");
    EXPECT_FALSE(prefs.HasKey("sp1"));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("'sp1'"), std::string::npos) << reports[0];
    EXPECT_TRUE(DamagedCopies().empty());

    // A save keeps the skipped entries as they were; writing one of them replaces it.
    prefs.SetString("sp5", "now a text");
    prefs.SetString("other", "x");
    ASSERT_TRUE(prefs.Save());
    const std::string saved = Files::ReadAll(DataFolder::Resolve("prefs.json")).value_or("");
    EXPECT_NE(saved.find("\"sp1\": 12"), std::string::npos) << saved;
    EXPECT_EQ(Relaunch().GetString("sp5"), "now a text");
}

TEST(A_PreferenceBackend, AFileThatCannotBeReadIsReportedAndNeitherSetAsideNorReplaced) {
    // A folder where the file should be reads as an I/O error would (permissions do not bind root).
    const fs::path file = DataFolder::Resolve("prefs.json");
    fs::create_directories(file / "inner");
    std::vector<std::string> reports;
    PreferenceBackend::SetDamageReportHook([&](const std::string& message) { reports.push_back(message); });
    PreferenceBackend& prefs = Relaunch();
    PreferenceBackend::SetDamageReportHook({});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot be read"), std::string::npos) << reports[0];
    EXPECT_TRUE(DamagedCopies().empty());
    EXPECT_TRUE(fs::is_directory(file / "inner"));

    prefs.SetString("k", "v");
    EXPECT_EQ(prefs.GetString("k"), "v");  // The run goes on in memory.
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(fs::is_directory(file / "inner"));
}

TEST(A_PreferenceBackend, AJournalThatCannotBeReadLeavesBothFilesUntouched) {
    Prefs().SetString("k", "v");
    ASSERT_TRUE(Prefs().Save());
    FillTheJournal();
    const fs::path journal = DataFolder::Resolve(PreferenceBackend::JournalFileName());
    const std::optional<std::string> file = Files::ReadAll(DataFolder::Resolve("prefs.json"));
    Files::SetReadFailureHookForTest([&](const fs::path& path) { return path == journal; });
    std::vector<std::string> reports;
    PreferenceBackend::SetDamageReportHook([&](const std::string& message) { reports.push_back(message); });
    PreferenceBackend& prefs = Relaunch();
    PreferenceBackend::SetDamageReportHook({});
    Files::SetReadFailureHookForTest({});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot be read"), std::string::npos) << reports[0];
    EXPECT_FALSE(prefs.HasKey("k"));  // Defaults, as for a file out of reach.
    prefs.SetString("k", "w");
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(Files::ReadAll(DataFolder::Resolve("prefs.json")), file);
    EXPECT_EQ(Relaunch().GetString("k"), "v");
}

TEST(A_PreferenceBackend, AThrowingReportHookDoesNotEscape) {
    std::ofstream(DataFolder::Resolve("prefs.json")) << "not json";
    PreferenceBackend::SetDamageReportHook([](const std::string&) { throw std::runtime_error("boom"); });
    EXPECT_NO_THROW(Relaunch());
    EXPECT_FALSE(Prefs().HasKey("x"));
    PreferenceBackend::SetDamageReportHook({});
}

TEST(A_PreferenceBackend, TextsThatAreNotUtf8AreRefusedAndTheOldValueStays) {
    Prefs().SetString("k", "good");
    Prefs().SetString("k", std::string("\xff\xfe", 2));
    EXPECT_EQ(Prefs().GetString("k"), "good");
    EXPECT_TRUE(Prefs().Save());
}

TEST(A_PreferenceBackend, SaveFailureIsReportedAsFalse) {
    Prefs().SetString("k", "v");
    // The data folder becomes unusable: a plain file stands where it should be.
    fs::path blocked = DataFolder::Resolve("blocked");
    std::ofstream(blocked) << "file";
    DataFolder::SetRoot(blocked / "inner");
    EXPECT_FALSE(Prefs().Save());
}

}  // namespace
