// Settings: defaults, the user's file and --settings overriding key by key, and tests kept away from
// the real user's configuration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::Settings;

// An output stream does not create folders, so the parent comes first. The stream is a temporary
// that closes at the end of its statement, so the text is on disk before a test calls Load.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(A_Settings, DefaultsComeFromTheShippedFile) {
    Settings::ResetForTest();
    Settings::Load();
    EXPECT_EQ(Settings::GetString("encryptionKey").size(), 32u);
    EXPECT_EQ(Settings::GetInt("catalogueNumber"), 12);
    EXPECT_TRUE(Settings::Has("serverHost"));
    // The key is present with an empty text, so the fallback is not used; it serves only for a key
    // that is absent, as in the next check.
    EXPECT_EQ(Settings::GetString("VERBOSE_LOG_ALTERNATIVE_ID", "unset"), "");
    EXPECT_EQ(Settings::GetString("noSuchKey", "fallback"), "fallback");
    EXPECT_EQ(Settings::GetInt("serverHost", -1), -1);  // Not a number.
}

// Three layers meet here. serverHost is in all of them and the command line file wins; probeUrl
// and catalogueNumber come from the user's file because the later file does not name them;
// supportEmail is left from the defaults.
TEST(A_Settings, UserFileThenCommandLineFileOverrideKeyByKey) {
    fs::path userFolder = DataFolder::Resolve("config");
    Write(
        userFolder / "settings.json",
        R"({"serverHost": "https://user.example", "catalogueNumber": "7", "probeUrl": "https://probe.user"})");
    fs::path cli = DataFolder::Resolve("cli.json");
    Write(cli, R"({"serverHost": "https://cli.example", "newKey": 2.5})");

    Settings::ResetForTest();
    Settings::SetUserConfigFolderForTest(userFolder);
    Settings::Load(cli);
    EXPECT_EQ(Settings::GetString("serverHost"), "https://cli.example");
    EXPECT_EQ(Settings::GetString("probeUrl"), "https://probe.user");
    EXPECT_EQ(Settings::GetInt("catalogueNumber"), 7);  // A number given as text.
    // A JSON number can be read as text too, the reverse of the case above.
    EXPECT_EQ(Settings::GetString("newKey"), "2.5");
    EXPECT_EQ(Settings::GetString("supportEmail"), "support@tavrinlabs.example");  // Untouched default.
}

// Damage is handled at two levels. A file that does not parse gives up all its values, so
// serverHost keeps its default, while a value of the wrong type costs only its own key, so
// probeUrl from the same file still applies.
TEST(A_Settings, MalformedFilesAndValuesAreReportedAndSkipped) {
    fs::path userFolder = DataFolder::Resolve("config");
    // The object is never closed, so the parse fails although serverHost itself is complete.
    Write(userFolder / "settings.json", R"({"serverHost": "https://half.example",)");
    fs::path cli = DataFolder::Resolve("cli.json");
    Write(cli, R"({"catalogueNumber": true, "supportEmail": ["a"], "probeUrl": "https://ok"})");
    int errors = 0;
    int warnings = 0;
    // Levels are counted apart because a broken user file is a warning, while faults in the file
    // named on the command line are errors.
    platform::Log::SetSinkForTest([&](platform::LogLevel level, std::string_view) {
        if (level == platform::LogLevel::Error)
            ++errors;
        if (level == platform::LogLevel::Warning)
            ++warnings;
    });
    Settings::ResetForTest();
    Settings::SetUserConfigFolderForTest(userFolder);
    Settings::Load(cli);
    platform::Log::SetSinkForTest({});
    EXPECT_EQ(errors, 2);    // The two values of the wrong type.
    EXPECT_EQ(warnings, 1);  // The user's broken file: skipped, and the run goes on.
    EXPECT_EQ(Settings::GetString("serverHost"), "https://games.tavrinlabs.example");
    EXPECT_EQ(Settings::GetInt("catalogueNumber"), 12);
    EXPECT_EQ(Settings::GetString("probeUrl"), "https://ok");

    errors = 0;
    // Without the user's folder the broken file there is not read again. The sink below counts
    // lines of every level, so its warning would spoil the count of one.
    Settings::SetUserConfigFolderForTest(std::nullopt);
    platform::Log::SetSinkForTest([&](platform::LogLevel, std::string_view) { ++errors; });
    Settings::Load(DataFolder::Resolve("missing.json"));  // A named file that is missing is an error too.
    platform::Log::SetSinkForTest({});
    EXPECT_EQ(errors, 1);
}

// The largest double is about 1.8e308, so 1e400 has no finite value. The parser's failure must
// turn into an ordinary report, and the good keys beside the number are dropped with it.
TEST(A_Settings, ANumberBeyondADoubleIsAnUnreadableFileNotACrash) {
    fs::path userFolder = DataFolder::Resolve("config");
    Write(userFolder / "settings.json", R"({"probeUrl": "https://user.example", "a": 1e400})");
    fs::path cli = DataFolder::Resolve("cli.json");
    Write(cli, R"({"serverHost": "https://cli.example", "b": -1e400})");
    int errors = 0;
    int warnings = 0;
    platform::Log::SetSinkForTest([&](platform::LogLevel level, std::string_view) {
        // The comparison yields 0 or 1, which is added to the count.
        errors += level == platform::LogLevel::Error;
        warnings += level == platform::LogLevel::Warning;
    });
    Settings::ResetForTest();
    Settings::SetUserConfigFolderForTest(userFolder);
    std::string error;
    // Only the named file makes Load fail and fill the error text; a user file with the same
    // damage is just a warning.
    const bool loaded = Settings::Load(cli, &error);
    platform::Log::SetSinkForTest({});
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find("is not valid JSON"), std::string::npos) << error;
    EXPECT_EQ(warnings, 1);  // The user's file: skipped as a whole.
    EXPECT_EQ(errors, 1);
    // The default is back in force: the user's probeUrl was readable, but nothing from a file that
    // fails to parse is applied.
    EXPECT_EQ(Settings::GetString("probeUrl"), "https://www.google.com/");
}

TEST(A_Settings, TestsNeverReadTheUsersConfigurationFolder) {
    fs::path fakeHome = DataFolder::Resolve("home");
    // A valid file is planted where a lookup through XDG_CONFIG_HOME would find it, so the default
    // host read below proves that the variable was not followed.
    Write(fakeHome / "pexla" / "settings.json", R"({"serverHost": "https://real-user.example"})");
    ::setenv("XDG_CONFIG_HOME", fakeHome.c_str(), 1);

    Settings::ResetForTest();
    // No folder has been chosen for the test, so there is no user file at all, even with the
    // variable set.
    EXPECT_FALSE(Settings::UserSettingsFile().has_value());
    Settings::Load();
    EXPECT_EQ(Settings::GetString("serverHost"), "https://games.tavrinlabs.example");

    // Pointed at a folder on purpose, Load reads it.
    Settings::SetUserConfigFolderForTest(fakeHome / "pexla");
    EXPECT_EQ(Settings::UserSettingsFile(), fakeHome / "pexla" / "settings.json");
    Settings::Load();
    EXPECT_EQ(Settings::GetString("serverHost"), "https://real-user.example");
    // A value set directly replaces the loaded one without another Load.
    Settings::SetForTest("serverHost", "https://set.example");
    EXPECT_EQ(Settings::GetString("serverHost"), "https://set.example");
}

}  // namespace

// Whoever keeps what it read of a value (the cipher's passphrase) sees every change of the values.
TEST(A_Settings, EveryChangeOfTheValuesMovesTheGeneration) {
    std::uint64_t last = Settings::Generation();
    // Each call compares with the number seen by the previous call and then remembers the new one,
    // so it answers for the steps in between. Only a difference counts; the size or direction of
    // the move is not checked.
    const auto moved = [&last] {
        const std::uint64_t now = Settings::Generation();
        const bool changed = now != last;
        last = now;
        return changed;
    };
    Settings::SetForTest("encryptionKey", "one");
    EXPECT_TRUE(moved());
    EXPECT_EQ(Settings::GetString("encryptionKey"), "one");
    // Reading a value leaves the generation alone, so a cached copy stays valid until something is
    // written.
    EXPECT_FALSE(moved());
    // Clearing and loading each count as a change, even though no single key is set by name. A
    // holder of an old value would otherwise miss them.
    Settings::ResetForTest();
    EXPECT_TRUE(moved());
    ASSERT_TRUE(Settings::Load());
    EXPECT_TRUE(moved());
}
