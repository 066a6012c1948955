// The account scene driven headless against the fake game server: a sign-up through the screens (the
// code from the server's mailbox typed wrong, then right, in the fields or on the phone's number pad), the
// load of an account that owns the address, the link of the local account to a free address, the refused
// same address, the nickname change, the deletion through the sum check, and the scheduler's upload that
// leaves the step alone. Also the flow's tables: fall-back steps, the server's verdict, code cleaning and
// drawing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/FirebaseMgr.h"
#include "ads/GoogleMobileAdsConsentController.h"
#include "core/CryptoMgr.h"
#include "core/InternetChecker.h"
#include "core/MyScenes.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "online/SessionSyncManager.h"
#include "online/TavrinLoginMgr.h"
#include "online/WSManager.h"
#include "platform/AsciiText.h"
#include "platform/CrashReporter.h"
#include "platform/Settings.h"
#include "platform/TouchScreenKeyboard.h"
#include "progress/UserMgr.h"
#include "shell/TutorialExperiment.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/online/OnlineTestSupport.h"

namespace {

using engine::UiDriver;
using pexla_test::FakeGameServer;
using Step = TavrinLoginMgr::LoginStep;
using Action = TavrinLoginMgr::ConfirmAction;

// Ends in a slash so that a screen's path can be appended directly. The exit button and the
// message text lie outside this branch, so the tests name them by their full paths.
constexpr const char* kScreens = "Canvas/SafeArea/Screens/";

// Steps go in as plain numbers, 0 to 15. Followed repeatedly, the table leads back to a resting
// step: 4 goes to 3, 2, 1 and then 0, while 15 goes to 14, 6 and 5. The steps 0, 5, 12 and 13 map
// to themselves and so end a chain.
TEST(LoginTables, FallbackSteps) {
    const std::vector<std::pair<int, int>> table = {{0, 0},   {1, 0},   {2, 1},  {3, 2},  {4, 3},  {5, 5},
                                                    {6, 5},   {7, 6},   {8, 6},  {9, 6},  {10, 9}, {11, 9},
                                                    {12, 12}, {13, 13}, {14, 6}, {15, 14}};
    for (const auto& [from, to] : table)
        EXPECT_EQ(static_cast<int>(TavrinLoginMgr::GetFallbackStep(static_cast<Step>(from))), to) << from;
}

// The verdict compares the local account's id with the id of the account that owns the address, 0
// meaning none. So 0 and 5 loads account 5, 7 and 0 links account 7 to the free address, and 7 and
// 5 is a conflict. Equal ids or a negative one give NOTHING and a report.
TEST(LoginTables, VerifyAccountVerdicts) {
    struct Case {
        int gid, mid;
        Action action;
        bool reported;
    };
    const std::vector<Case> table = {
        {0, 0, Action::CREATE, false},     {0, 5, Action::LOAD, false},   {7, 0, Action::LINK, false},
        {7, 5, Action::DUPLICATED, false}, {7, 7, Action::NOTHING, true}, {-1, 0, Action::NOTHING, true},
        {0, -3, Action::NOTHING, true},
    };
    for (const Case& c : table) {
        // Declared inside the loop so that each row is checked against its own log.
        pexla_test::ReportLog report;
        TavrinLoginMgr::SyncVerifyAccount(c.gid, c.mid);
        EXPECT_EQ(TavrinLoginMgr::GetMailConfirmationAction(), c.action) << c.gid << "|" << c.mid;
        // Compared with the flag instead of just expected, so valid pairs must stay unreported as
        // well: 7 and 7 has to log "7|7", 7 and 5 must not log "7|5".
        EXPECT_EQ(report.Contains("Invalid Mail Account creation " + std::to_string(c.gid) + "|" +
                                  std::to_string(c.mid)),
                  c.reported);
    }
}

TEST(LoginTables, SanitizeCodeText) {
    // The row with the non-ASCII digit splits its literal because a hex escape swallows every hex
    // digit after it, and the plain 2 would become part of the escape.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"", ""},
        {"123456", "123456"},
        {"12a3-4 5", "12345"},
        {"1234567", "123456"},
        {"abc", ""},
        {"\xd9\xa1"
         "2",
         "2"},  // Only the ASCII digits count.
    };
    for (const auto& [raw, clean] : table)
        EXPECT_EQ(TavrinLoginMgr::SanitizeCodeText(raw), clean) << raw;
    // The second argument replaces the default limit of six, and the digits kept are the leading
    // ones.
    EXPECT_EQ(TavrinLoginMgr::SanitizeCodeText("98765", 3), "987");
}

