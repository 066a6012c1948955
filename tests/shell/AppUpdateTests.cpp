// The update state across replies, the once-per-launch offer, the dialog's texts and the link its button
// opens, and the deferred sign-up prompt across launches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/GamesTavrin.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "online/TavrinLoginMgr.h"
#include "platform/LinkOpener.h"
#include "platform/Settings.h"
#include "shell/AppUpdatePanel.h"
#include "shell/AppUpdateTracker.h"
#include "shell/DeferredPopupTracker.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

// One server reply as handed to ProcessVersionResponse. In the rows below version 0 means that
// none was given, result 100 demands the update, and an empty package means no move to another
// app.
struct Reply {
    int version;
    int result;
    std::string package;
};
// The replies of a row are fed in order into the same tracker state, and the three expectations
// describe that state after the last reply, not after each one.
struct UpdateCase {
    const char* name;
    std::vector<Reply> replies;
    bool known;
    bool required;
    std::optional<std::string> package;
};

TEST(AppUpdateTracker, RepliesSetLowerAndClearTheUpdateState) {
    // The running build counts 290 and 291 as newer and 284 as not newer. A reply with neither
    // version nor code changes nothing: after 290 the update stays known, and from a cleared state
    // it stays unknown. Version 291 after code 100 keeps the update known but drops the
    // requirement.
    const std::vector<UpdateCase> cases = {
        {"code 100 without a version", {{0, 100, ""}}, true, true, std::nullopt},
        {"newer version", {{290, 0, ""}}, true, false, std::nullopt},
        {"newer then current", {{290, 0, ""}, {284, 0, ""}}, false, false, std::nullopt},
        {"no version, no code", {{290, 0, ""}, {0, 0, ""}}, true, false, std::nullopt},
        {"required lowered to optional", {{0, 100, ""}, {291, 0, ""}}, true, false, std::nullopt},
        {"moved to a new app", {{290, 0, "com.example.next"}}, true, false, "com.example.next"},
        {"nothing known", {{0, 0, ""}}, false, false, std::nullopt},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The state outlives a row. Without this the last row, whose empty reply changes nothing,
        // would still see the update and the package name left by the row before it.
        AppUpdateTracker::ClearUpdateFlag();
        for (const Reply& r : c.replies)
            AppUpdateTracker::ProcessVersionResponse(r.version, r.result, r.package);
        // Read straight from the preferences, so the row also proves that the flag was stored and
        // not just held in memory.
        EXPECT_EQ(TavrinPrefs::GetBool(AppUpdateTracker::SP_UPDATE_KNOWN, false), c.known);
        EXPECT_EQ(AppUpdateTracker::IsUpdateRequired(), c.required);
        EXPECT_EQ(AppUpdateTracker::GetUpdatePackageName(), c.package);
    }
}

TEST(AppUpdateTracker, TestModeClearsOnEveryReplyAndTheOfferComesOncePerLaunch) {
    AppUpdateTracker::ProcessVersionResponse(290, 0, "");
    // Asking uses up the offer: the first call answers true, and the second answers false although
    // the update is still known.
    EXPECT_TRUE(AppUpdateTracker::ShouldShowUpdateThisSession());
    EXPECT_FALSE(AppUpdateTracker::ShouldShowUpdateThisSession());
    AppUpdateTracker::ResetForTest();  // The next launch offers it again.
    EXPECT_TRUE(AppUpdateTracker::ShouldShowUpdateThisSession());

    // Outside test mode code 100 would make the update required. Here the same reply has to wipe
    // the state that version 290 stored above.
    Tavrin::TEST_MODE = true;
    AppUpdateTracker::ProcessVersionResponse(0, 100, "");
    // The switch is global to the process, so it is put back right after the one reply that needs
    // it.
    Tavrin::TEST_MODE = false;
    // Makes the offer available again, so that the false below can come only from the cleared
    // state and not from an offer already used up.
    AppUpdateTracker::ResetForTest();
    EXPECT_FALSE(AppUpdateTracker::ShouldShowUpdateThisSession());
    EXPECT_FALSE(AppUpdateTracker::IsUpdateRequired());
}

