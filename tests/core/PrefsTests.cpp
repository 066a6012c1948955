// The preference store: stored form, typed round trips, repair of damaged entries, older-form entries,
// numbers across cultures; the terms gate on top of it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/CryptoMgr.h"
#include "core/TavrinPrefs.h"
#include "core/TermsGate.h"
#include "engine/FrameSystems.h"
#include "engine/Headless.h"
#include "platform/Crypto.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "tests/core/LogTestSupport.h"
#include "tests/fixtures/TestEnvironment.h"

using pexla_test::LogCapture;
using platform::LogLevel;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pexla_test::ResetHubAndServices();
        Tavrin::TEST_MODE = true;  // Reports become error lines this test can read.
    }
    void TearDown() override {
        platform::Files::SetBeforeRenameHookForTest({});
        pexla_test::ResetHubAndServices();
    }

    static platform::PreferenceBackend& Backend() { return platform::PreferenceBackend::Instance(); }
    static std::string Raw(const std::string& key) { return Backend().GetString(key).value_or("<absent>"); }
    static std::string Deciphered(const std::string& key) { return CryptoMgr::Instance().Decrypt(Raw(key)); }
    // Puts an entry in place as an older version or another culture left it.
    static void PutRaw(const std::string& key, const std::string& plain) {
        Backend().SetString(key, CryptoMgr::Instance().Encrypt(plain));
    }
};

}  // namespace

TEST_F(PrefsTest, ValuesAreEncipheredWithTheirKeyAndReadBackBeforeAnySave) {
    EXPECT_TRUE(TavrinPrefs::SetString("kvx.m_UM_200", "Nick", false));
    EXPECT_TRUE(TavrinPrefs::SetBool("sp17", true, false));
    EXPECT_TRUE(TavrinPrefs::SetInt("sp1", -284, false));
    EXPECT_TRUE(TavrinPrefs::SetLong("sp4", 1798372800000, false));
    EXPECT_TRUE(TavrinPrefs::SetFloat("sp19", 0.75f, false));
    EXPECT_EQ(TavrinPrefs::GetString("kvx.m_UM_200", ""), "Nick");
    EXPECT_TRUE(TavrinPrefs::GetBool("sp17", false));
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 0), -284);
    EXPECT_EQ(TavrinPrefs::GetLong("sp4", 0), 1798372800000);
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat("sp19", 0), 0.75f);
    EXPECT_EQ(Deciphered("kvx.m_UM_200"), "kvx.m_UM_200Nick");
    EXPECT_EQ(Deciphered("sp17"), "sp171");
    EXPECT_EQ(Raw("kvx.m_UM_200").find("Nick"), std::string::npos);

    const std::string first = Raw("sp1");
    TavrinPrefs::SetInt("sp1", -284, false);
    EXPECT_EQ(Raw("sp1"), first);  // The value it holds already: nothing is enciphered again.
    TavrinPrefs::SetInt("sp1", 17, false);
    TavrinPrefs::SetInt("sp1", -284, false);
    EXPECT_NE(Raw("sp1"), first);  // A fresh initialisation vector at every write that changes it.
}

TEST_F(PrefsTest, RefusedWritesKeepThePreviousValue) {
    TavrinPrefs::SetString("kvx.m_UM_200", "Nick", true);
    EXPECT_FALSE(TavrinPrefs::SetString("kvx.m_UM_200", "", true));
    EXPECT_FALSE(TavrinPrefs::SetString("", "x", true));
    EXPECT_EQ(TavrinPrefs::GetString("kvx.m_UM_200", ""), "Nick");
    EXPECT_EQ(TavrinPrefs::GetString("", "fallback"), "fallback");
    EXPECT_EQ(TavrinPrefs::GetString("absent", std::nullopt), std::nullopt);
}