// Checks the form, the range and the spread of the drawn codes over 500 draws.
TEST(LoginTables, MailCodesAreSixDigitsInRange) {
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        const std::string code = TavrinLoginMgr::DrawMailCode();
        // Fatal, because the value below is only meaningful for a six-character code. The length
        // also proves the zero padding: a draw of 42 has to arrive as "000042", which std::stoi
        // reads as decimal 42.
        ASSERT_EQ(code.size(), 6u);
        const int value = std::stoi(code);
        // The two bounds leave out 000000 and 999999, the ends of the six-digit range.
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 999998);
        seen.insert(code);
    }
    // The draws are random, so a few repeats are allowed: at least 491 of the 500 codes must
    // differ. With about a million possible codes even one repeat is unlikely, so a failure here
    // points to a poor generator.
    EXPECT_GT(seen.size(), 490u);
}

// The stored step may be a name or a number under the same key. Reading a known name also converts
// the entry, so the read has a side effect on the preferences.
TEST(LoginTables, StoredStepNames) {
    TavrinPrefs::SetString(TavrinLoginMgr::SP_STEP, "enter_code", true);
    EXPECT_EQ(TavrinLoginMgr::ReadStoredStep(), Step::ENTER_CODE);
    EXPECT_EQ(TavrinPrefs::GetInt(TavrinLoginMgr::SP_STEP, -1), 3);  // Rewritten as the number.
    // 42 lies beyond the last step, 15, and must fall back to the introduction instead of being
    // cast to a step that does not exist.
    TavrinPrefs::SetInt(TavrinLoginMgr::SP_STEP, 42, true);
    EXPECT_EQ(TavrinLoginMgr::ReadStoredStep(), Step::DISCLAIMER);
    TavrinPrefs::SetString(TavrinLoginMgr::SP_STEP, "nonsense", true);
    EXPECT_EQ(TavrinLoginMgr::ReadStoredStep(), Step::DISCLAIMER);
    // The unreadable name must be gone from the key after the read, not just ignored.
    EXPECT_FALSE(TavrinPrefs::GetString(TavrinLoginMgr::SP_STEP, std::nullopt).has_value());
}

