// The Android bridge stand-in: the shared-preferences XML reader (types, escapes, damaged files), the
// previous app's files under the legacy folder, and the device answers taken from settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AndroidBridge.h"
#include "platform/Settings.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

using platform::AndroidBridge;
using Prefs = AndroidBridge::SharedPreferences;

// Tests reach the bridge through static calls, so state recorded in one test could show up in the
// next. Each test therefore starts from a reset, which the exact counts depend on: two permission
// requests in one test and a single vibration in another.
class AndroidBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override { AndroidBridge::ResetForTest(); }

    // The parent folder is created first because ofstream does not create folders. The stream is a
    // temporary, so it is flushed and closed at the end of its statement, and a read of the file
    // straight afterwards sees the whole text. Binary mode keeps the bytes exactly as given.
    static void WriteFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

// Holds thirteen named entries but only twelve distinct keys, because "sp4" appears twice. The two
// strings inside the set have no name and belong to the value of "tags". Adding an entry here
// means adding a row to the table in ReadsEveryTypeAndroidWrites, which compares the sizes.
constexpr const char* kAndroidFile = R"(<?xml version='1.0' encoding='utf-8' standalone='yes' ?>
<map>
    <string name="sp4">a&amp;b &lt;c&gt; &quot;q&quot; &apos;s&apos; line&#10;two &#x263A;</string>
    <int name="sp1" value="248" />
    <long name="kvx.g_NM_003" value="-1798372800000" />
    <float name="volume" value="0.75" />
    <float name="big" value="1.0E10" />
    <boolean name="spm001" value="true" />
    <boolean name="spm002" value="TRUE" />
    <boolean name="odd" value="yes" />
    <set name="tags">
        <string>gold</string>
        <string>a&amp;b</string>
    </set>
    <string name="empty"></string>
    <string name="selfClosed" />
    <null name="gone" />
    <!-- a comment Android never writes -->
    <string name="sp4">replaced</string>
</map>
)";

TEST_F(AndroidBridgeTest, ReadsEveryTypeAndroidWrites) {
    const Prefs prefs = Prefs::Parse(kAndroidFile);
    ASSERT_FALSE(prefs.IsDamaged());

    struct Case {
        std::string key;
        std::optional<std::string> text;  // Java's toString of the value; nullopt for null.
    };
    // Two rows show how booleans are read: "TRUE" counts as true whatever its letter case, while
    // "yes" is no boolean word and becomes false rather than an error. The row for "big" expects
    // the float back in Java's form, 1.0E10, not as 10000000000.
    const Case cases[] = {
        {"sp4", "replaced"}, {"sp1", "248"},     {"kvx.g_NM_003", "-1798372800000"},
        {"volume", "0.75"},  {"big", "1.0E10"},  {"spm001", "true"},
        {"spm002", "true"},  {"odd", "false"},   {"tags", "[gold, a&b]"},
        {"empty", ""},       {"selfClosed", ""}, {"gone", std::nullopt},
    };
    // An assertion rather than an expectation, because the loop below indexes GetAll() by the row
    // number and would run past its end if entries were lacking.
    ASSERT_EQ(prefs.GetAll().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].key);
        EXPECT_EQ(prefs.GetAll()[i].key, cases[i].key);  // File order; a repeated key keeps its first place.
        EXPECT_EQ(Prefs::ToText(prefs.GetAll()[i].value), cases[i].text);
    }
    // std::get throws when the variant holds another type, so these lines check the stored type as
    // well as the value, which the text comparison above cannot do. The long, -1798372800000, does
    // not fit in 32 bits. Dereferencing Find relies on the key being in the file.
    EXPECT_EQ(std::get<std::int32_t>(*prefs.Find("sp1")), 248);
    EXPECT_EQ(std::get<std::int64_t>(*prefs.Find("kvx.g_NM_003")), -1798372800000);
    EXPECT_FLOAT_EQ(std::get<float>(*prefs.Find("volume")), 0.75f);
    EXPECT_TRUE(std::get<bool>(*prefs.Find("spm001")));
}

TEST_F(AndroidBridgeTest, DecodesEscapesInTexts) {
    // The name attribute is escaped too: "k&amp;1" must be found under "k&1". The text covers both
    // forms of character reference, decimal (&#10; is a newline) and hexadecimal (&#x263A; is
    // U+263A).
    const Prefs prefs = Prefs::Parse(
        "<map><string name=\"k&amp;1\">a&amp;b &lt;c&gt; &quot;q&quot; &apos;s&apos; x&#10;y "
        "&#x263A;</string></map>");
    ASSERT_FALSE(prefs.IsDamaged());
    EXPECT_EQ(prefs.GetString("k&1"), "a&b <c> \"q\" 's' x\ny \u263A");
}

