// The debug panel's buttons, live only in the test build.
#include "core/DebugMgr.h"

#include "ads/GoogleMobileAdsController.h"
#include "core/RunState.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/AdSdkDebugTools.h"
#include "progress/UserMgr.h"
#include "shell/SplashScene.h"

namespace {

constexpr int kDebugGems = 5;

// The migration chain skips a step whose done mark is set; clearing them makes it really run again.
constexpr const char* kMigrationStepDoneKeys[] = {
    SplashScene::SP_STEP_248_DONE, SplashScene::SP_STEP_249_DONE, SplashScene::SP_STEP_269_DONE,
    SplashScene::SP_STEP_274_DONE};

// The shipped build ignores the panel entirely, the click included.
bool Live() {
    if (!Tavrin::TEST_MODE)
        return false;
    SFX_Manager::PlayClick();
    return true;
}

}  // namespace

void DebugMgr::Start() {
    if (engine::Object* options = debugOptions.Get())
        options->SetActive(Tavrin::TEST_MODE);
}

void DebugMgr::AddGems() {
    if (Live())
        UserMgr::AddGems(kDebugGems);
}

void DebugMgr::AdInspector() {
    if (!Live())
        return;
    if (GoogleMobileAdsController* ads = GoogleMobileAdsController::Instance())
        ads->OpenAdInspector();
}

void DebugMgr::AdInspectorMax() {
    if (Live())
        platform::AdSdkDebugTools::OpenMediationDebugger();
}

void DebugMgr::ExecCustomCode() {
    if (!Live())
        return;
    TavrinPrefs::DeleteKey(UserMgr::SP_ALTERNATIVE_ID);
    for (const char* key : kMigrationStepDoneKeys)
        TavrinPrefs::DeleteKey(key);
    TavrinPrefs::SetInt(SplashScene::SP_VERSION_CODE, CUSTOM_CODE_VERSION, true);
}

void DebugMgr::ResetForTest() {
    FORCE_AD_MEDIATION_NETWORK = 2;
    MAX_LEVEL_UNLOCKED = 0;
    OVERRIDE_USER_GAME_ID = 0;
    SERVER_LAST_SYNC.reset();
    WEBIMAGEHELPER_LOGS = false;
    CONSENT_RESET = false;
    CONSENT_DEBUG_GEOGRAPHY = platform::ConsentSdk::DebugGeography::EEA;
    DC_TROPHY_MIN_UNLOCKED_TROPHY = 202007;
    MAP_DIFFICULTY_SHOW_DIALOG = false;
    AUTO_COMPLETE_AT_START = false;
}

namespace {
const bool kRunStateRegistered = RunState::Register(&DebugMgr::ResetForTest);
}  // namespace
