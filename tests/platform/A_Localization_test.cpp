// Localised texts: the caller's fallback, the language list, changing language and its listeners.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/Files.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/PreferenceBackend.h"

namespace {

namespace fs = std::filesystem;
using platform::Localization;
using platform::ResourceFolder;

// Each test gets a small set of tables in a resource folder of its own, so the shipped texts can
// change without affecting these checks.
class A_Localization : public ::testing::Test {
  protected:
    void SetUp() override {
        // The resource root is shared by the whole process. It is kept here so that TearDown can
        // put it back for tests that read the shipped tables.
        original_ = ResourceFolder::Root();
        fs::path root = platform::DataFolder::Resolve("resources");
        fs::create_directories(root / "localization");
        // The two keys are written in the two forms a table may use, a path in one string and
        // nested objects. The "(table)" in the text tells it from the caller's fallback; since it
        // puts a bracket before a quote, the raw string needs its own delimiter.
        std::ofstream(root / "localization" / "en.json")
            << R"json({"Error/notEnoughCoins": "Not enough gems (table)", "Common": {"priceFree": "Free"}})json";
        std::ofstream(root / "localization" / "es.json")
            << R"({"Error/notEnoughCoins": "No tienes suficientes gemas", "Common/empty": ""})";
        std::ofstream(root / "localization" / "zh_tw.json") << R"({"Common/priceFree": "免費"})";
        // The broken table still counts as a language, because the list comes from the file names;
        // notes.txt does not.
        std::ofstream(root / "localization" / "xx.json") << "{ broken";
        std::ofstream(root / "localization" / "notes.txt") << "not a table";
        ResourceFolder::SetRoot(root);
        // The reset follows the change of root, so that nothing of an earlier test's language
        // state carries over, and EN is then set outright instead of being left to the start-up
        // choice.
        Localization::ResetForTest();
        Localization::SetLanguage("EN");
    }
    void TearDown() override {
        ResourceFolder::SetRoot(original_);
        // The sinks set by tests hold references to their local variables, which are gone once the
        // test body ends.
        platform::Log::SetSinkForTest({});
    }
    fs::path original_;
};

TEST_F(A_Localization, TranslatesOrFallsBackToTheCallersText) {
    EXPECT_EQ(Localization::Translate("Error/notEnoughCoins", "Not enough gems"), "Not enough gems (table)");
    EXPECT_EQ(Localization::Translate("Common/priceFree", "x"), "Free");  // Nested objects read as paths.
    // The fallback comes back with its placeholders unfilled; putting the values in is left to the
    // caller.
    EXPECT_EQ(
        Localization::Translate("Error/SyncDelay", "Please wait {0} more minute{1} before syncing again."),
        "Please wait {0} more minute{1} before syncing again.");
    ASSERT_TRUE(Localization::SetLanguage("es"));
    EXPECT_EQ(Localization::Translate("Error/notEnoughCoins", "Not enough gems"),
              "No tienes suficientes gemas");
    EXPECT_EQ(Localization::Translate("Common/priceFree", "Free"), "Free");  // Missing in Spanish.
    // An empty text in the table counts as missing.
    EXPECT_EQ(Localization::Translate("Common/empty", "Fallback"), "Fallback");
    // Spanish is current and lacks this key. The English table has it, but is not consulted.
    EXPECT_FALSE(Localization::TryTranslate("Common/priceFree").has_value());
}

TEST_F(A_Localization, LanguagesAreTheTablesAndUnknownOnesAreRefused) {
    // The codes are the file names in upper case without their extension, in sorted order.
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"EN", "ES", "XX", "ZH_TW"}));
    EXPECT_TRUE(Localization::SetLanguage("ZH_TW"));
    EXPECT_EQ(Localization::CurrentLanguage(), "ZH_TW");
    EXPECT_EQ(Localization::Translate("Common/priceFree", "Free"), "免費");
    // A language name leads to a file, so one with path parts or an extension must be refused as
    // unknown. A refusal leaves the current language alone.
    for (const char* unknown : {"fr", "", "../settings", "en/../es", "EN.json"}) {
        EXPECT_FALSE(Localization::SetLanguage(unknown)) << unknown;
    }
    EXPECT_EQ(Localization::CurrentLanguage(), "ZH_TW");

    // A damaged table is logged and every lookup falls back.
    int errors = 0;
    platform::Log::SetSinkForTest([&](platform::LogLevel level, std::string_view) {
        if (level == platform::LogLevel::Error)
            ++errors;
    });
    // The switch succeeds although the table cannot be read: the language exists but has no texts.
    EXPECT_TRUE(Localization::SetLanguage("xx"));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Localization::Translate("Common/priceFree", "Free"), "Free");
}

