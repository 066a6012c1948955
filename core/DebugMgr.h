// The test build's debug panel and the static debug overrides read by the parts that own the behaviour.
// Every override but WEBIMAGEHELPER_LOGS acts only while Tavrin::TEST_MODE is true; in the shipped build
// the panel stays hidden and its buttons do nothing. The overrides are constants of the build; nothing
// here is stored.
#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "platform/ConsentSdk.h"

class DebugMgr : public engine::Component {
  public:
    // The ad provider of the launch: 1 forces AdMob, 2 forces AppLovin, any other value forces nothing.
    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.
    static inline int FORCE_AD_MEDIATION_NETWORK = 2;
    // When above 0, the highest unlocked map level reads at least this value.
    static inline int MAX_LEVEL_UNLOCKED = 0;
    // When above 0, the player's account id reads as this value and a new id from the server is not stored.
    static inline int OVERRIDE_USER_GAME_ID = 0;
    // When set, a moment "yyyyMMdd HH:mm:ss" (UTC) the server clock reads as the last synchronisation,
    // with no time elapsed since.
    static inline std::optional<std::string> SERVER_LAST_SYNC;
    // Debug logs of the server-image downloads; read in every build.
    static inline bool WEBIMAGEHELPER_LOGS = false;
    // Resets the privacy consent when the consent controller wakes.
    static inline bool CONSENT_RESET = false;
    // The geography the consent SDK pretends.
    static inline platform::ConsentSdk::DebugGeography CONSENT_DEBUG_GEOGRAPHY =
        platform::ConsentSdk::DebugGeography::EEA;
    // Every month up to this yyyyMM without a trophy shows one in the daily-challenge trophy panel.
    static inline int DC_TROPHY_MIN_UNLOCKED_TROPHY = 202007;
    // The map-difficulty reminder dialog is always due.
    static inline bool MAP_DIFFICULTY_SHOW_DIALOG = false;
    // The board offers auto-completion from the start.
    static inline bool AUTO_COMPLETE_AT_START = false;

    static constexpr int CUSTOM_CODE_VERSION = 247;  // The version the migration chain runs again from.

    // The debug buttons: each does nothing outside the test build, else first plays the click.
    void AddGems();         // 5 gems.
    void AdInspector();     // The ad network SDK's ad inspector, through the live ads controller.
    void AdInspectorMax();  // The ad-mediation SDK's mediation debugger.
    // Deletes the stored alternative id and stores 247 as the stored version code with the migration
    // steps' done marks cleared (saved at once), so the next start runs the migration again from 247.
    void ExecCustomCode();

    engine::Handle<engine::Object> debugOptions;  // The object that holds the debug buttons.

  protected:
    void Start() override;  // Shows debugOptions exactly in the test build.
};