// The engine is a member, so it exists before SetUp and outlives the test body. The panel pointer
// does not own anything: the component belongs to its engine object, and the pointer is stale from
// Destroy until the next Build.
struct PanelFixture : ::testing::Test {
    engine::Headless app;
    AppUpdatePanel* panel = nullptr;

    // Opened links are collected in a list shared by the process; emptying it lets the tests count
    // their clicks from zero.
    void SetUp() override { platform::LinkOpener::ResetForTest(); }
    // The dialog as the menu builds it, woken with the update state stored now.
    void Build() {
        engine::Object* root = engine::Object::Create("AppUpdatePanel");
        // The root stays inactive while the three text fields are assigned, because the panel
        // fills them when it wakes. On an active root it would wake inside AddComponent, with the
        // fields not yet set.
        root->SetActive(false);
        panel = root->AddComponent<AppUpdatePanel>();
        panel->textTitle = root->CreateChild("Title")->AddComponent<engine::Text>();
        panel->textDescription = root->CreateChild("Description")->AddComponent<engine::Text>();
        panel->textBtnAction = root->CreateChild("Action")->AddComponent<engine::Text>();
        root->SetActive(true);
    }
};

TEST_F(PanelFixture, ServerLinksOpenOnlyAsHttpsAndBareNamesArePercentEncodedAfterTheBase) {
    Build();
    panel->installUrl = "https://share.example/pexla/latest";
    // The base is the install link up to its last slash, so "latest" is dropped and the name takes
    // its place. Encoding turns the space, "&", "=" and "/" into %20, %26, %3D and %2F, which
    // keeps a name from adding a query or a path segment. A value with another scheme is not
    // treated as a bare name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "https://share.example/pexla/latest"},
        {"https://store.example/app?id=next", "https://store.example/app?id=next"},
        {"HTTPS://store.example/app", "HTTPS://store.example/app"},
        {"com.example.next", "https://share.example/pexla/com.example.next"},
        {"next app&x=1/..", "https://share.example/pexla/next%20app%26x%3D1%2F.."},
        // Not a secure address: the server's value is not opened, the app's own link stands.
        {"http://plain.example/app", "https://share.example/pexla/latest"},
        {"javascript:alert(1)", "https://share.example/pexla/latest"},
        {"file:///etc/passwd", "https://share.example/pexla/latest"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(panel->ResolveSmartLinkUrl(value), expected);
    }
    // With no install link there is nothing to cut a base from, so the base comes from the
    // settings. The name is appended directly, with no slash put in between.
    panel->installUrl.clear();
    EXPECT_EQ(panel->ResolveSmartLinkUrl("com.example.next"),
              platform::Settings::GetString("smartLinkBase") + "com.example.next");
}

TEST_F(PanelFixture, TheDialogSaysWhichUpdateAndItsButtonOpensTheRightPage) {
    // Must come before Build, since the panel takes its texts from the state it finds on waking.
    AppUpdateTracker::ProcessVersionResponse(0, 100, "");
    Build();
    EXPECT_EQ(panel->textTitle->GetText(), "Update required");
    EXPECT_EQ(panel->textBtnAction->GetText(), "Update");
    panel->BtnPrimaryAction_OnClick();  // Installed from no known store: the install link.
    // An assertion that stops the test, because the next line indexes the list.
    ASSERT_EQ(platform::LinkOpener::OpenedForTest().size(), 1u);
    EXPECT_EQ(platform::LinkOpener::OpenedForTest()[0], platform::Settings::GetString("shareUrl"));

    // Replaces the required update with an optional one that names another place to get the app,
    // hence the different title and button. A new panel is built because the old one keeps the
    // texts it woke with.
    AppUpdateTracker::ProcessVersionResponse(290, 0, "http://plain.example/next");
    engine::Destroy(panel->GetObject());
    Build();
    EXPECT_EQ(panel->textTitle->GetText(), "New app available");
    EXPECT_EQ(panel->textBtnAction->GetText(), "Install");
    // The mode follows from the package value being present, even though that value is not a
    // secure address. The click then falls back to the install link, so both clicks open the same
    // page.
    EXPECT_TRUE(panel->useSmartLinkOnly);
    panel->BtnPrimaryAction_OnClick();
    ASSERT_EQ(platform::LinkOpener::OpenedForTest().size(), 2u);
    EXPECT_EQ(platform::LinkOpener::OpenedForTest()[1], platform::Settings::GetString("shareUrl"));
}