TEST_F(A_Localization, LanguageChangeCallsEachListenerOnce) {
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference; its value is the id
    // assigned only after that listener has been added.
    int second = 0;
    int first = Localization::AddLanguageChangedListener([&] {
        calls.push_back("first:" + Localization::CurrentLanguage());
        Localization::RemoveLanguageChangedListener(second);  // Removed during the raise: not called.
    });
    second = Localization::AddLanguageChangedListener([&] { calls.push_back("second"); });
    // A listener that throws must not keep the later ones from being called, which "third" shows.
    Localization::AddLanguageChangedListener([] { throw std::runtime_error("listener fault"); });
    int third = Localization::AddLanguageChangedListener([&] { calls.push_back("third"); });
    platform::Log::SetSinkForTest([](platform::LogLevel, std::string_view) {});

    EXPECT_TRUE(Localization::SetLanguage("es"));
    // "first:ES" shows that the new language is already current when the listeners run, and that
    // they run in the order they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:ES", "third"}));
    EXPECT_TRUE(Localization::SetLanguage("ES"));  // Already current: no event.
    EXPECT_FALSE(Localization::SetLanguage("fr"));
    EXPECT_EQ(calls.size(), 2u);

    Localization::RemoveLanguageChangedListener(first);
    Localization::RemoveLanguageChangedListener(third);
    // The throwing listener is still registered, and the change succeeds all the same.
    EXPECT_TRUE(Localization::SetLanguage("en"));
    EXPECT_EQ(calls.size(), 2u);
}

// The player's choice is kept for the next start; a language switched to without a choice is not, and a
// kept choice whose table is gone is passed over.
TEST_F(A_Localization, TheChosenLanguageIsTheLanguageOfTheNextStart) {
    ASSERT_TRUE(Localization::SetLanguage("ES"));
    // The reset stands for a new start of the game. ES was set but not chosen, so it is forgotten.
    Localization::ResetForTest();
    EXPECT_EQ(Localization::CurrentLanguage(), "EN");

    ASSERT_TRUE(Localization::ChooseLanguage("es"));
    EXPECT_EQ(Localization::CurrentLanguage(), "ES");
    EXPECT_EQ(platform::PreferenceBackend::Instance().GetString(Localization::SP_LANGUAGE), "ES");
    // A refused choice must not overwrite the kept one either; the reset that follows still finds
    // ES.
    EXPECT_FALSE(Localization::ChooseLanguage("../secrets"));
    Localization::ResetForTest();
    EXPECT_EQ(Localization::CurrentLanguage(), "ES");
    EXPECT_EQ(Localization::Translate("Error/notEnoughCoins", "?"), "No tienes suficientes gemas");

    // Written straight to the preferences, as ChooseLanguage would refuse a language that has no
    // table.
    platform::PreferenceBackend::Instance().SetString(Localization::SP_LANGUAGE, "QQ");
    Localization::ResetForTest();
    // The test does not fix which language takes over, only that it is EN or one that has a table.
    EXPECT_TRUE(Localization::CurrentLanguage() == "EN" ||
                Localization::HasLanguage(Localization::CurrentLanguage()));
    EXPECT_NE(Localization::CurrentLanguage(), "QQ");
}