TEST_F(PrefsTest, AbsentEntriesGiveDefaultsSilently) {
    LogCapture log;
    EXPECT_EQ(TavrinPrefs::GetLong("sp4", 0), 0);
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 7), 7);
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat("f", 2.5f), 2.5f);
    EXPECT_TRUE(TavrinPrefs::GetBool("b", true));
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST_F(PrefsTest, BoolWordsAreRewrittenAndOtherWordsRepaired) {
    LogCapture log;
    PutRaw("sp17", "sp17 True ");
    EXPECT_TRUE(TavrinPrefs::GetBool("sp17", false));
    EXPECT_EQ(Deciphered("sp17"), "sp171");
    PutRaw("sp18", "sp18FALSE");
    EXPECT_FALSE(TavrinPrefs::GetBool("sp18", true));
    EXPECT_EQ(Deciphered("sp18"), "sp180");
    PutRaw("sp19", "sp192");
    EXPECT_FALSE(TavrinPrefs::GetBool("sp19", true));  // An integer other than 1 is false.
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());

    PutRaw("sp20", "sp20yes");
    EXPECT_TRUE(TavrinPrefs::GetBool("sp20", true));
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"TVR : Invalid bool format for key 'sp20': 'yes'"}));
    EXPECT_FALSE(Backend().HasKey("sp20"));
}

TEST_F(PrefsTest, NumbersThatReadInNoCultureAreRepaired) {
    LogCapture log;
    PutRaw("sp1", "sp1abc");
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 5), 5);
    PutRaw("sp4", "sp499999999999999999999");
    EXPECT_EQ(TavrinPrefs::GetLong("sp4", 0), 0);
    PutRaw("sp19", "sp191.2.3");
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat("sp19", 2.5f), 2.5f);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{
                  "TVR : Invalid int format for key 'sp1': 'abc'. Using default '5'.",
                  "TVR : Invalid long format for key 'sp4': '99999999999999999999'. Using default '0'.",
                  "TVR : Invalid float format for key 'sp19': '1.2.3'. Using default '2.5'."}));
    EXPECT_FALSE(Backend().HasKey("sp1"));
    log.Clear();
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 6), 6);  // Gone: the next read is silent.
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST_F(PrefsTest, NumbersSurviveAChangeOfCulture) {
    platform::Culture::SetCurrent("de-DE");
    TavrinPrefs::SetFloat("sp19", 1.5f, true);
    TavrinPrefs::SetFloat("sp21", -1234.5f, true);
    EXPECT_EQ(Deciphered("sp19"), "sp191.5");  // The invariant form.
    platform::Culture::SetCurrent("en-US");
    LogCapture log;
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat("sp19", 0), 1.5f);
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat("sp21", 0), -1234.5f);
    platform::Culture::SetCurrent("fr-FR");
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat("sp19", 0), 1.5f);
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST_F(PrefsTest, EntriesWrittenInTheDeviceCultureStillRead) {
    platform::Culture::SetCurrent("de-DE");
    PutRaw("sp19", "sp191,5");
    PutRaw("sp21", "sp211,234");  // 1.234 in German, not 1234.
    PutRaw("sp22", "sp22-3,25E-05");
    LogCapture log;
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat("sp19", 0), 1.5f);
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat("sp21", 0), 1.234f);
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat("sp22", 0), -3.25e-05f);
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST_F(PrefsTest, OlderFormIsReturnedWholeAndRewrittenWithItsKey) {
    PutRaw("kvx.m_UM_200", "Nick");
    const std::string before = Raw("kvx.m_UM_200");
    EXPECT_EQ(TavrinPrefs::GetString("kvx.m_UM_200", ""), "Nick");
    EXPECT_NE(Raw("kvx.m_UM_200"), before);
    EXPECT_EQ(Deciphered("kvx.m_UM_200"), "kvx.m_UM_200Nick");

    PutRaw("sp1", "250");  // An older-form number reads as itself.
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 0), 250);

    // A cipher text copied from another key does not begin with this key: returned whole, kept here.
    Backend().SetString("kvx.m_UM_201", Raw("kvx.m_UM_200"));
    EXPECT_EQ(TavrinPrefs::GetString("kvx.m_UM_201", ""), "kvx.m_UM_200Nick");
    EXPECT_EQ(Deciphered("kvx.m_UM_201"), "kvx.m_UM_201kvx.m_UM_200Nick");
}