TEST_F(PanelFixture, TheLinksComeFromThisAppsRowOfTheCatalogue) {
    Build();
    EXPECT_EQ(panel->installUrl, "https://tavrinlabs.example/share/pexla");
    EXPECT_EQ(panel->androidPlayStoreUrl,
              "https://play.google.com/store/apps/details?id=com.tavrinlabs.pexla2");
    EXPECT_EQ(panel->androidAppGalleryUrl, "https://appgallery.huawei.com/app/C104711212");
    EXPECT_EQ(panel->androidRuStoreUrl, "https://www.rustore.ru/catalog/app/com.tavrinlabs.pexla2");

    // Without a readable catalogue the row is the fallback one: the maker's web address and this app's
    // package; the gallery page, which has no id there, keeps its default.
    engine::Destroy(panel->GetObject());
    // Both the default and the catalogue path have to be set before Build, which fills the links
    // as the panel wakes.
    platform::Settings::SetForTest("storeUrlAppGallery", "https://gallery.example/default");
    GamesTavrin::SetCatalogueFileForTest(pexla_test::DataDir() / "missing.json");
    Build();
    EXPECT_EQ(panel->installUrl, platform::Settings::GetString("tavrinWebUrl"));
    EXPECT_EQ(panel->androidPlayStoreUrl,
              "https://play.google.com/store/apps/details?id=com.tavrinlabs.pexla2");
    EXPECT_EQ(panel->androidAppGalleryUrl, "https://gallery.example/default");
}

TEST(DeferredPopupTracker, ASignUpRequestedInOneLaunchIsOfferedOnceFromTheNext) {
    // The counter is stored as text; starting from 4 makes this launch number 5.
    TavrinPrefs::SetString(DeferredPopupTracker::SP_LAUNCH_COUNTER, "4", true);
    // Any stored step would do: it is there so that the default of -1 read further down proves the
    // key was removed.
    TavrinPrefs::SetInt(TavrinLoginMgr::SP_STEP, 3, true);
    DeferredPopupTracker::InitSession();
    DeferredPopupTracker::InitSession();  // Once per process.
    EXPECT_EQ(DeferredPopupTracker::CurrentLaunchId(), 5);
    DeferredPopupTracker::RequestSignUpPopup();
    EXPECT_EQ(TavrinPrefs::GetInt(TavrinLoginMgr::SP_STEP, -1), -1);  // The login state was cleared.
    EXPECT_FALSE(DeferredPopupTracker::TryConsumeSignUpPopup());      // Not in the launch that asked.

    // Plays the part of a new process: what was held in memory is forgotten, while the launch
    // counter and the request stay in the preferences.
    DeferredPopupTracker::ResetForTest();
    // No InitSession call comes first, so the tracker has to start the session itself. The launch
    // becomes 6, later than the 5 that asked, and the prompt is due. Taking it removes the
    // request, so the second try fails.
    EXPECT_TRUE(DeferredPopupTracker::TryConsumeSignUpPopup());
    EXPECT_EQ(DeferredPopupTracker::CurrentLaunchId(), 6);
    EXPECT_FALSE(DeferredPopupTracker::TryConsumeSignUpPopup());
}

}  // namespace
