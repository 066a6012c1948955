// Server picture addresses, the two roots and the content test: tables of cases; the root settings as
// carried; the packaged pictures copied into an empty cache without any network.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/DebugMgr.h"
#include "core/Tavrin.h"
#include "online/WebImage.h"
#include "online/WebImageHelper.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "tests/core/LogTestSupport.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/online/WebImageSupport.h"

namespace {

using Folders = WebImageHelper::Folders;
using pexla_test::WebImageFixture;

// Ends with a slash because the folder part follows directly: this root, then "G12/maps/v2/", then
// "map03.png".
constexpr const char* kRoot = "https://img.example/";

struct AddressFixture : WebImageFixture {
    // The base set-up runs first, so that the root written here is the one that stands. It is
    // enciphered because the helper deciphers the setting, and it must be in place before a test
    // asks for an address, since the first root resolved is kept.
    void SetUp() override {
        WebImageFixture::SetUp();
        platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT, Encipher(kRoot));
    }
};

// Kinds 1 to 5 put the game folder and their own folder before the name. Kind 6 puts the name
// straight after the root, so there the name brings its own "G07/ads/". A slash inside a name is
// fine, as in "2026/ev_22.png", but a step upwards, a leading slash, a backslash or a trailing
// slash gives an empty address.
TEST_F(AddressFixture, AddressesByFolderKind) {
    const struct {
        const char* name;
        // A plain number, so that values outside the enum, such as 7 and -1, can be cast and tried
        // as well.
        int folder;
        const char* url;  // Empty: no address.
    } cases[] = {
        {"map03.png", 1, "https://img.example/G12/maps/v2/map03.png"},
        {"dcmap07.png", 2, "https://img.example/G12/dc_maps/v2/dcmap07.png"},
        {"english_ads.png", 3, "https://img.example/G12/ads/english_ads.png"},
        {"2026/ev_22.png", 4, "https://img.example/G12/events/2026/ev_22.png"},
        {"shot1.jpg", 5, "https://img.example/G12/screenshots/shot1.jpg"},
        {"G07/ads/english_ads.png", 6, "https://img.example/G07/ads/english_ads.png"},
        {"map03.png", 0, ""},   // NONE.
        {"map03.png", 7, ""},   // Not a folder kind.
        {"map03.png", -1, ""},  // Not a folder kind.
        {"", 1, ""},
        {"../secret.png", 1, ""},
        {"a/../../b.png", 6, ""},
        {"..", 4, ""},
        {"/etc/passwd", 6, ""},
        {"ads\\x.png", 3, ""},
        {"dir/", 4, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WebImageHelper::GetURL(c.name, static_cast<Folders>(c.folder)), c.url)
            << c.name << " in " << c.folder;
    }
    // The length 8 counts the zero byte in the middle. Without it the string would end at "map",
    // and the refusal of an embedded zero would not be tested. The table can't hold this case, as
    // its names are plain C strings.
    EXPECT_EQ(WebImageHelper::GetURL(std::string("map\0.png", 8), Folders::MAPS), "");
}

// Catalogue number "7" is padded to "G07". The number goes into the folder part alone, so a root
// given by the caller gets the same folders.
TEST_F(AddressFixture, TheGameFolderHasTwoDigits) {
    platform::Settings::SetForTest(WebImageHelper::SETTING_CATALOGUE_NUMBER, "7");
    EXPECT_EQ(WebImageHelper::GetURL("map01.png", Folders::MAPS),
              "https://img.example/G07/maps/v2/map01.png");
    EXPECT_EQ(WebImageHelper::GetURLWithRoot("map01.png", Folders::MAPS, "https://other/"),
              "https://other/G07/maps/v2/map01.png");
    // Without a root there is no address at all, not a relative path.
    EXPECT_EQ(WebImageHelper::GetURLWithRoot("map01.png", Folders::MAPS, ""), "");
    // The ROOT kind adds no game folder, so the catalogue number has no effect here.
    EXPECT_EQ(WebImageHelper::GetURLWithRoot("x.png", Folders::ROOT, "https://other/"),
              "https://other/x.png");
}

TEST_F(AddressFixture, TheFirstRootResolvedStaysForTheRun) {
    // This first call resolves the root and fixes it. Without it, the call after the change below
    // would be the first, and would pick up the changed setting.
    EXPECT_EQ(WebImageHelper::GetURLImageRoot(), kRoot);
    platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT, Encipher("https://changed/"));
    EXPECT_EQ(WebImageHelper::GetURLImageRoot(), kRoot);
    EXPECT_EQ(WebImageHelper::GetURLImageFallbackRoot(), FallbackRoot());
}

