// The test build's debug overrides, read by the Parts that own the behaviour; each acts only while
// Tavrin::TEST_MODE is true. The debug panel itself comes later.
#pragma once

#include <optional>
#include <string>

class DebugMgr {
  public:
    // When set, a moment "yyyyMMdd HH:mm:ss" (UTC) the server clock reads as the last synchronisation,
    // with no time elapsed since.
    static inline std::optional<std::string> SERVER_LAST_SYNC;
    // When above 0, the highest unlocked map level reads at least this value.
    static inline int MAX_LEVEL_UNLOCKED = 0;
    // When above 0, the player's account id reads as this value and a new id from the server is not stored.
    static inline int OVERRIDE_USER_GAME_ID = 0;
    // The map-difficulty reminder dialog is always due.
    static inline bool MAP_DIFFICULTY_SHOW_DIALOG = false;
};
