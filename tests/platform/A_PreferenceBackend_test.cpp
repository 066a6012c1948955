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

TEST(A_PreferenceBackend, CrashBetweenWriteAndRenameKeepsTheLastSavedStore) {
    Prefs().SetString("sp1", "old");
    ASSERT_TRUE(Prefs().Save());
    Prefs().SetString("sp1", "new");
    Files::SetBeforeRenameHookForTest([](const fs::path&) { return false; });
    EXPECT_FALSE(Prefs().Save());
    EXPECT_EQ(Prefs().GetString("sp1"), "new");  // Memory keeps the change; a later save may still land.

    Files::SetBeforeRenameHookForTest({});
    EXPECT_EQ(Relaunch().GetString("sp1"), "old");  // The process "died": the file is the old one, whole.
    EXPECT_TRUE(DamagedCopies().empty());

    Prefs().SetString("sp1", "newer");
    ASSERT_TRUE(Prefs().Save());
    EXPECT_EQ(Relaunch().GetString("sp1"), "newer");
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
