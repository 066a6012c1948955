// The import of the previous app's shared preferences: single reads, the bulk copy and its known keys.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/TavrinPrefs.h"
#include "platform/PreferenceBackend.h"
#include "tests/fixtures/LegacyAppSupport.h"
#include "tests/fixtures/ReportLog.h"

using pexla_test::LegacyPrefsFile;
using pexla_test::ReportLog;

namespace {

// The tests write one or both legacy files, call TavrinPrefs, and then look at the returned
// values, the store and the captured reports. The open hook is static state that the tests share,
// so it is cleared after each of them.
class LegacyPrefsTest : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends the test early, so a throwing hook cannot reach the next
    // import.
    void TearDown() override { TavrinPrefs::legacyPrefsOpenHookForTest = {}; }
    ReportLog log;
};

// WriteAs(true) writes the default file and WriteAs(false) the package file. Cipher stores an
// enciphered value, Raw stores the text as given, and NativeInt stores a number instead of a text.
TEST_F(LegacyPrefsTest, SingleReadsTryTheDefaultFileThenThePackageFile) {
    LegacyPrefsFile()
        .Raw("sp9", "")  // Empty here: the package file's value counts.
        .Cipher("sp1", "120")
        .Cipher("letters", "abc")
        .Cipher("both", "from default")
        .NativeInt("native", 5)
        .Raw("broken", "not]a]cipher")
        .WriteAs(true);
    LegacyPrefsFile().Cipher("sp9", "zh_TW").Cipher("both", "from package").WriteAs(false);

    std::optional<std::string> text;
    EXPECT_TRUE(TavrinPrefs::TryGetLegacyString("sp9", text));
    EXPECT_EQ(text, "zh_TW");
    // Both files hold this key; the default file is asked first and its value ends the search.
    EXPECT_TRUE(TavrinPrefs::TryGetLegacyString("both", text));
    EXPECT_EQ(text, "from default");

    // Starts at -1 so that the zero expected after a failed read can only have been written by the
    // call.
    int number = -1;
    EXPECT_TRUE(TavrinPrefs::TryGetLegacyInt("sp1", number));
    EXPECT_EQ(number, 120);

    struct Miss {
        const char* key;
        const char* report;  // The report it leaves, or "" for none.
    };
    for (const Miss& miss :
         {Miss{"absent", ""}, Miss{"letters", ""}, Miss{"native", "Legacy pref read failed for key: native"},
          Miss{"broken", "Legacy pref decrypt failed for key: broken"}}) {
        SCOPED_TRACE(miss.key);
        // Reports of the previous key must go, or the check for an empty log would fail on them.
        log.errors.clear();
        number = -1;
        EXPECT_FALSE(TavrinPrefs::TryGetLegacyInt(miss.key, number));
        EXPECT_EQ(number, 0);
        // "letters" deciphers to "abc", which is a valid text but no number, so only the integer
        // read misses. For the other keys the text read must fail too and clear what text held
        // before.
        if (std::string(miss.key) != "letters") {
            EXPECT_FALSE(TavrinPrefs::TryGetLegacyString(miss.key, text));
            EXPECT_EQ(text, std::nullopt);
        }
        if (*miss.report != '\0')
            EXPECT_TRUE(log.Contains(miss.report));
        else
            EXPECT_TRUE(log.errors.empty());
    }
}

TEST(LegacyPrefsKeys, HoldsTheImportedKeysSortedAndNotTheConvertedOnes) {
    const auto& set = TavrinPrefs::GetKnownPrefsKeysForMigrationSet();
    EXPECT_EQ(set.size(), 104u);
    // Equal addresses show that the set is handed out by reference to one object and not built
    // anew on each call.
    EXPECT_EQ(&set, &TavrinPrefs::GetKnownPrefsKeysForMigrationSet());
    for (const char* key :
         {"sp4", "kvx.m_AcM_050", "sp_dlst001", "kvx.u_UED_020", "kvx.m_usm_s02", "sp8fg_ift"})
        EXPECT_TRUE(set.contains(key)) << key;
    // "sp1" and "sp9" can be read singly, as the test above does, but the bulk import leaves them
    // out.
    for (const char* key : {"sp_dg001", "sp_dg002", "kvx.m_EM_001", "sp1", "sp9"})
        EXPECT_FALSE(set.contains(key)) << key;
    const std::vector<std::string> sorted = TavrinPrefs::GetKnownPrefsKeysForMigration();
    // The size is asserted first because front() on an empty vector is undefined.
    ASSERT_EQ(sorted.size(), 104u);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_EQ(sorted.front(), "dc001");
}