TEST_F(AddressFixture, ARemoteRootReplacesTheBuiltInOne) {
    // The served value must be there before the services come up, and both must come before the
    // first address, because a root once resolved is not read again. The remote value is
    // enciphered like the carried setting.
    platform::RemoteConfigService::Instance().SetServedValuesForTest(
        {{"url_image_root", Encipher("https://remote.example/")}});
    pexla_test::BringServicesUp();
    EXPECT_EQ(WebImageHelper::GetURL("map01.png", Folders::MAPS),
              "https://remote.example/G12/maps/v2/map01.png");
}

// A remote value that does not decipher is reported once; every picture keeps the built-in root.
TEST_F(AddressFixture, ARemoteRootThatDoesNotDecipherFallsBackToTheBuiltInOne) {
    platform::RemoteConfigService::Instance().SetServedValuesForTest(
        {{"url_image_root", std::string("abc]def]ghi")}});
    pexla_test::BringServicesUp();
    pexla_test::ReportLog log;
    EXPECT_EQ(WebImageHelper::GetURL("map01.png", Folders::MAPS),
              "https://img.example/G12/maps/v2/map01.png");
    // A second picture is asked for so that the count below means something: a report per address
    // would give two errors instead of one.
    EXPECT_EQ(WebImageHelper::GetURL("map02.png", Folders::MAPS),
              "https://img.example/G12/maps/v2/map02.png");
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.Contains("url_image_root"));
}

// A readable address in the setting is not taken as it stands. It has to decipher like any other
// value, and when it does not, the result is an empty address.
TEST_F(AddressFixture, RootsThatDoNotDecipherGiveNoAddress) {
    platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT, "https://plain.example/");
    platform::Settings::SetForTest(WebImageHelper::SETTING_URL_IMAGE_ROOT_FALLBACK, "not]a]cipher");
    EXPECT_EQ(WebImageHelper::GetURL("map01.png", Folders::MAPS), "");
    EXPECT_EQ(WebImageHelper::GetURLImageFallbackRoot(), "");
}

// The settings carry both roots enciphered with the deployed passphrase.
TEST(WebImageSettings, TheCarriedRootsDecipherWithTheDeployedPassphrase) {
    // This test uses the settings as loaded, not the fixture's. Test values are dropped before
    // loading, and the helper is reset as well, because it would otherwise keep a root resolved by
    // an earlier test.
    platform::Settings::ResetForTest();
    platform::Settings::Load();
    WebImageHelper::ResetForTest();
    // Stops here if the tests' own passphrase is in force, since the checks below would then say
    // nothing about the deployed one.
    ASSERT_NE(platform::Settings::GetString("encryptionKey"), pexla_test::kTestPassphrase);
    const std::string root = WebImageHelper::GetURLImageRoot();
    const std::string fallback = WebImageHelper::GetURLImageFallbackRoot();
    EXPECT_EQ(root.rfind("https://", 0), 0u) << root;
    EXPECT_EQ(fallback.rfind("https://", 0), 0u) << fallback;
    EXPECT_EQ(root.back(), '/');
    EXPECT_EQ(fallback.back(), '/');
    // With equal roots, a retry on the fallback root would just repeat the address that had
    // failed.
    EXPECT_NE(root, fallback);
    EXPECT_EQ(WebImageHelper::URL_IMAGE_ROOT().find("https"), std::string::npos);  // Not in the clear.
    // Forgets the roots resolved here, so that a later test in the same process does not get them.
    WebImageHelper::ResetForTest();
}

