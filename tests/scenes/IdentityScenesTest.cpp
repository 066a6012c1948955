// The player's identity views driven headless through their templates: the account header, the avatar
// picker pressed cell by cell, and the level map's rank-up dialog with its monitor; and the main menu's
// scene carrying the header and the picker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "core/UserData.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDriver.h"
#include "online/Body_User.h"
#include "platform/PreferenceBackend.h"
#include "progress/AvatarLoader.h"
#include "progress/AvatarPanel.h"
#include "progress/RankMonitor.h"
#include "progress/RankPanel.h"
#include "progress/UserDataViewer.h"
#include "progress/UserMgr.h"
#include "scenes/common/AvatarTemplates.h"
#include "scenes/main_menu/AccountTemplates.h"
#include "scenes/map/RankTemplates.h"
#include "shell/MainScene.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/progress/ProgressTestSupport.h"
#include "widgets/RichText.h"

namespace {

using engine::UiDriver;
using engine::UiNode;

constexpr const char* kGrid = "Canvas/AvatarPanel/Dialog/Grid/";

struct IdentityScene : ::testing::Test {
    engine::Headless app;
    std::vector<engine::Sprite> avatars;

    IdentityScene() {
        for (int id = 0; id < Avatar::COUNT; ++id)
            avatars.push_back(engine::Resources::RegisterSprite(Avatar::GetAvatarResourcePath(id), 128, 128));
        for (int index = 1; index <= 10; ++index)
            engine::Resources::RegisterSprite(
                "Sprites/ranks/rank_" + std::string(index < 10 ? "0" : "") + std::to_string(index), 256, 256);
    }

    static engine::Sprite Drawn(AvatarLoader* view) { return view->avatarImage->GetSprite(); }
    static bool Shown(const engine::Handle<engine::Object>& o) { return o && o->ActiveInHierarchy(); }
    static std::string TextOf(const engine::Handle<engine::Text>& t) { return t->GetText(); }
};

// The main menu's part: the header over the picker, with a second view that follows the avatar (the
// profile card's).
struct MenuScene : IdentityScene {
    UserDataViewer* header = nullptr;
    AvatarPanel* picker = nullptr;
    AvatarLoader* card = nullptr;
    AvatarLoader* headerAvatar = nullptr;

    void Build() {
        UiNode canvas = UiNode::Canvas(nullptr, "Canvas");
        header = scenes::BuildUserDataViewer(canvas);
        card = scenes::BuildAvatarView(canvas, "ProfileAvatar", 300, true);
        picker = scenes::BuildAvatarPanel(canvas);
        headerAvatar = header->avatar->GetComponent<AvatarLoader>();
        SFX_Manager::Bootstrap();
        app.Step(2);
    }
    static std::vector<std::string> SoundsPlayed() {
        std::vector<std::string> clips;
        for (const auto& played : SFX_Manager::Instance()->GetAudioSource()->PlayLog())
            clips.push_back(played.clip);
        return clips;
    }
    void OpenPicker() {
        picker->GetObject()->SetActive(true);
        app.Step(1);
    }
};

}  // namespace

TEST_F(MenuScene, HeaderShowsTheSignInPromptUntilAnAccountAndEscapesServerNicknames) {
    Build();
    EXPECT_TRUE(Shown(header->signIn));
    EXPECT_FALSE(Shown(header->avatar));
    EXPECT_FALSE(header->profileDescriptorText->GetObject()->ActiveInHierarchy());
    EXPECT_FALSE(header->profileDescriptorHighlightedText->GetObject()->ActiveInHierarchy());

    // The first reply of the server signs the player in with the nickname it holds.
    const std::string nickname = "<color=red>Zed</color> <b>";
    Body_User reply;
    reply.id = 42;
    reply.pd = nickname;
    reply.av = 14;  // No avatar of ours: drawn as Default.
    UserMgr::SyncData(reply, UserPostSent{.mapPage = 1});
    app.Step(1);
    EXPECT_FALSE(Shown(header->signIn));
    EXPECT_TRUE(Shown(header->avatar));
    EXPECT_TRUE(header->profileDescriptorHighlightedText->GetObject()->ActiveInHierarchy());
    EXPECT_FALSE(header->profileDescriptorText->GetObject()->ActiveInHierarchy());
    EXPECT_EQ(TextOf(header->profileDescriptorHighlightedText), RichText::Escape(nickname));
    EXPECT_EQ(header->profileDescriptorHighlightedText->VisibleText(), RichText::Escape(nickname));
    EXPECT_EQ(TextOf(header->profileDescriptorText), nickname);  // A plain text shows tags as typed.
    EXPECT_EQ(Drawn(headerAvatar), avatars[0]);

    UserMgr::ResetPlayer();  // Signing out.
    app.Step(1);
    EXPECT_TRUE(Shown(header->signIn));
    EXPECT_FALSE(Shown(header->avatar));
}