TEST_F(PrefsTest, UndecipherableAndEmptyEntriesAreReportedAndDeleted) {
    TavrinPrefs::SetInt("sp1", 1, false);  // The store was written with this passphrase.
    LogCapture log;
    Backend().SetString("a", "plain text");
    EXPECT_EQ(TavrinPrefs::GetString("a", "def"), "def");
    Backend().SetString("b", "");
    EXPECT_EQ(TavrinPrefs::GetString("b", "def"), "def");
    const std::vector<std::string> errors = log.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("| Invalid encripted value: plain text"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "TVR : Invalid value key: b value: ");
    EXPECT_FALSE(Backend().HasKey("a"));
    EXPECT_FALSE(Backend().HasKey("b"));
    // The repair reached the disk at once.
    platform::PreferenceBackend::ResetForTest();
    EXPECT_FALSE(Backend().HasKey("a"));
}

TEST_F(PrefsTest, SilentIntReadNeitherReportsNorDeletes) {
    LogCapture log;
    int value = -1;
    EXPECT_FALSE(TavrinPrefs::TryGetIntSilent("absent", value));
    EXPECT_EQ(value, 0);
    PutRaw("k", "kabc");
    EXPECT_FALSE(TavrinPrefs::TryGetIntSilent("k", value));
    EXPECT_TRUE(Backend().HasKey("k"));
    TavrinPrefs::SetInt("n", 42, false);
    EXPECT_TRUE(TavrinPrefs::TryGetIntSilent("n", value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

// What the store remembers of an entry never hides a change made past it: a write straight to the backend,
// a delete, a clear, a reload of another file, a damaged text.
TEST_F(PrefsTest, AValueChangedBehindTheStoreIsReadAsItNowIs) {
    ASSERT_TRUE(TavrinPrefs::SetString("k", "one", false));
    EXPECT_EQ(TavrinPrefs::GetString("k", ""), "one");

    PutRaw("k", "ktwo");
    EXPECT_EQ(TavrinPrefs::GetString("k", ""), "two");
    PutRaw("k", "kone");
    EXPECT_EQ(TavrinPrefs::GetString("k", ""), "one");
    ASSERT_TRUE(TavrinPrefs::SetString("k", "one", false));  // Behind the store again: this writes.
    PutRaw("k", "kthree");
    ASSERT_TRUE(TavrinPrefs::SetString("k", "one", false));
    EXPECT_EQ(Deciphered("k"), "kone");

    Backend().DeleteKey("k");
    EXPECT_EQ(TavrinPrefs::GetString("k", "absent"), "absent");
    ASSERT_TRUE(TavrinPrefs::SetString("k", "one", false));
    EXPECT_EQ(Deciphered("k"), "kone");
    TavrinPrefs::DeleteKey("k");
    ASSERT_TRUE(TavrinPrefs::SetString("k", "one", false));
    EXPECT_EQ(Deciphered("k"), "kone");
    ASSERT_TRUE(TavrinPrefs::SetInt("n", 5, true));
    EXPECT_EQ(TavrinPrefs::GetInt("n", 0), 5);
    Backend().DeleteAll();
    EXPECT_EQ(TavrinPrefs::GetString("k", "absent"), "absent");
    EXPECT_EQ(TavrinPrefs::GetInt("n", 0), 0);
    ASSERT_TRUE(TavrinPrefs::SetInt("n", 5, true));
    EXPECT_EQ(Deciphered("n"), "n5");

    // A reload that finds the value last saved, not the one last written.
    ASSERT_TRUE(TavrinPrefs::SetInt("n", 6, false));
    EXPECT_EQ(TavrinPrefs::GetInt("n", 0), 6);
    platform::PreferenceBackend::ResetForTest();
    EXPECT_EQ(TavrinPrefs::GetInt("n", 0), 5);
    ASSERT_TRUE(TavrinPrefs::SetInt("n", 6, true));
    EXPECT_EQ(Deciphered("n"), "n6");

    LogCapture log;
    Backend().SetString("n", "damaged");
    EXPECT_EQ(TavrinPrefs::GetInt("n", 9), 9);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Invalid encripted value: damaged"));
    EXPECT_FALSE(Backend().HasKey("n"));
}

// Writing the value an entry holds leaves its stored text byte for byte and the file unwritten, but a
// saving write still saves what earlier writes left unsaved.
TEST_F(PrefsTest, AnUnchangedWriteLeavesTheStoredTextAsItIs) {
    ASSERT_TRUE(TavrinPrefs::SetString("kvx.a", "list|1|2", true));
    ASSERT_TRUE(TavrinPrefs::SetInt("kvx.b", 3, true));
    EXPECT_EQ(TavrinPrefs::GetString("kvx.a", ""), "list|1|2");
    const std::string a = Raw("kvx.a");
    const std::string b = Raw("kvx.b");
    const std::uint64_t writes = platform::PreferenceBackend::WriteCount();
    EXPECT_TRUE(TavrinPrefs::SetString("kvx.a", "list|1|2", true));
    EXPECT_TRUE(TavrinPrefs::SetInt("kvx.b", 3, true));
    EXPECT_EQ(Raw("kvx.a"), a);
    EXPECT_EQ(Raw("kvx.b"), b);
    EXPECT_EQ(platform::PreferenceBackend::WriteCount(), writes);

    // Read back from the file, then written unchanged: the same text.
    platform::PreferenceBackend::ResetForTest();
    CryptoMgr::ResetForTest();
    EXPECT_EQ(TavrinPrefs::GetInt("kvx.b", 0), 3);
    EXPECT_TRUE(TavrinPrefs::SetInt("kvx.b", 3, false));
    EXPECT_EQ(Raw("kvx.b"), b);

    ASSERT_TRUE(TavrinPrefs::SetInt("kvx.c", 4, false));
    EXPECT_TRUE(TavrinPrefs::SetInt("kvx.b", 3, true));
    platform::PreferenceBackend::ResetForTest();  // What a kill after the save leaves.
    EXPECT_EQ(TavrinPrefs::GetInt("kvx.c", 0), 4);
    EXPECT_EQ(Raw("kvx.b"), b);
}

TEST_F(PrefsTest, DeletionsDoNotSaveAndSavedWritesSurviveARestart) {
    TavrinPrefs::SetInt("kept", 1, true);
    TavrinPrefs::SetInt("gone", 2, true);
    TavrinPrefs::DeleteKeys({"gone", "never-there"});
    platform::PreferenceBackend::ResetForTest();  // A restart before any save.
    EXPECT_EQ(TavrinPrefs::GetInt("gone", 0), 2);
    TavrinPrefs::DeleteKey("gone");
    TavrinPrefs::Save();
    platform::PreferenceBackend::ResetForTest();
    EXPECT_EQ(TavrinPrefs::GetInt("gone", 0), 0);
    EXPECT_EQ(TavrinPrefs::GetInt("kept", 0), 1);
}

TEST_F(PrefsTest, AFailedSaveIsReportedNotTakenForSuccess) {
    // The data folder becomes unusable: a plain file stands where it should be.
    const std::filesystem::path blocked = platform::DataFolder::Resolve("blocked");
    std::ofstream(blocked) << "file";
    platform::DataFolder::SetRoot(blocked / "inner");
    LogCapture log;
    EXPECT_FALSE(TavrinPrefs::SetInt("sp1", 3, true));
    EXPECT_TRUE(log.Has(LogLevel::Error, "| Error saving key: sp1"));
}

TEST_F(PrefsTest, TermsGateDefaultsToNotAccepted) {
    EXPECT_FALSE(TermsGate::IsAccepted());
    TermsGate::Accept();
    EXPECT_TRUE(TermsGate::IsAccepted());
    Backend().SetString(TermsGate::SP_TERMS_ACCEPTED, "damaged");
    EXPECT_FALSE(TermsGate::IsAccepted());
}

// A launch with the passphrase changed or missing must not take every entry for a damaged one.
TEST_F(PrefsTest, AWrongOrMissingPassphraseReadsDefaultsOnceReportedAndChangesNothing) {
    TavrinPrefs::SetInt("sp1", 41, false);
    TavrinPrefs::SetString("kvx.m_UM_200", "Nick", true);
    // What the store's two files hold.
    const auto onDisk = [] {
        return std::pair(
            platform::Files::ReadAll(platform::DataFolder::Resolve(platform::PreferenceBackend::FileName())),
            platform::Files::ReadAll(
                platform::DataFolder::Resolve(platform::PreferenceBackend::JournalFileName())));
    };
    const auto saved = onDisk();
    ASSERT_TRUE(saved.second.has_value());

    for (const char* passphrase : {"another passphrase", ""}) {
        platform::Settings::SetForTest("encryptionKey", passphrase);
        LogCapture log;
        EXPECT_EQ(TavrinPrefs::GetInt("sp1", 7), 7) << passphrase;
        EXPECT_EQ(TavrinPrefs::GetString("kvx.m_UM_200", "def"), "def");
        EXPECT_FALSE(TavrinPrefs::GetBool("kvx.m_UM_200", false));
        EXPECT_FALSE(TavrinPrefs::SetInt("sp2", 3, true));
        TavrinPrefs::DeleteKey("sp1");
        TavrinPrefs::Save();
        EXPECT_FALSE(TavrinPrefs::IsPassphraseAccepted());
        EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u) << passphrase;  // Reported once for the run.
        EXPECT_TRUE(log.Has(LogLevel::Error, "The preferences cannot be read"));
        EXPECT_TRUE(Backend().HasKey("sp1"));
        EXPECT_FALSE(Backend().HasKey("sp2"));
        EXPECT_EQ(onDisk(), saved);
    }

    platform::Settings::SetForTest("encryptionKey", pexla_test::kTestPassphrase);
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 0), 41);
    EXPECT_EQ(TavrinPrefs::GetString("kvx.m_UM_200", ""), "Nick");
}