// Drives the scene through its widgets and steps the app between actions, since input and replies
// are handled in frames. The helpers that use fatal assertions return void, as gtest requires, and
// such a failure leaves just the helper, not the calling test.
struct LoginFlow : pexla_test::OnlineFixture {
    void SetUp() override {
        OnlineFixture::SetUp();
        // Connected: the checker's first probe (to a closed port) fails at once and no second one comes
        // during the test.
        platform::Settings::SetForTest("probeUrl", "http://127.0.0.1:9/");
        InternetChecker* checker = InternetChecker::Instance();
        checker->checkInterval = 100000.0f;
        app.Step(10);
        // Set after the ten frames, because the failed probe would otherwise overwrite it.
        checker->isConnected = true;
    }
    // Looked up afresh on each call, since loading a scene replaces the object. The result is null
    // where the scene has no manager, so don't keep the pointer across a scene change.
    TavrinLoginMgr* Mgr() const { return engine::FindObjectOfType<TavrinLoginMgr>(); }
    std::string Scene() const { return engine::SceneManager::GetActiveScene().Name(); }
    // Loads the scene and gives it three frames to come up. The step it opens on depends on the
    // preferences and the local account, so a test has to prepare those first.
    void Open() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::TVR_LOGIN));
        app.Step(3);
        ASSERT_NE(Mgr(), nullptr);
    }
    // Takes a path below the screens and fails if the press is refused. The extra frame lets the
    // scene react before the caller reads the step.
    void Press(const std::string& path) {
        ASSERT_TRUE(UiDriver::Press(kScreens + path)) << UiDriver::LastFailure();
        app.Step(1);
    }
    // For steps that are reached after a server reply. The null check covers frames in which the
    // account scene is not loaded.
    bool StepIs(Step step) {
        return StepUntil([&] { return Mgr() != nullptr && Mgr()->GetCurrentStep() == step; });
    }
    // Serves both the first address and the change of address, which share this screen. The result
    // of the press is ignored on purpose: ending the edit may already have submitted the address
    // and moved the flow on, leaving no button to press.
    void EnterAddress(const std::string& address) {
        UiDriver::Find<engine::InputField>(std::string(kScreens) + "Step1_CollectEmail/EmailInput")
            ->SetText(address);
        // The press ends the field's edit first, which submits already when the field had the focus.
        UiDriver::Press(std::string(kScreens) + "Step1_CollectEmail/BtnSubmit");
        app.Step(1);
    }
    // Typed into the six fields one by one, as a desktop player does.
    void TypeInFields(const std::string& code) {
        // The cells are numbered from 1 while the digits count from 0. The code must have six
        // digits, as substr throws once the index passes the end of a shorter one.
        for (int i = 0; i < 6; ++i) {
            auto* field = UiDriver::Find<engine::InputField>(
                std::string(kScreens) + "Step3_EnterCode/CodeRow/CodeCell" + std::to_string(i + 1) + "/Code");
            field->SetText(code.substr(static_cast<std::size_t>(i), 1));
            // A frame per digit lets the scene handle each change before the next one arrives.
            app.Step(1);
        }
    }
    // The placeholder keeps a missing text apart from an empty one in failure output.
    std::string Message() const {
        return UiDriver::ReadText("Canvas/SafeArea/MessageText").value_or("<none>");
    }
    // Differs from the right code in every digit, so each field really changes when the right one is typed.
    static std::string WrongCode(std::string code) {
        // Each digit moves up by one and 9 wraps to 0, so "190482" becomes "201593". The result
        // keeps its length and stays numeric, so it passes the cleaning and is refused for its
        // value.
        for (char& c : code)
            c = static_cast<char>('0' + (c - '0' + 1) % 10);
        return code;
    }

    // From the introduction to the confirmation screen, with the code typed wrong once.
    void SignUpToConfirm(const std::string& address, bool phone, Action expected = Action::CREATE) {
        // Expects the introduction as the opening step, so the local account must not have an
        // address yet. With phone set, the device setting must already be in place. The expected
        // action depends on the accounts the test has put on the server and on the local id.
        Open();
        Press("Step0_Disclaimer/BtnSubmit");
        ASSERT_EQ(Mgr()->GetCurrentStep(), Step::COLLECT_EMAIL);
        EnterAddress(address);
        ASSERT_TRUE(StepIs(Step::ENTER_CODE));
        // The mailbox is looked up in lower case because the flow normalises the address before it
        // sends it. Exactly one mail proves that ending the edit and pressing the button did not
        // submit twice.
        const std::vector<std::string> mail = server.Mailbox(platform::AsciiText::ToLower(address));
        ASSERT_EQ(mail.size(), 1u);
        const std::string code = mail.back();
        if (phone) {
            // The pad must have opened by itself on reaching the code step.
            ASSERT_NE(platform::TouchScreenKeyboard::Current(), nullptr);
            EXPECT_TRUE(Mgr()->IsStandaloneMode());
            const std::string wrong = WrongCode(code);
            platform::TouchScreenKeyboard::PasteForTest(wrong.substr(0, 2) + "x");  // Letters are dropped.
            app.Step(2);
            EXPECT_EQ(platform::TouchScreenKeyboard::Current()->GetText(), wrong.substr(0, 2));
            // The remaining four digits complete the six, which sends the code without a button
            // press.
            platform::TouchScreenKeyboard::TypeForTest(wrong.substr(2));
        } else {
            TypeInFields(WrongCode(code));
        }
        // Waits for the refusal instead of a fixed number of frames, as the verdict comes from the
        // server. The failure text shows the events, the buffer and the pad, to tell a lost reply
        // from lost digits.
        ASSERT_TRUE(StepUntil([&] { return Message() == "Invalid code."; }))
            << Message() << " events " << testing::PrintToString(events) << " buffer "
            << Mgr()->GetMobileCodeBuffer() << " pad "
            << (platform::TouchScreenKeyboard::Current() ? platform::TouchScreenKeyboard::Current()->GetText()
                                                         : "none");
        EXPECT_EQ(Mgr()->GetCurrentStep(), Step::ENTER_CODE);
        if (phone) {
            // The pad is open again with nothing in it, and is read again.
            ASSERT_NE(platform::TouchScreenKeyboard::Current(), nullptr);
            EXPECT_EQ(platform::TouchScreenKeyboard::Current()->GetText(), "");
            // Five digits first: they must reach the buffer without ending the step, and the sixth
            // then completes the code.
            platform::TouchScreenKeyboard::TypeForTest(code.substr(0, 5));
            app.Step(2);
            EXPECT_EQ(Mgr()->GetMobileCodeBuffer(), code.substr(0, 5));
            platform::TouchScreenKeyboard::TypeForTest(code.substr(5));
        } else {
            // The new digits are set over whatever the fields hold, with no clearing step in
            // between.
            TypeInFields(code);
        }
        ASSERT_TRUE(StepIs(Step::CONFIRM))
            << Message() << " step " << static_cast<int>(Mgr()->GetCurrentStep()) << " events "
            << testing::PrintToString(events);
        EXPECT_EQ(TavrinLoginMgr::GetMailConfirmationAction(), expected);
    }
    // Lists the toast on screen first and then the waiting ones, so a test finds its message
    // whether or not it has been shown yet. The keys have the form type, bar, text, as in
    // "ERROR|Unable to send verification email."
    static std::vector<std::string> Toasts() {
        std::vector<std::string> all;
        ToastMgr* toasts = ToastMgr::Instance();
        if (toasts->CurrentMessageKey())
            all.push_back(*toasts->CurrentMessageKey());
        for (const ToastMgr::Message& m : toasts->WaitingMessages())
            all.push_back(ToastMgr::MessageKey(m));
        return all;
    }
    // Takes an index from 0 to 5 and turns it into the cell's number, 1 to 6.
    static engine::InputField* CodeField(int i) {
        return UiDriver::Find<engine::InputField>(std::string(kScreens) + "Step3_EnterCode/CodeRow/CodeCell" +
                                                  std::to_string(i + 1) + "/Code");
    }
    std::string Shown(const std::string& path) const {
        return UiDriver::ReadText(std::string(kScreens) + path).value_or("<none>");
    }
    // Continues from the confirmation screen of a new account. Submitting stays blocked until a
    // nickname has been generated, which is why the button is checked before the first press.
    void ConfirmNewAccount() {
        EXPECT_FALSE(UiDriver::IsInteractable(std::string(kScreens) + "Step5_Confirm/BtnSubmit"));
        Press("Step5_Confirm/Nickname/BtnGenerate");
        // Read before submitting, because the screen is gone once the main menu loads. The same
        // text is later compared with the stored profile.
        const std::string nickname =
            UiDriver::ReadText(std::string(kScreens) + "Step5_Confirm/Nickname/NicknameText").value_or("");
        EXPECT_FALSE(nickname.empty());
        EXPECT_LE(nickname.size(), 20u);
        Press("Step5_Confirm/BtnSubmit");
        // The reply is awaited first, so a failure tells a missing answer from a scene change that
        // did not happen.
        ASSERT_TRUE(WaitForReply("cu"));
        ASSERT_TRUE(StepUntil([&] { return Scene() == "MAIN_MENU"; }));
        EXPECT_GT(UserMgr::GetUserGameID(), 0);
        EXPECT_EQ(UserMgr::GetProfileDescriptor().value_or(""), nickname);
        EXPECT_EQ(TavrinLoginMgr::ReadStoredStep(), Step::FINISHED);
    }
};