// Recognition goes by leading bytes. PNG needs its whole eight-byte signature, so seven bytes or a
// wrong last byte fail. WebP needs "RIFF", four bytes of any value, then "WEBP" from offset 8, so
// 11 bytes are too few and "WAVE" in that place is another format.
TEST(WebImageContent, LooksLikeImage) {
    const struct {
        std::string bytes;
        bool picture;
    } cases[] = {
        {"", false},
        {"GIF", false},  // 3 bytes never count.
        {"GIF8", true},
        {"\xFF\xD8\xFF", false},
        {"\xFF\xD8\xFF\xE0", true},
        {std::string("\x89PNG\r\n\x1a\n", 8), true},
        {std::string("\x89PNG\r\n\x1a", 7), false},
        {std::string("\x89PNG\r\n\x1a\x0b", 8), false},
        {"RIFF\x01\x02\x03\x04WEBP", true},
        {"RIFF\x01\x02\x03\x04WEB", false},  // 11 bytes.
        {"RIFF\x01\x02\x03\x04WAVE", false},
        {"<!DOCTYPE html>", false},
        {"\x00\x00\x00\x00", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebImage::LooksLikeImage(c.bytes), c.picture) << '"' << c.bytes << '"';
}

TEST(WebImageContent, AnAddressNeverDownloadedHasNoLastResponse) {
    WebImage::ResetForTest();
    // Both start with values that a miss must overwrite. If the call left its outputs alone, 7 and
    // "x" would still be there.
    std::int64_t code = 7;
    std::string error = "x";
    EXPECT_FALSE(WebImage::TryGetLastResponse("https://img.example/none.png", code, error));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(WebImage::TryGetLastResponse("", code, error));
}

// On a fresh install the packaged pictures reach the cache with no network; a file already there stays.
TEST_F(WebImageFixture, PackagedPicturesFillAnEmptyCacheOffline) {
    // Text that can't be mistaken for the packaged picture, so that an overwrite by the copy would
    // show.
    PutInCache("map02.png", "already here");
    engine::Object* holder = engine::Object::Create("Splash");
    auto* host = holder->AddComponent<WebImageHelper>();
    host->StartRoutine(WebImageHelper::EnsureBundledFilesReady());
    // The copy runs as a routine, so frames must pass. The wait is for the two files that were
    // absent, as map02.png exists from the start and would tell nothing.
    ASSERT_TRUE(StepUntil([] {
        return std::filesystem::exists(CacheFile("map01.png")) &&
               std::filesystem::exists(CacheFile("dcmap01.png"));
    }));
    for (const char* name : {"map01.png", "dcmap01.png"}) {
        EXPECT_EQ(platform::Files::ReadAll(CacheFile(name)),
                  platform::Files::ReadAll(platform::ResourceFolder::Resolve(std::string("cache/") + name)));
    }
    EXPECT_EQ(platform::Files::ReadAll(CacheFile("map02.png")), "already here");
    EXPECT_TRUE(PictureRequests().empty());

    // The packaged pictures are real pictures: a map page shows one at once.
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    // No frame is stepped between the name and the status: a cached picture loads within the call.
    page->SetFileName("map01.png");
    EXPECT_EQ(page->GetStatus(), WebImageHelper::Status::LOADED);
    EXPECT_EQ(ImageOf(page)->GetSprite().Width(), 1080.0f);
    EXPECT_EQ(ImageOf(page)->GetSprite().Height(), 2536.0f);  // A level-map page, its road on the buttons.
}

// The splash's copy may not have run when a page or the preloader first needs a packaged picture (its
// routine ends with the splash): the picture is copied then, and never asked of the server.
TEST_F(WebImageFixture, APackagedPictureNeededBeforeTheSplashsCopyIsCopiedNotFetched) {
    GoOnline();  // A fetch would be tried.
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    // The two ways in are tried in turn: a component for map02.png, then the cache download for
    // dcmap01.png. Each must make the copy itself and finish before its call returns.
    page->SetFileName("map02.png");
    EXPECT_EQ(page->GetStatus(), WebImageHelper::Status::LOADED);
    bool preloaded = false;
    WebImage::DownloadToCache(WebImageHelper::GetURL("dcmap01.png", Folders::DC_MAPS), "dcmap01.png",
                              [&preloaded](bool ok) { preloaded = ok; });
    EXPECT_TRUE(preloaded);
    for (const char* name : {"map02.png", "dcmap01.png"}) {
        EXPECT_EQ(platform::Files::ReadAll(CacheFile(name)),
                  platform::Files::ReadAll(platform::ResourceFolder::Resolve(std::string("cache/") + name)));
    }
    // A few frames give a wrongly started request time to reach the server before the list is
    // checked.
    app.Step(5);
    EXPECT_TRUE(PictureRequests().empty());
}

// The debug switch works in every build, and nothing else turns the debug lines on.
TEST_F(WebImageFixture, TheDebugSwitchWritesTheImageLinesInEveryBuild) {
    // With the picture in the cache, the line about loading from it is reached without network.
    PutInCache("map01.png", pexla_test::PictureBytes(pexla_test::kPng));
    const bool testMode = Tavrin::TEST_MODE;
    // Four rounds pair both build modes with both switch positions. The expected result is the
    // switch alone, so a line that depended on the build mode would fail in one of them.
    for (const bool build : {false, true}) {
        for (const bool on : {false, true}) {
            Tavrin::TEST_MODE = build;
            DebugMgr::WEBIMAGEHELPER_LOGS = on;
            // Made anew in each round, so that lines from a round with the switch on are not found
            // in the next one.
            pexla_test::LogCapture log;
            WebImageHelper* page = MakeHelper(Folders::MAPS);
            page->SetFileName("map01.png");
            EXPECT_EQ(log.Has(platform::LogLevel::Debug, "File map01.png loaded from cache"), on)
                << "test build " << build << ", switch " << on;
            EXPECT_EQ(log.Has(platform::LogLevel::Debug, "TVR_WebImageHelper #"), on);
        }
    }
    // Both flags are static and outlive the test, so they are put back for the tests that follow.
    DebugMgr::WEBIMAGEHELPER_LOGS = false;
    Tavrin::TEST_MODE = testMode;
}

}  // namespace