TEST_F(PrefsTest, AStoreFromBeforeTheCheckEntryIsJudgedByItsEntries) {
    PutRaw("sp1", "sp141");  // Written by an older version: no check entry.
    Backend().Save();
    platform::Settings::SetForTest("encryptionKey", "another passphrase");
    platform::PreferenceBackend::ResetForTest();
    LogCapture log;
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 7), 7);
    EXPECT_TRUE(Backend().HasKey("sp1"));
    EXPECT_FALSE(Backend().HasKey(TavrinPrefs::SP_PASSPHRASE_CHECK));

    platform::Settings::SetForTest("encryptionKey", pexla_test::kTestPassphrase);
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 0), 41);
    EXPECT_TRUE(Backend().HasKey(TavrinPrefs::SP_PASSPHRASE_CHECK));  // Written once the store read.
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsRefusedAndReported) {
    TavrinPrefs::SetString("kvx.m_UM_200", "Nick", false);
    LogCapture log;
    EXPECT_FALSE(TavrinPrefs::SetString("kvx.m_UM_200", std::string("Ni\xff\xfe", 4), false));
    EXPECT_FALSE(TavrinPrefs::SetString(std::string("k\xc3", 2), "x", false));
    EXPECT_EQ(TavrinPrefs::GetString("kvx.m_UM_200", ""), "Nick");
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Error saving key: kvx.m_UM_200"));
}