TEST_F(LegacyPrefsTest, CopiesKnownKeysWithoutOverwritingAndSkipsTheRest) {
    LegacyPrefsFile()
        .Cipher("sp4", "1798372800000")
        .Cipher("sp_dg002", "3")      // Converted by the chain, never imported.
        .Cipher("unknown.key", "1")   // Not used by this version.
        .Cipher("sp8", "")            // An empty plain text enciphers to nothing: skipped silently.
        .NativeInt("sp8c", 12)        // Stored natively: reported and skipped.
        .Cipher("kvx.m_UM_100", "7")  // Already in the store.
        .WriteAs(true);
    LegacyPrefsFile().Cipher("kvx.m_UM_100", "9").Cipher("sp5", "2").Cipher("sp4", "1").WriteAs(false);
    // 42 differs from the 7 and the 9 in the two files, so the value found later tells which
    // source won.
    TavrinPrefs::SetInt("kvx.m_UM_100", 42, true);

    // The default file goes first and brings "sp4". The package file then adds "sp5", while its
    // own "sp4" is skipped because the key now exists in the store.
    EXPECT_EQ(TavrinPrefs::MigrateAllLegacyPrefs(false), 2);  // "sp4" from the default file, "sp5".
    EXPECT_EQ(TavrinPrefs::GetLong("sp4", 0), 1798372800000);
    EXPECT_EQ(TavrinPrefs::GetInt("sp5", 0), 2);
    EXPECT_EQ(TavrinPrefs::GetInt("kvx.m_UM_100", 0), 42);
    // HasKey is asked instead of a getter, since a getter's default cannot be told from a stored
    // zero.
    for (const char* key : {"sp_dg002", "unknown.key", "sp8", "sp8c"})
        EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(key)) << key;
    EXPECT_TRUE(ReportLog::Has(log.lines, "Skipped key=kvx.m_UM_100 (already exists"));
    EXPECT_TRUE(ReportLog::Has(log.lines, "Skipped key=unknown.key (not used in current version)"));
    EXPECT_TRUE(log.Contains("LegacyMigration: failed key=sp8c"));
    EXPECT_FALSE(ReportLog::Has(log.lines, "1798372800000"));  // Values go into no log line.

    // Saved: a fresh load of the store still holds the copies.
    platform::PreferenceBackend::ResetForTest();
    EXPECT_EQ(TavrinPrefs::GetInt("sp5", 0), 2);

    // A second import copies nothing; with overwriting the old values win.
    EXPECT_EQ(TavrinPrefs::MigrateAllLegacyPrefs(false), 0);
    // Each write counts, even a second one to the same key: two from the default file and three
    // from the package file make 5. The package file comes last, so its 9 and its 1 remain.
    EXPECT_EQ(TavrinPrefs::MigrateAllLegacyPrefs(true), 5);  // sp4 and UM_100 from each file, sp5.
    EXPECT_EQ(TavrinPrefs::GetInt("kvx.m_UM_100", 0), 9);
    EXPECT_EQ(TavrinPrefs::GetLong("sp4", 0), 1);
}

TEST_F(LegacyPrefsTest, NothingCopiedLeavesTheStoreUnsaved) {
    LegacyPrefsFile().Cipher("unknown.key", "1").WriteAs(true);
    // The unsaved entry serves as a marker: had the import saved the store without copying
    // anything, this entry would survive the reload below.
    TavrinPrefs::SetInt("local", 1, false);  // Written, not saved.
    EXPECT_EQ(TavrinPrefs::MigrateAllLegacyPrefs(false), 0);
    platform::PreferenceBackend::ResetForTest();
    // After the reload the entry is gone and the default comes back, so no save took place.
    EXPECT_EQ(TavrinPrefs::GetInt("local", 0), 0);
}

TEST_F(LegacyPrefsTest, AFailureMidwaySavesWhatWasCopied) {
    LegacyPrefsFile().Cipher("sp5", "2").Cipher("sp6", "3").WriteAs(true);
    LegacyPrefsFile().Cipher("sp17", "1").WriteAs(false);
    // The hook is called with the name of the file about to be opened. It lets the default file
    // through and throws at the package file, when two entries are already copied.
    TavrinPrefs::legacyPrefsOpenHookForTest = [](std::string_view which) {
        if (which == "package")
            throw std::runtime_error("storage gone");
    };
    // The exception does not leave the import; the caller gets the number copied up to then.
    EXPECT_EQ(TavrinPrefs::MigrateAllLegacyPrefs(false), 2);
    EXPECT_TRUE(log.Contains("Legacy prefs migration failed"));
    EXPECT_TRUE(ReportLog::Has(log.lines, "saved 2 entries"));
    // Dropping the loaded store forces a fresh read, so the two values below must really have been
    // saved. "sp17" was only in the file that failed and gives the default.
    platform::PreferenceBackend::ResetForTest();
    EXPECT_EQ(TavrinPrefs::GetInt("sp5", 0), 2);
    EXPECT_EQ(TavrinPrefs::GetInt("sp6", 0), 3);
    EXPECT_EQ(TavrinPrefs::GetInt("sp17", 0), 0);
}

}  // namespace