TEST_F(AndroidBridgeTest, GetStringFollowsAndroid) {
    const Prefs prefs = Prefs::Parse(kAndroidFile);
    EXPECT_EQ(prefs.GetString("empty"), "");
    // GetString answers nullopt both for a key that is absent and for one stored as null; Contains
    // is what tells them apart. An empty string is a value of its own and is not turned into
    // nullopt.
    EXPECT_EQ(prefs.GetString("absent"), std::nullopt);
    EXPECT_EQ(prefs.GetString("gone"), std::nullopt);
    EXPECT_TRUE(prefs.Contains("gone"));
    EXPECT_FALSE(prefs.Contains("absent"));
    EXPECT_THROW(prefs.GetString("sp1"), std::runtime_error);  // Android's class-cast failure.
}

TEST_F(AndroidBridgeTest, DamagedFilesReadAsEmpty) {
    // Several rows hold a complete, readable entry before the damage, such as the one that is cut
    // short and the one with two roots. GetAll must still be empty for them: damage anywhere
    // discards the whole file, not just the part after it.
    const char* damaged[] = {
        "",
        "\x01\x02garbage\xff",
        "<map><string name=\"a\">text</string>",               // Cut short.
        "<map><string name=\"a\">text</int></map>",            // Mismatched end tag.
        "<map><string name=\"a\">a &bogus; b</string></map>",  // Unknown entity.
        "<map><string name=\"a\">a & b</string></map>",        // Bare ampersand.
        "<map><int name=\"a\" value=\"1></map>",               // Unclosed attribute.
        "<map><string name=\"a\">x</string></map><map/>",      // Two roots.
        "<prefs><string name=\"a\">x</string></prefs>",        // Not a map.
        "<map><string name=\"a\">&#0;</string></map>",         // Not a character.
    };
    for (const char* xml : damaged) {
        SCOPED_TRACE(xml);
        const Prefs prefs = Prefs::Parse(xml);
        EXPECT_TRUE(prefs.IsDamaged());
        EXPECT_TRUE(prefs.GetAll().empty());
    }
    // None of these sets is closed, so the text is damaged at whatever depth the parser gives up.
    std::string deep = "<map>";
    for (int i = 0; i < 10000; ++i)
        deep += "<set name=\"x\">";
    EXPECT_TRUE(
        Prefs::Parse(deep).IsDamaged());  // Deep nesting fails cleanly instead of exhausting the stack.
}

TEST_F(AndroidBridgeTest, UnreadableEntriesAreSkippedAlone) {
    // The XML is well formed, so only single entries are at fault: a trailing letter in a number,
    // a value of twenty digits that overflows 64 bits, a missing value, an unknown tag and a
    // missing name. The sixth entry shows that reading carries on after them and that a leading
    // plus sign is accepted.
    const Prefs prefs = Prefs::Parse(
        "<map><int name=\"bad\" value=\"12x\"/><long name=\"huge\" value=\"99999999999999999999\"/>"
        "<int name=\"noValue\"/><widget name=\"w\" value=\"1\"/><string>no name</string>"
        "<int name=\"good\" value=\"+7\"/></map>");
    ASSERT_FALSE(prefs.IsDamaged());
    ASSERT_EQ(prefs.GetAll().size(), 1u);
    EXPECT_EQ(prefs.GetAll()[0].key, "good");
    EXPECT_EQ(std::get<std::int32_t>(prefs.GetAll()[0].value), 7);
}