TEST_F(MenuScene, PickerPressesALockedAvatarThenAnOpenOne) {
    pexla_test::StoreAccount(7);
    TavrinPrefs::SetString(UserMgr::SP_PROFILE_DESCRIPTOR, "Ann", true);
    Build();
    EXPECT_EQ(Drawn(headerAvatar), avatars[0]);
    OpenPicker();
    ASSERT_TRUE(UiDriver::IsShown("Canvas/AvatarPanel"));
    ASSERT_EQ(picker->gridParent->ChildCount(), static_cast<std::size_t>(Avatar::COUNT));
    auto* defaultCell = UiDriver::Find<AvatarLoader>(std::string(kGrid) + "AvatarDefault");
    auto* robotCell = UiDriver::Find<AvatarLoader>(std::string(kGrid) + "AvatarRobot");
    ASSERT_NE(defaultCell, nullptr);
    ASSERT_NE(robotCell, nullptr);
    EXPECT_TRUE(Shown(defaultCell->selectedHalo));
    EXPECT_FALSE(Shown(defaultCell->locked));
    EXPECT_TRUE(Shown(robotCell->locked));
    EXPECT_EQ(Drawn(robotCell), avatars[6]);

    // Locked: its requirement as a toast, nothing stored, the picker stays.
    ASSERT_TRUE(UiDriver::Press(std::string(kGrid) + "AvatarRobot")) << UiDriver::LastFailure();
    app.Step(1);
    ToastMgr* toast = ToastMgr::Instance();
    const ToastMgr::Message expected{ToastMgr::MessageSeverity::NORMAL,
                                     Avatar::GetUnlockRequirement(Avatar::ID::Robot)};
    const bool queued = !toast->WaitingMessages().empty() && toast->WaitingMessages().front() == expected;
    EXPECT_TRUE(queued || toast->CurrentMessageKey() == ToastMgr::MessageKey(expected));
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(UserMgr::SP_AVATAR_ID));
    EXPECT_EQ(UserMgr::GetAvatarID(), Avatar::ID::Default);
    EXPECT_TRUE(UiDriver::IsShown("Canvas/AvatarPanel"));
    EXPECT_EQ(Drawn(card), avatars[0]);

    // Open: stored, every view that follows the avatar redrawn, the picker hidden.
    ASSERT_TRUE(UiDriver::Press(std::string(kGrid) + "AvatarKoi")) << UiDriver::LastFailure();
    app.Step(1);
    EXPECT_EQ(UserMgr::GetAvatarID(), Avatar::ID::Koi);
    EXPECT_EQ(TavrinPrefs::GetInt(UserMgr::SP_AVATAR_ID, -1), static_cast<int>(Avatar::ID::Koi));
    EXPECT_EQ(Drawn(headerAvatar), avatars[3]);
    EXPECT_EQ(Drawn(card), avatars[3]);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/AvatarPanel"));
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"click_locked", "click"}));

    // Opened again, the grid is rebuilt around the new choice.
    OpenPicker();
    EXPECT_EQ(picker->gridParent->ChildCount(), static_cast<std::size_t>(Avatar::COUNT));
    auto* koiCell = UiDriver::Find<AvatarLoader>(std::string(kGrid) + "AvatarKoi");
    ASSERT_NE(koiCell, nullptr);
    EXPECT_TRUE(Shown(koiCell->selectedHalo));
    EXPECT_FALSE(Shown(UiDriver::Find<AvatarLoader>(std::string(kGrid) + "AvatarDefault")->selectedHalo));

    // A view that stopped tracking keeps its picture.
    card->GetObject()->SetActive(false);
    UserMgr::SetAvatarID(Avatar::ID::Cat);
    EXPECT_EQ(Drawn(card), avatars[3]);
    EXPECT_EQ(Drawn(headerAvatar), avatars[1]);
}

namespace {

struct MapScene : IdentityScene {
    RankMonitor* monitor = nullptr;
    RankPanel* panel = nullptr;
    int closed = 0;

    void Build() {
        RankPanel::OnPanelClosed.Add([this] { ++closed; }, this);
        UiNode canvas = UiNode::Canvas(nullptr, "Canvas");
        monitor = scenes::BuildRankPanel(canvas);
        panel = monitor->rankPanel->GetComponent<RankPanel>();
        app.Step(1);
    }
    ~MapScene() override { RankPanel::OnPanelClosed.RemoveOwner(this); }

    // The map's scene opened again: its monitor is enabled anew.
    bool Reopen() {
        monitor->GetObject()->SetActive(false);
        monitor->GetObject()->SetActive(true);
        app.Step(1);
        return UiDriver::IsShown("Canvas/RankPanel");
    }
    static void Complete(int levels) {
        TavrinPrefs::SetInt(UserMgr::SP_MAX_LEVEL_UNLOCKED, levels + 1, true);
    }
};

}  // namespace