TEST_F(A_Localization, EachLanguageIsNamedInItsOwnWords) {
    std::ofstream(ResourceFolder::Resolve("localization") / "fr.json") << R"({"Language/name": "Français"})";
    // EN stays current throughout: the name is read from the table of the language asked about,
    // here one added after the fixture's reset.
    EXPECT_EQ(Localization::NativeName("FR"), "Français");
    EXPECT_EQ(Localization::NativeName("ZH_TW"), "ZH_TW");  // A table without its name: the code.
    EXPECT_EQ(Localization::NativeName("QQ"), "QQ");
}

// A plain TEST without the fixture, so the tables come from the real resource folder.
TEST(A_LocalizationTables, ShippedTablesLoadAndAgreeOnKeys) {
    EXPECT_EQ(Localization::CurrentLanguage(), "EN");
    EXPECT_EQ(Localization::Translate("Error/notEnoughCoins", "?"), "Not enough gems");
    std::vector<std::string> languages = Localization::Languages();
    ASSERT_GE(languages.size(), 2u);
    std::vector<std::string> englishKeys = {"Common/priceFree", "Error/notEnoughCoins"};
    for (const std::string& language : languages) {
        ASSERT_TRUE(Localization::SetLanguage(language));
        // TryTranslate is used because Translate would hide a missing key behind its fallback.
        for (const std::string& key : englishKeys)
            EXPECT_TRUE(Localization::TryTranslate(key)) << language << key;
    }
}

}  // namespace

// Members that are not texts are skipped with a warning, an array with all it holds (objects in it give
// no texts), and the texts around them stand; a table whose top is not an object gives none.
TEST_F(A_Localization, MembersThatAreNotTextsAreSkippedAndTheRestStands) {
    const fs::path folder = ResourceFolder::Root() / "localization";
    // Five members are not texts: n, b, z and list under A, and Top. They account for the five
    // warnings expected below.
    std::ofstream(folder / "en.json") << R"({"A": {"n": 1, "b": true, "z": null, "list": [{"in": "x"}, "y"],
        "deep": {"t": "Deep \u00e9\n"}}, "after": "After", "Top": [1]})";
    std::ofstream(folder / "es.json") << R"(["not", "an object"])";
    std::vector<std::string> warnings;
    platform::Log::SetSinkForTest([&](platform::LogLevel level, std::string_view line) {
        if (level == platform::LogLevel::Warning)
            warnings.emplace_back(line);
    });
    // EN was already loaded by SetUp, so the state is reset for the rewritten file to be read. The
    // sink is set before that, as the warnings come with the loading.
    Localization::ResetForTest();
    Localization::SetLanguage("EN");
    EXPECT_EQ(Localization::Translate("A/deep/t", "-"), "Deep \u00e9\n");
    EXPECT_EQ(Localization::Translate("after", "-"), "After");
    // Neither the full path nor the bare name reaches the text inside the array.
    EXPECT_EQ(Localization::Translate("A/list/in", "-"), "-");
    EXPECT_EQ(Localization::Translate("in", "-"), "-");
    // Sorting makes the positions below independent of the order in which the members were
    // reported.
    std::sort(warnings.begin(), warnings.end());
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_NE(warnings[0].find("'A/b' in EN is not a text"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("'A/list'"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("'A/n'"), std::string::npos) << warnings[2];
    EXPECT_NE(warnings[3].find("'A/z'"), std::string::npos) << warnings[3];
    EXPECT_NE(warnings[4].find("'Top'"), std::string::npos) << warnings[4];
    // The switch succeeds, but a table that is an array gives no texts, and the English "After"
    // must not linger from the language before.
    ASSERT_TRUE(Localization::SetLanguage("ES"));
    EXPECT_EQ(Localization::Translate("after", "-"), "-");
}
