// The start-up scene's controller: a hint and a progress bar, the one-time version-step migration before
// anything reads the player's data, the launch count, a three-second bar, the terms gate, and the hand-over
// to the main menu once the ads are ready, the phone is offline or a grace time has passed.
// Holds UI and run state only; nothing of it survives the scene change ("sp1" belongs to the migration).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "core/DifficultyMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class SplashScene : public engine::Component {
  public:
    static constexpr const char* TAG = "kvx.zore_SS";
    static constexpr std::int64_t SPLASH_DURATION = 3000;        // Ms the bar runs.
    static constexpr std::int64_t ADS_INIT_GRACE_MILLIS = 8000;  // Ms after the bar before going on anyway.
    static constexpr int TOTAL_HINTS = 23;
    static constexpr float PENDING_UPDATE_PROGRESS = 0.08f;  // The bar while the update hint shows.

    // The accept button of the terms panel.
    void AcceptTerms_OnClick();
    // Whether the version-step migration has steps to run at this launch.
    static bool HasPendingVersionUpdate();
    void SetRandomHint();
    // One crash-report breadcrumb "dc_open stage:<stage> scene:Splash[ <details>]"; never throws.
    static void LogSplashBreadcrumb(const std::string& stage, const std::string& details);

    // ---- Version-step migration -----------------------------------------------------------------------
    // Defined in shell/SplashSceneMigration.cpp. Run by the start-up flow before anything else reads the
    // player's data, on the main thread.
    static constexpr const char* SP_VERSION_CODE = "sp1";  // The stored version code.
    // Compares "sp1" with the build's version code and runs, once and in order, the steps in between;
    // advances "sp1" only at the end, so a failure repeats the chain at the next launch.
    static void CheckVersionChange();
    // Once per profile, after the chain: mends a map difficulty the import left too low. Never throws.
    static void RepairMapDifficultyIfNeeded();
    // Once per profile, after the chain, for a profile whose import (step 248) ran before the event
    // history's migrations existed and before the event game's import loaded the event record: runs
    // those migrations and retries that game. Defined in shell/SplashSceneEventMigration.cpp.
    static void RunEventMigrationFollowUpIfNeeded();
    static constexpr const char* SP_EVENT_MIGRATION_FOLLOW_UP_DONE = "kvx.zore_SS_evm001";
    // After the chain, for a profile whose import (step 248) ran while the revenue book could not take the
    // previous version's score yet: imports it now. The import marks itself done, so it runs once.
    static void RunRevenueImportFollowUpIfNeeded();
    // Once, for a profile whose step 248 ran while the daily-challenge import and trophy recount did
    // nothing yet: runs the two now. Never throws.
    static void RunDCLegacyImportOnce();
    static constexpr const char* SP_DC_LEGACY_IMPORT_DONE = "kvx.zore_SS_dcimport1";
    // The previous app's stored version code, or 0 when it left none (read only when "sp1" is 0).
    static int ReadLegacyVersionCode();

    static constexpr int LEGACY_MIGRATION_VERSION = 249;
    static constexpr const char* LEGACY_LANG_SELECTED = "sp9";
    static constexpr const char* LEGACY_EVENT_DATA_COMPLETED_JSON = "kvx.u_UED_020";
    static constexpr const char* LEGACY_SP_GAME_DIFFICULTY = "sp_dg001";
    static constexpr int LEGACY_GAME_DIFFICULTY_MAP = 0;
    static constexpr const char* SP_MAP_DIFFICULTY = "sp_dg002";
    static constexpr const char* SP_MAP_DIFFICULTY_REPAIR_V1 = "kvx.zore_SS_mdr001";
    // Old names of the two last scheduled notification times.
    static constexpr const char* LEGACY_EVENT_NOTIF_TIME = "tvr_evt_start_notif_time";
    static constexpr const char* LEGACY_DC_NOTIF_TIME = "tvr_dc_notif_time";
    // Set when a step has run, so a chain stopped by a failure resumes at the step that failed instead
    // of running the finished ones again.
    static constexpr const char* SP_STEP_248_DONE = "kvx.zore_SS_step248";
    static constexpr const char* SP_STEP_249_DONE = "kvx.zore_SS_step249";
    static constexpr const char* SP_STEP_269_DONE = "kvx.zore_SS_step269";
    static constexpr const char* SP_STEP_274_DONE = "kvx.zore_SS_step274";

    static const std::set<std::string>& SupportedLanguages();  // The localisation table's language names.

    // The previous app's single values; each returns whether it changed anything.
    static bool MigrateLegacyLanguageIfNeeded();
    static bool MigrateLegacyServerTimeIfNeeded();
    static bool MigrateLegacyMapDifficultyIfNeeded();
    static void LogLegacyEventCompletedHistoryRaw();
    static void TryCleanupLegacyGlideCache();  // The previous app's image cache folders; never throws.
    static std::optional<std::string> MapLegacyLanguageCode(const std::optional<std::string>& code);
    static DifficultyMgr::Difficulty GetLegacyMapDifficultyByLevel(int levelId);

    // Test seam: called with a step's version just before the step runs; what it throws stops the chain
    // there, as a failure in the step's unguarded part would.
    static inline std::function<void(int version)> migrationStepHookForTest;
    // ---- End of the version-step migration --------------------------------------------------------------

    // Set in the scene.
    engine::Handle<engine::Text> hintText;
    engine::Handle<engine::Slider> slider;  // 0 to 1.
    engine::Handle<engine::Text> testModeText;
    engine::Handle<engine::Object> TermsGatePanel;  // May be absent.

    // Run state, read by tests.
    bool splashEnded = false;                      // The bar has run its full time.
    bool mainMenuCalled = false;                   // The scene loader accepted the main menu.
    std::int64_t splashEndedAtMillis = -1;         // Device ms at which the bar ended.
    bool IsFlowDone() const { return flowDone_; }  // Migration, launch count and bar started.

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Routine StartFlow();
    engine::Routine DoSplash();
    void RunMigrationGuarded();
    void TryHandOver();

    bool flowDone_ = false;
    bool termsAccepted_ = false;  // Read once at start; set by the accept button.
};