// A key derivation is the costly part of a read or write: each entry derives once for the run.
TEST_F(PrefsTest, AnEntryReadOrWrittenAgainDerivesNoKey) {
    const auto derivations = [] { return platform::crypto::Pbkdf2Count(); };
    ASSERT_TRUE(TavrinPrefs::IsPassphraseAccepted());  // The store's own check entry derives once a load.
    std::uint64_t before = derivations();
    TavrinPrefs::SetInt("sp1", 1, true);
    EXPECT_EQ(derivations() - before, 1u);
    before = derivations();
    TavrinPrefs::SetInt("sp1", 2, true);
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 0), 2);
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 0), 2);
    EXPECT_EQ(derivations() - before, 0u);

    platform::PreferenceBackend::ResetForTest();  // A restart: the entry read from the file.
    CryptoMgr::ResetForTest();
    ASSERT_TRUE(TavrinPrefs::IsPassphraseAccepted());
    before = derivations();
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 0), 2);
    TavrinPrefs::SetInt("sp1", 3, true);  // Written under the salt it was read with.
    EXPECT_EQ(TavrinPrefs::GetInt("sp1", 0), 3);
    EXPECT_EQ(derivations() - before, 1u);
}

// A win deletes its board's ended mark at the next board and writes it again: a rewrite, no derivation.
TEST_F(PrefsTest, AnEntryDeletedAndWrittenAgainDerivesNoKey) {
    ASSERT_TRUE(TavrinPrefs::IsPassphraseAccepted());
    TavrinPrefs::SetString("ended", "board one", true);
    TavrinPrefs::DeleteKey("ended");
    TavrinPrefs::Save();
    EXPECT_FALSE(TavrinPrefs::GetString("ended", std::nullopt).has_value());
    const std::uint64_t before = platform::crypto::Pbkdf2Count();
    TavrinPrefs::SetString("ended", "board two", true);
    EXPECT_EQ(platform::crypto::Pbkdf2Count() - before, 0u);
    platform::PreferenceBackend::ResetForTest();  // Read back from the file as a restart would.
    CryptoMgr::ResetForTest();
    EXPECT_EQ(TavrinPrefs::GetString("ended", ""), "board two");
}