TEST_F(LoginFlow, SignUpWithTheFields) {
    std::vector<std::string> told;  // What the server program prints for a player trying it by hand.
    server.SetMailObserver([&told](const std::string& address, const std::string& code) {
        told.push_back(address + " " + code);
    });
    SignUpToConfirm("Player@Example.com", false);
    // Comparing the whole list proves that there was one mail, and that it went to the lower-case
    // address although capitals were typed.
    EXPECT_EQ(told, (std::vector<std::string>{"player@example.com " +
                                              server.Mailbox("player@example.com").back()}));
    // The observer refers to a local list, so it is removed before that list goes out of scope.
    server.SetMailObserver(nullptr);
    ConfirmNewAccount();
}

TEST_F(LoginFlow, SignUpOnThePhonesNumberPad) {
    // Set before the scene opens, so that the code step uses the number pad instead of the six
    // fields.
    platform::Settings::SetForTest("device.isPhone", "true");
    SignUpToConfirm("pad@example.com", true);
    ConfirmNewAccount();
}

TEST_F(LoginFlow, TheSchedulersUploadLeavesTheStepAlone) {
    FakeGameServer::Account account;
    account.pd = "Nick";
    // The player has an account but no address, which is why the scene still opens on the
    // introduction.
    UserMgr::SetUserGameID(server.PutAccount(account), "Nick");
    Open();
    Press("Step0_Disclaimer/BtnSubmit");
    ASSERT_EQ(Mgr()->GetCurrentStep(), Step::COLLECT_EMAIL);
    WSManager::Instance().DoUserSync();  // Someone else's "uu".
    ASSERT_TRUE(WaitForReply("uu"));
    // Extra frames after the reply, so that a step change caused by it would have time to show.
    app.Step(5);
    EXPECT_EQ(Mgr()->GetCurrentStep(), Step::COLLECT_EMAIL);
    EXPECT_EQ(Scene(), "TVR_LOGIN");
}