TEST_F(AndroidBridgeTest, OpensThePreviousAppsTwoFilesFromTheLegacyFolder) {
    // With no file there is no value at all. A file that exists but cannot be parsed gives a value
    // with IsDamaged set, as the end of this test shows, so callers can tell the two situations
    // apart.
    EXPECT_FALSE(AndroidBridge::DefaultSharedPreferences().has_value());
    EXPECT_FALSE(AndroidBridge::PackageSharedPreferences().has_value());

    const auto folder = pexla_test::DataDir() / "legacy" / "shared_prefs";
    EXPECT_EQ(AndroidBridge::SharedPreferencesFolder(), folder);
    // Both files use the key "sp4" with different texts, so opening the wrong one would show. The
    // default file's name is the package name plus "_preferences"; the package file carries the
    // bare package name.
    WriteFile(folder / "com.tavrinlabs.pexla2_preferences.xml", "<map><string name=\"sp4\">d</string></map>");
    WriteFile(folder / "com.tavrinlabs.pexla2.xml", "<map><string name=\"sp4\">p</string></map>");
    EXPECT_EQ(AndroidBridge::DefaultSharedPreferences()->GetString("sp4"), "d");
    EXPECT_EQ(AndroidBridge::PackageSharedPreferences()->GetString("sp4"), "p");

    // The package name decides both file names.
    platform::Settings::SetForTest("device.packageName", "com.example.other");
    // The earlier default file is still in the folder, but it no longer matches the package name,
    // so it must not be found.
    EXPECT_FALSE(AndroidBridge::DefaultSharedPreferences().has_value());
    WriteFile(folder / "com.example.other.xml", "<map><broken");
    const auto damaged = AndroidBridge::PackageSharedPreferences();
    ASSERT_TRUE(damaged.has_value());
    EXPECT_TRUE(damaged->IsDamaged());

    EXPECT_EQ(AndroidBridge::DatabasePath("gamedata"),
              pexla_test::DataDir() / "legacy" / "databases" / "gamedata");
}

TEST_F(AndroidBridgeTest, DeviceAnswersComeFromSettings) {
    // These are the answers while the test has set nothing: no installer is nullopt rather than an
    // empty string, and an unset SDK level is 0.
    EXPECT_EQ(AndroidBridge::InstallerPackageName(), std::nullopt);
    EXPECT_EQ(AndroidBridge::SdkLevel(), 0);
    EXPECT_EQ(AndroidBridge::VersionCode(), 284);
    EXPECT_EQ(AndroidBridge::PackageName(), "com.tavrinlabs.pexla2");
    EXPECT_FALSE(AndroidBridge::OsVersion().empty());
    EXPECT_TRUE(AndroidBridge::IsNetworkReachable());
    // Each setting is changed after the bridge has already answered once, so the new answer shows
    // that it is looked up at the call and not kept from the first one.
    platform::Settings::SetForTest("device.networkReachable", "false");
    EXPECT_FALSE(AndroidBridge::IsNetworkReachable());
    platform::Settings::SetForTest("device.installerPackage", "com.android.vending");
    platform::Settings::SetForTest("device.sdkLevel", "33");
    platform::Settings::SetForTest("device.manufacturer", "HUAWEI");
    EXPECT_EQ(AndroidBridge::InstallerPackageName(), "com.android.vending");
    EXPECT_EQ(AndroidBridge::SdkLevel(), 33);
    EXPECT_EQ(AndroidBridge::Manufacturer(), "HUAWEI");

    EXPECT_EQ(AndroidBridge::ExternalCacheFolder(), pexla_test::DataDir() / "legacy" / "external" / "cache");
    // Without external storage the answer is nullopt, not a path that merely does not exist.
    platform::Settings::SetForTest("device.hasExternalStorage", "false");
    EXPECT_EQ(AndroidBridge::ExternalCacheFolder(), std::nullopt);
}

TEST_F(AndroidBridgeTest, NotificationPermissionIsAnsweredByTheSettings) {
    EXPECT_FALSE(AndroidBridge::IsNotificationPermissionGranted());
    // The setting only decides how a request will be answered; the request is what applies it. A
    // denied request leaves the permission off but does not block a later one, and both count,
    // hence the total of 2.
    platform::Settings::SetForTest("device.notificationPermissionAnswer", "denied");
    AndroidBridge::RequestNotificationPermission();
    EXPECT_FALSE(AndroidBridge::IsNotificationPermissionGranted());
    platform::Settings::SetForTest("device.notificationPermissionAnswer", "granted");
    AndroidBridge::RequestNotificationPermission();
    EXPECT_TRUE(AndroidBridge::IsNotificationPermissionGranted());
    EXPECT_EQ(AndroidBridge::NotificationPermissionRequestsForTest(), 2);
}

TEST_F(AndroidBridgeTest, VibrationsAreRecordedOnlyWithAVibrator) {
    // No vibrator setting has been made yet, so this one is recorded. The second, of 80, comes
    // after the vibrator is switched off and is dropped, leaving only 40 in the list.
    AndroidBridge::Vibrate(40);
    platform::Settings::SetForTest("device.hasVibrator", "false");
    AndroidBridge::Vibrate(80);
    EXPECT_EQ(AndroidBridge::VibrationsForTest(), std::vector<std::int64_t>{40});
}

}  // namespace