// Saves asked for inside a frame rewrite the file once, at the frame's end; outside a frame at once.
TEST_F(PrefsTest, AFrameThatSavesManyEntriesWritesTheFileOnceAtItsEnd) {
    engine::Headless app;
    app.Start();
    const auto writes = [] { return platform::PreferenceBackend::WriteCount(); };
    const auto onDisk = [](const char* key) {
        const std::string quoted = std::string("\"") + key + "\"";
        for (const std::string& name :
             {platform::PreferenceBackend::FileName(), platform::PreferenceBackend::JournalFileName()}) {
            if (platform::Files::ReadAll(platform::DataFolder::Resolve(name)).value_or("").find(quoted) !=
                std::string::npos)
                return true;
        }
        return false;
    };
    bool onDiskDuringTheFrame = true;
    const std::uint64_t system = engine::FrameSystems::Register("writer", 0, [&] {
        TavrinPrefs::SetInt("a", 1, true);
        TavrinPrefs::SetInt("b", 2, true);
        TavrinPrefs::SetString("c", "three", true);
        onDiskDuringTheFrame = onDisk("c");
    });
    const std::uint64_t before = writes();
    app.Step(1);
    engine::FrameSystems::Unregister(system);
    EXPECT_FALSE(onDiskDuringTheFrame);
    EXPECT_TRUE(onDisk("c"));
    EXPECT_EQ(writes() - before, 1u);
    platform::PreferenceBackend::ResetForTest();  // What a kill after the frame leaves.
    EXPECT_EQ(TavrinPrefs::GetInt("a", 0), 1);
    EXPECT_EQ(TavrinPrefs::GetInt("b", 0), 2);
    EXPECT_EQ(TavrinPrefs::GetString("c", ""), "three");

    TavrinPrefs::SetInt("d", 4, true);  // Outside a frame (a pause, the quit): at once.
    EXPECT_EQ(writes() - before, 2u);
}