TEST_F(LoginFlow, LoadsTheAccountThatOwnsTheAddress) {
    FakeGameServer::Account account;
    account.pd = "Keeper";
    // ECB encryption gives the same output for the same text, so encrypted addresses can be
    // compared directly. The stored one is lower case, and the mixed-case entry below has to match
    // it.
    account.ai = CryptoMgr::EncryptECB("known@example.com");
    account.co = 4321;
    const int gid = server.PutAccount(account);
    SignUpToConfirm("Known@Example.com", false, Action::LOAD);
    EXPECT_EQ(Shown("Step5_Confirm/Title"), "Load account");
    EXPECT_EQ(Shown("Step5_Confirm/Description"),
              "You're about to restore an existing game account and all its progress.");
    // A loaded account brings its own nickname, so the choice is hidden and submitting is possible
    // at once.
    EXPECT_FALSE(UiDriver::IsShown(std::string(kScreens) + "Step5_Confirm/Nickname"));
    EXPECT_TRUE(UiDriver::IsInteractable(std::string(kScreens) + "Step5_Confirm/BtnSubmit"));
    Press("Step5_Confirm/BtnSubmit");
    ASSERT_TRUE(WaitForReply("cu"));
    ASSERT_TRUE(StepUntil([&] { return Scene() == "MAIN_MENU"; }));
    // The server's account replaces the local player: its id, nickname and coins.
    EXPECT_EQ(UserMgr::GetUserGameID(), gid);
    EXPECT_EQ(UserMgr::GetProfileDescriptor().value_or(""), "Keeper");
    EXPECT_EQ(UserMgr::GetCoins(), 4321);
    // Loading uses the same request as creating an account, and it must go out once.
    EXPECT_EQ(server.RequestsFor("cu").size(), 1u);
}

TEST_F(LoginFlow, LinksTheLocalAccountToAFreeAddress) {
    FakeGameServer::Account account;
    account.pd = "Link<b>er";  // Markup from the server: shown as typed, stored unchanged.
    const int gid = server.PutAccount(account);
    UserMgr::SetUserGameID(gid, "Link<b>er");
    SignUpToConfirm("link@example.com", false, Action::LINK);
    EXPECT_EQ(Shown("Step5_Confirm/Title"), "Link account");
    EXPECT_EQ(Shown("Step5_Confirm/Description"),
              "Your current account will be connected to link@example.com");
    // The label holds the escaped form, so the tag appears as text instead of making the name
    // bold. The stored nickname, checked further down, stays unescaped.
    EXPECT_EQ(Shown("Step5_Confirm/Nickname/NicknameText"), engine::RichText::Escape("Link<b>er"));
    EXPECT_TRUE(UiDriver::IsInteractable(std::string(kScreens) + "Step5_Confirm/BtnSubmit"));
    Press("Step5_Confirm/BtnSubmit");
    ASSERT_TRUE(WaitForReply("la"));
    ASSERT_TRUE(StepIs(Step::FINISHED));
    // Linking ends on the finished screen of this scene, unlike creating or loading, which go to
    // the main menu.
    EXPECT_EQ(Scene(), "TVR_LOGIN");
    EXPECT_EQ(UserMgr::GetUserGameID(), gid);
    EXPECT_EQ(UserMgr::GetProfileDescriptor().value_or(""), "Link<b>er");
    EXPECT_EQ(server.GetAccount(gid)->ai, CryptoMgr::EncryptECB("link@example.com"));
    EXPECT_EQ(Shown("Step6_Finished/EmailText"), "link@example.com");
    // No create or load request may go out, since the local account and its id are kept.
    EXPECT_TRUE(server.RequestsFor("cu").empty());
}

TEST_F(LoginFlow, ChangesTheNickname) {
    FakeGameServer::Account account;
    account.pd = "OldName";
    account.ai = CryptoMgr::EncryptECB("nick@example.com");
    const int gid = server.PutAccount(account);
    UserMgr::SetUserGameID(gid, "OldName");
    // With both an id and an address the scene opens directly on the finished step.
    UserMgr::SetAlternativeID(CryptoMgr::EncryptECB("nick@example.com"));
    Open();
    ASSERT_EQ(Mgr()->GetCurrentStep(), Step::FINISHED);
    Press("Step6_Finished/BtnChangeNickname");
    ASSERT_EQ(Mgr()->GetCurrentStep(), Step::CHANGE_NICKNAME);
    EXPECT_EQ(Shown("Step13_ChangeNickname/Box/NicknameText"), "OldName");
    const std::string submit = std::string(kScreens) + "Step13_ChangeNickname/BtnSubmit";
    // Blocked while the shown nickname is still the current one.
    EXPECT_FALSE(UiDriver::IsInteractable(submit));
    Press("Step13_ChangeNickname/BtnGenerate");
    const std::string nickname = Shown("Step13_ChangeNickname/Box/NicknameText");
    EXPECT_NE(nickname, "OldName");
    EXPECT_TRUE(UiDriver::IsInteractable(submit));
    Press("Step13_ChangeNickname/BtnSubmit");
    // The same request as the scheduler's upload, but here the scene sent it, so its reply does
    // move the flow on to the main menu.
    ASSERT_TRUE(WaitForReply("uu"));
    ASSERT_TRUE(StepUntil([&] { return Scene() == "MAIN_MENU"; }));
    EXPECT_EQ(UserMgr::GetProfileDescriptor().value_or(""), nickname);
    EXPECT_EQ(server.GetAccount(gid)->pd, nickname);
    EXPECT_EQ(TavrinLoginMgr::ReadStoredStep(), Step::FINISHED);
}

