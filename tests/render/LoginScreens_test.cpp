// The account scene's screens drawn as a player sees them: each step's screen shows its title or text and
// its buttons, the addresses and nicknames from outside show as typed (markup and all).
#include <gtest/gtest.h>

#include <string>

#include "core/CryptoMgr.h"
#include "core/MyScenes.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "online/TavrinLoginMgr.h"
#include "platform/Localization.h"
#include "progress/UserMgr.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;
using Step = TavrinLoginMgr::LoginStep;

// Walks the account scene through its login steps and saves a picture of each. A test stores the
// preferences a step reads, opens the scene, then forces one step after another on the manager
// instead of playing the flow through, so no mail or code is needed. Between steps it changes the
// stored action or the user, and the next forced step shows the result.
struct LoginScreens : ::testing::Test {
    engine::Headless app;
    pexla_test::Shot shot;

    void SetUp() override { engine::ArtCatalog::Load(PEXLA_ART_DIR); }

    // Gives the scene three frames before searching for its manager; the result can be null, so
    // both tests assert on it first.
    TavrinLoginMgr* Open() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::TVR_LOGIN));
        app.Step(3);
        return engine::FindObjectOfType<TavrinLoginMgr>();
    }
    // The three frames after SetStep let the screen change before it is painted. The name must
    // differ between calls, or a later picture takes the file of an earlier one.
    void Show(TavrinLoginMgr* mgr, Step step, const std::string& name) {
        mgr->SetStep(step, true);
        app.Step(3);
        shot.Paint();
        shot.Save("login_" + name);
    }
};

TEST_F(LoginScreens, EveryStepHasItsScreen) {
    // Stored before Open, so the address and the action are already there when the scene loads.
    TavrinPrefs::SetString(TavrinLoginMgr::SP_MAIL_TO_VERIFY, "player@example.com", true);
    TavrinPrefs::SetInt(TavrinLoginMgr::SP_MAIL_CONFIRM_ACTION, 1, true);
    TavrinLoginMgr* mgr = Open();
    ASSERT_NE(mgr, nullptr);
    // The scene opens on the disclaimer even though an address to verify is already stored.
    EXPECT_EQ(mgr->GetCurrentStep(), Step::DISCLAIMER);
    Show(mgr, Step::DISCLAIMER, "disclaimer");
    EXPECT_TRUE(UiDriver::IsShown("Canvas/SafeArea/Screens/Step0_Disclaimer/BtnSubmit"));
    Show(mgr, Step::COLLECT_EMAIL, "collect_email");
    EXPECT_TRUE(UiDriver::IsShown("Canvas/SafeArea/Screens/Step1_CollectEmail/EmailInput"));
    Show(mgr, Step::SENDING_EMAIL, "sending");
    Show(mgr, Step::ENTER_CODE, "enter_code");
    EXPECT_TRUE(UiDriver::IsShown("Canvas/SafeArea/Screens/Step3_EnterCode/CodeRow/CodeCell6/Code"));
    // The message is laid over the code screen without a change of step, so one frame is enough
    // before painting.
    mgr->ShowStepMessage("Invalid code.", true);
    app.Step(1);
    shot.Paint();
    shot.Save("login_enter_code_message");
    EXPECT_EQ(UiDriver::ReadText("Canvas/SafeArea/MessageText"), "Invalid code.");
    Show(mgr, Step::CONFIRM, "confirm_new");
    EXPECT_TRUE(UiDriver::IsShown("Canvas/SafeArea/Screens/Step5_Confirm/Nickname/Placeholder"));
    // The same CONFIRM step is forced again with another stored action: with 1 the nickname field
    // shows, with 2 it must be hidden, and 3 is only pictured.
    TavrinPrefs::SetInt(TavrinLoginMgr::SP_MAIL_CONFIRM_ACTION, 2, true);
    Show(mgr, Step::CONFIRM, "confirm_load");
    EXPECT_FALSE(UiDriver::IsShown("Canvas/SafeArea/Screens/Step5_Confirm/Nickname"));
    TavrinPrefs::SetInt(TavrinLoginMgr::SP_MAIL_CONFIRM_ACTION, 3, true);
    Show(mgr, Step::CONFIRM, "confirm_link");

    // The tags in this nickname should appear in the picture as plain characters, not turn Eagle
    // bold.
    UserMgr::SetUserGameID(12, "Bold<b>Eagle</b>7");
    UserMgr::SetProfileDescriptor(std::string("Bold<b>Eagle</b>7"));
    // The address is handed over encrypted, not as plain text.
    UserMgr::SetAlternativeID(CryptoMgr::EncryptECB("player@example.com"));
    Show(mgr, Step::FINISHED, "finished");
    EXPECT_EQ(mgr->GetCurrentStep(), Step::FINISHED);
    Show(mgr, Step::CHANGE_NICKNAME, "change_nickname");
    Show(mgr, Step::DELETE_ACCOUNT, "delete_account");
}

// The longest texts: the code screen's description in Spanish stays above the code row.
TEST_F(LoginScreens, TheSpanishCodeScreen) {
    // Chosen before Open, so the scene is already in Spanish when it loads.
    platform::Localization::SetLanguage("ES");
    TavrinPrefs::SetString(TavrinLoginMgr::SP_MAIL_TO_VERIFY, "un.jugador.con.nombre.largo@example.com",
                           true);
    TavrinLoginMgr* mgr = Open();
    ASSERT_NE(mgr, nullptr);
    Show(mgr, Step::ENTER_CODE, "enter_code_es");
    // The user is set only now because the code screen works from the stored address, while the
    // finished screen shows an account.
    UserMgr::SetUserGameID(12, "ValienteAguila99");
    UserMgr::SetReceiveEmailNews(true);
    UserMgr::SetAlternativeID(CryptoMgr::EncryptECB("un.jugador.con.nombre.largo@example.com"));
    Show(mgr, Step::FINISHED, "finished_es");
    // The language is set by a static call rather than held by the fixture, so the test puts
    // English back itself.
    platform::Localization::SetLanguage("EN");
}

}  // namespace
