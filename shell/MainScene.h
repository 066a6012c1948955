// The main menu's controller. What stands so far: the startup action the migration leaves for the menu's
// first opening (which reward dialog to show), kept in preferences.
#pragma once

class MainScene {
  public:
    enum class StartupAction { None = 0, ShowGoldenLegacyDialog = 1, ShowTransmutationDialog = 2 };

    static constexpr const char* TAG = "kvx.zore_MS";
    static constexpr const char* SP_STARTUP_ACTION = "kvx.zore_MS_0002";  // Absent means None.

    static void SetStartupAction(StartupAction action);  // None deletes the key.
    static void CleanStartupAction();
};