TEST_F(LoginFlow, TheSchedulersInitialSyncLeavesTheStepAlone) {
    // An account without an address: the scheduler's initial synchronisation uploads it ("uu") while the
    // player is typing an address.
    FakeGameServer::Account account;
    account.pd = "Nick";
    UserMgr::SetUserGameID(server.PutAccount(account), "Nick");
    Open();
    Press("Step0_Disclaimer/BtnSubmit");
    ASSERT_EQ(Mgr()->GetCurrentStep(), Step::COLLECT_EMAIL);
    ASSERT_NE(SessionSyncManager::Instance(), nullptr);
    SessionSyncManager::MarkMigrationCompleted();
    ASSERT_TRUE(WaitForReply("hs"));
    ASSERT_TRUE(WaitForReply("uu"));
    // Confirms that the upload above came from the initial synchronisation and not from the scene.
    ASSERT_TRUE(SessionSyncManager::Instance()->IsInitialSyncTriggered());
    app.Step(5);
    EXPECT_EQ(Mgr()->GetCurrentStep(), Step::COLLECT_EMAIL);
    // The stored step is checked too, as a wrong one would show up at the next opening even if the
    // screen had stayed.
    EXPECT_EQ(TavrinLoginMgr::ReadStoredStep(), Step::COLLECT_EMAIL);
    EXPECT_EQ(Scene(), "TVR_LOGIN");
    // The scene's own calls still move it on.
    EnterAddress("after@example.com");
    EXPECT_TRUE(StepIs(Step::ENTER_CODE));
}

TEST_F(LoginFlow, TheSameAddressInOtherLettersIsRefused) {
    FakeGameServer::Account account;
    account.pd = "Nick";
    account.ai = CryptoMgr::EncryptECB("me@example.com");
    UserMgr::SetUserGameID(server.PutAccount(account), "Nick");
    UserMgr::SetAlternativeID(CryptoMgr::EncryptECB("me@example.com"));
    Open();
    ASSERT_EQ(Mgr()->GetCurrentStep(), Step::FINISHED);
    Press("Step6_Finished/BtnChangeEmail");
    ASSERT_EQ(Mgr()->GetCurrentStep(), Step::NEW_EMAIL_COLLECT);
    EnterAddress("  ME@Example.COM ");
    EXPECT_EQ(Message(), "This email is already associated with your account.");
    EXPECT_EQ(Mgr()->GetCurrentStep(), Step::NEW_EMAIL_COLLECT);
    // The refusal is made locally, before the server is asked about the address.
    EXPECT_TRUE(server.RequestsFor("va").empty());
}

TEST_F(LoginFlow, DeleteThroughTheSumCheck) {
    FakeGameServer::Account account;
    account.pd = "Nick";
    account.ai = CryptoMgr::EncryptECB("gone@example.com");
    UserMgr::SetUserGameID(server.PutAccount(account), "Nick");
    UserMgr::SetAlternativeID(CryptoMgr::EncryptECB("gone@example.com"));
    Open();
    Press("Step6_Finished/BtnDeleteAccount");
    ASSERT_EQ(Mgr()->GetCurrentStep(), Step::DELETE_ACCOUNT);
    auto* slider =
        UiDriver::Find<engine::Slider>(std::string(kScreens) + "Step14_DeleteAccount/OperationSlider");
    // The operands are read from the manager, so the test does not depend on which numbers were
    // chosen.
    const int sum = Mgr()->deleteOperationN1 + Mgr()->deleteOperationN2;
    const std::string submit = std::string(kScreens) + "Step14_DeleteAccount/BtnSubmit";
    EXPECT_FALSE(UiDriver::IsInteractable(submit));
    slider->SetValue(static_cast<float>(sum));
    EXPECT_TRUE(UiDriver::IsInteractable(submit));
    // The button must follow the slider in both directions. With operands 3 and 4, a value of 7
    // enables it, 8 disables it and 7 enables it again.
    slider->SetValue(static_cast<float>(sum + 1));
    EXPECT_FALSE(UiDriver::IsInteractable(submit));
    slider->SetValue(static_cast<float>(sum));
    Press("Step14_DeleteAccount/BtnSubmit");
    ASSERT_TRUE(WaitForReply("da"));
    ASSERT_TRUE(StepUntil([&] { return Scene() == "SPLASH"; }));
    // Deletion also clears the local side: the id returns to 0 and the address awaiting
    // verification is removed.
    EXPECT_EQ(UserMgr::GetUserGameID(), 0);
    EXPECT_FALSE(TavrinPrefs::GetString(TavrinLoginMgr::SP_MAIL_TO_VERIFY, std::nullopt).has_value());
}

