// The ways of play, the current one and the one of the main menu's play button (kept in preferences).
#pragma once

#include <string>

class GameModeMgr {
  public:
    enum class Mode { ALL = 0, MAP = 1, CLASSIC = 2, DAILY_CHALLENGE = 3, EVENT = 4 };

    static constexpr const char* SP_GAME_MODE = "spgm_001";         // Current mode; default MAP.
    static constexpr const char* SP_PLAY_BUTTON_MODE = "spgm_100";  // MAP or CLASSIC; default MAP.

    // The stored current mode; a stored number that is no mode is reported, deleted and read as MAP.
    static Mode GetGameMode();
    static void SetGameMode(Mode newMode);
    // The play button's mode, read like GetGameMode.
    static Mode GetPlayButtonMode();
    static void SetPlayButtonMode(Mode newMode);  // Only MAP and CLASSIC are stored.

    // The value's name ("DAILY_CHALLENGE"); a number outside the enumeration gives its decimal text.
    static std::string GetModeName(Mode mode);
    static bool IsValidMode(int value) { return value >= 0 && value <= 4; }

  private:
    static Mode ReadStoredMode(const char* key);
};