TEST_F(MapScene, RankUpDialogOncePerNewRankNotAfterAMergeAndAgainForANewPlayer) {
    Build();
    // A new player is Unranked: the first check opens the dialog, which hides itself at once.
    EXPECT_FALSE(UiDriver::IsShown("Canvas/RankPanel"));
    EXPECT_EQ(TavrinPrefs::GetInt(RankMonitor::SP_LAST_RANK_SHOWN, 0), 1);

    Complete(2);
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(UiDriver::ReadText("Canvas/RankPanel/Dialog/Title"), "Rookie");
    EXPECT_EQ(UiDriver::ReadText("Canvas/RankPanel/Dialog/Footer"), "Keep going, greater challenges await!");
    EXPECT_EQ(panel->badgeImage->GetSprite(), engine::Resources::LoadSprite("Sprites/ranks/rank_01"));
    EXPECT_TRUE(panel->descriptionTwE->IsTyping());
    app.StepSeconds(2.0);
    EXPECT_EQ(UiDriver::ReadText("Canvas/RankPanel/Dialog/Description"), "You advanced to a new rank!");

    // The close control tells the map at once; the dialog goes when its closing has played.
    ASSERT_TRUE(UiDriver::Press("Canvas/RankPanel/Dialog/CloseButton")) << UiDriver::LastFailure();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(UiDriver::IsShown("Canvas/RankPanel"));
    app.StepSeconds(0.5);
    EXPECT_FALSE(UiDriver::IsShown("Canvas/RankPanel"));

    EXPECT_FALSE(Reopen());  // The same rank is not announced twice.
    Complete(9);
    EXPECT_FALSE(Reopen());  // Nor a higher level of the same rank.

    // Levels won on another device arrive with a merge: the rank is marked shown, without a dialog.
    pexla_test::StoreAccount(7);
    Body_User reply;
    reply.id = 7;
    reply.pd = "Ann";
    reply.gp = std::string(25, '3');
    UserMgr::SyncData(reply, UserPostSent{.mapPage = 1});
    ASSERT_EQ(UserMgr::GetRank(), Rank::Name::Amateur);
    EXPECT_EQ(TavrinPrefs::GetInt(RankMonitor::SP_LAST_RANK_SHOWN, 0), 2001);
    EXPECT_FALSE(Reopen());

    Complete(35);
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(UiDriver::ReadText("Canvas/RankPanel/Dialog/Title"), "Skilled");
    ASSERT_TRUE(UiDriver::Press("Canvas/RankPanel/Dialog/CloseButton"));
    app.StepSeconds(0.5);

    // Signed out: the next player is told of the ranks again from the start.
    UserMgr::ResetPlayer();
    RankMonitor::Reset();
    EXPECT_FALSE(Reopen());  // Unranked again.
    Complete(2);
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(UiDriver::ReadText("Canvas/RankPanel/Dialog/Title"), "Rookie");
    EXPECT_EQ(closed, 2);
}

TEST_F(MapScene, TheDialogFollowsTheHighestCompletedLevel) {
    Complete(2500);
    Build();
    ASSERT_TRUE(UiDriver::IsShown("Canvas/RankPanel"));
    EXPECT_EQ(UiDriver::ReadText("Canvas/RankPanel/Dialog/Title"), "Legend II");
    EXPECT_EQ(TavrinPrefs::GetInt(RankMonitor::SP_LAST_RANK_SHOWN, 0), 9002);
    EXPECT_EQ(panel->badgeImage->GetSprite(), engine::Resources::LoadSprite("Sprites/ranks/rank_09"));
}

TEST_F(IdentityScene, TheMainMenuCarriesTheHeaderAndThePicker) {
    pexla_test::StoreAccount(7);
    TavrinPrefs::SetString(UserMgr::SP_PROFILE_DESCRIPTOR, "Ann", true);
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);  // No tutorial prompt.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    ASSERT_TRUE(app.StepUntil(
        [] {
            const MainScene* menu = engine::FindObjectOfType<MainScene>();
            return menu != nullptr && menu->HasStarted();
        },
        600));
    EXPECT_FALSE(UiDriver::IsShown("Canvas/UserDataViewer/SignIn"));
    EXPECT_EQ(UiDriver::ReadText("Canvas/UserDataViewer/NameHighlighted"), "Ann");
    auto* headerAvatar = UiDriver::Find<AvatarLoader>("Canvas/UserDataViewer/AvatarSlot/Avatar");
    ASSERT_NE(headerAvatar, nullptr);
    EXPECT_EQ(Drawn(headerAvatar), avatars[0]);

    engine::Object* picker = engine::Object::Find("Dialogs/AvatarPanel", true);
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->ActiveInHierarchy());
    ASSERT_TRUE(UiDriver::Press("Canvas/UserDataViewer/AvatarSlot"))  // The header opens it.
        << UiDriver::LastFailure();
    app.Step(1);
    EXPECT_TRUE(picker->ActiveInHierarchy());
    ASSERT_TRUE(UiDriver::Press("Dialogs/AvatarPanel/Dialog/Grid/AvatarCat")) << UiDriver::LastFailure();
    app.Step(1);
    EXPECT_EQ(UserMgr::GetAvatarID(), Avatar::ID::Cat);
    EXPECT_EQ(Drawn(headerAvatar), avatars[1]);
    EXPECT_FALSE(UiDriver::IsShown("Dialogs/AvatarPanel"));
}