TEST_F(LoginFlow, LeavingAnInputLeavesABreadcrumbOfTheSelection) {
    FirebaseMgr::Instance();
    app.Step(6);  // The crash reporter takes breadcrumbs once the services are ready.
    Open();
    Press("Step0_Disclaimer/BtnSubmit");
    app.Step(2);                   // The address field takes the focus on the next frame.
    Mgr()->DeactivateAllInputs();  // Ends the edit of the empty field: refused, the step stays.
    // The first call records the selected field and clears the selection, so this second one must
    // record dashes.
    Mgr()->DeactivateAllInputs();
    const std::string path = std::string(kScreens) + "Step1_CollectEmail/EmailInput";
    std::vector<std::string> crumbs;
    for (const std::string& line : platform::CrashReporter::Instance().Logs()) {
        if (line.find("login_input ") != std::string::npos)
            crumbs.push_back(line);
    }
    // Fatal, since the index of the last but one entry would wrap around on a shorter list.
    // Counting from the end ignores breadcrumbs left by earlier actions.
    ASSERT_GE(crumbs.size(), 2u);
    EXPECT_NE(crumbs[crumbs.size() - 2].find("login_input stage:deactivate_inputs step:COLLECT_EMAIL "
                                             "selected:EmailInput path:" +
                                             path),
              std::string::npos)
        << crumbs[crumbs.size() - 2];
    EXPECT_NE(crumbs.back().find("login_input stage:deactivate_inputs step:COLLECT_EMAIL selected:- path:-"),
              std::string::npos)
        << crumbs.back();
}

TEST_F(LoginFlow, TheMenusSignInEntriesOpenTheAccountScene) {
    TavrinPrefs::SetBool(GoogleMobileAdsConsentController::SP_PERSONALIZED_ADS, true, true);
    // Reset after the preference is written, so that the controller picks up the stored consent,
    // as the next assertion confirms.
    GoogleMobileAdsConsentController::ResetForTest();
    ASSERT_TRUE(GoogleMobileAdsConsentController::GetPersonalizedAds());
    TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);  // No tutorial prompt.
    // The header's sign-in, the settings panel's, and the achievements button of a player without an
    // account.
    const std::vector<std::vector<std::string>> entries = {
        {"Canvas/UserDataViewer/SignIn"},
        {"Canvas/SetupButton", "Dialogs/SetupPanel/Panel/SignInButton"},
        {"Canvas/AchievementsButton"},
    };
    // The menu is loaded again for each entry, because the one before ended in the account scene.
    // An entry with two paths opens a panel first and then presses the button inside it.
    for (const auto& presses : entries) {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        app.Step(3);
        ASSERT_EQ(Scene(), "MAIN_MENU");
        for (const std::string& path : presses) {
            ASSERT_TRUE(UiDriver::Press(path)) << path << ": " << UiDriver::LastFailure();
            app.Step(1);
        }
        EXPECT_TRUE(StepUntil([&] { return Scene() == "TVR_LOGIN"; }, std::chrono::seconds(5)))
            << presses.back();
        EXPECT_NE(Mgr(), nullptr);
    }
}

TEST_F(LoginFlow, LeavingDuringTheMailWaitComesBackToTheAddressAndAtTheCodeToTheCode) {
    TavrinPrefs::SetString(TavrinLoginMgr::SP_MAIL_TO_VERIFY, "back@example.com", true);
    Open();
    // The step is set directly, so the wait is entered without going through the address screen.
    Mgr()->SetStep(Step::SENDING_EMAIL, true);
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/ExitButton")) << UiDriver::LastFailure();
    ASSERT_TRUE(StepUntil([&] { return Scene() == "MAIN_MENU"; }));
    // The wait itself is not kept as the stored step, so the player returns to the address and can
    // send it again.
    EXPECT_EQ(TavrinLoginMgr::ReadStoredStep(), Step::COLLECT_EMAIL);

    Open();
    ASSERT_EQ(Mgr()->GetCurrentStep(), Step::COLLECT_EMAIL);
    EXPECT_EQ(UiDriver::Find<engine::InputField>(std::string(kScreens) + "Step1_CollectEmail/EmailInput")
                  ->GetText(),
              "back@example.com");
    Mgr()->SetStep(Step::ENTER_CODE, true);
    ASSERT_TRUE(UiDriver::Press("Canvas/SafeArea/ExitButton")) << UiDriver::LastFailure();
    ASSERT_TRUE(StepUntil([&] { return Scene() == "MAIN_MENU"; }));
    // The code step is kept as it is, since the player may have left to read the mail.
    EXPECT_EQ(TavrinLoginMgr::ReadStoredStep(), Step::ENTER_CODE);
    Open();
    ASSERT_EQ(Mgr()->GetCurrentStep(), Step::ENTER_CODE);
    EXPECT_NE(Shown("Step3_EnterCode/Description").find("back@example.com"), std::string::npos)
        << Shown("Step3_EnterCode/Description");
}

TEST_F(LoginFlow, AFailedMailFallsBackToTheAddressWithItFilledIn) {
    // The script must be in place before the address is submitted. The lambda is called on the
    // spot to build one whose code differs from the default.
    server.SetScript("vm", [] {
        FakeGameServer::Script s;
        s.code = 20;
        return s;
    }());
    Open();
    Press("Step0_Disclaimer/BtnSubmit");
    EnterAddress("fail@example.com");
    ASSERT_TRUE(WaitForReply("vm"));
    ASSERT_TRUE(StepIs(Step::COLLECT_EMAIL));
    EXPECT_EQ(UiDriver::Find<engine::InputField>(std::string(kScreens) + "Step1_CollectEmail/EmailInput")
                  ->GetText(),
              "fail@example.com");
    const std::vector<std::string> toasts = Toasts();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "ERROR|Unable to send verification email."),
              toasts.end())
        << testing::PrintToString(toasts);
}

TEST_F(LoginFlow, TheFieldsPassTheFocusOnAndTheClosedPadReopensWithItsDigits) {
    TavrinPrefs::SetString(TavrinLoginMgr::SP_MAIL_TO_VERIFY, "focus@example.com", true);
    // A stored code step together with a stored address lets the scene open directly on the code
    // screen, with no mail sent in this test.
    TavrinPrefs::SetInt(TavrinLoginMgr::SP_STEP, static_cast<int>(Step::ENTER_CODE), true);
    Open();
    app.Step(2);
    EXPECT_TRUE(CodeField(0)->IsFocused());
    CodeField(0)->SetText("4");
    app.Step(2);
    EXPECT_TRUE(CodeField(1)->IsFocused());
    // One digit is not a full code, so nothing may be sent for checking yet.
    EXPECT_TRUE(server.RequestsFor("vc").empty());

    // On a phone: five digits, the pad closed, then a touch on the code row.
    platform::Settings::SetForTest("device.isPhone", "true");
    // Entering the step again makes the scene notice the changed device setting and open the pad.
    Mgr()->SetStep(Step::ENTER_CODE, true);
    app.Step(1);
    ASSERT_NE(platform::TouchScreenKeyboard::Current(), nullptr);
    platform::TouchScreenKeyboard::TypeForTest("12345");
    app.Step(2);
    platform::TouchScreenKeyboard::FinishForTest(platform::TouchScreenKeyboard::Status::Canceled);
    app.Step(2);
    EXPECT_EQ(platform::TouchScreenKeyboard::Current(), nullptr);
    // Closing the pad keeps the digits: the fifth field, index 4, still shows the fifth one.
    EXPECT_EQ(CodeField(4)->GetText(), "5");
    ASSERT_TRUE(UiDriver::Press(std::string(kScreens) + "Step3_EnterCode/CodeRow"))
        << UiDriver::LastFailure();
    ASSERT_NE(platform::TouchScreenKeyboard::Current(), nullptr);
    // The new pad starts with the kept digits, so the player has one left to type.
    EXPECT_EQ(platform::TouchScreenKeyboard::Current()->GetText(), "12345");
    EXPECT_EQ(Mgr()->GetMobileCodeBuffer(), "12345");
}

TEST_F(LoginFlow, DeletingWithoutAnAccountSendsNothing) {
    Open();
    Mgr()->SetStep(Step::DELETE_ACCOUNT, true);
    // The sum is answered correctly so that the button accepts the press. What stops the deletion
    // is then the missing account, not the check.
    UiDriver::Find<engine::Slider>(std::string(kScreens) + "Step14_DeleteAccount/OperationSlider")
        ->SetValue(static_cast<float>(Mgr()->deleteOperationN1 + Mgr()->deleteOperationN2));
    Press("Step14_DeleteAccount/BtnSubmit");
    app.Step(5);
    EXPECT_TRUE(server.RequestsFor("da").empty());
    EXPECT_EQ(Mgr()->GetCurrentStep(), Step::DELETE_ACCOUNT);
}

}  // namespace
