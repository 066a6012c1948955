// Remembers, from the header of every game-server reply, that a newer version exists, whether it is
// required and whether the game moved to a new app. Stored in preferences (saved at every write); whether
// the dialog was offered in this launch is kept in memory.
#pragma once

#include <optional>
#include <string>

class AppUpdateTracker {
  public:
    AppUpdateTracker() = delete;

    static constexpr const char* SP_UPDATE_KNOWN = "kvx.sst_AUT_001";
    static constexpr const char* SP_REMOTE_VERSION = "kvx.sst_AUT_002";
    static constexpr const char* SP_UPDATE_REQUIRED = "kvx.sst_AUT_003";
    static constexpr const char* SP_NEW_PACKAGE = "kvx.sst_AUT_004";
    static constexpr int RESULT_UPDATE_REQUIRED = 100;

    // Called by the game-server client for every reply: the header's version code, the reply's code and
    // the header's new-package name (empty when none).
    static void ProcessVersionResponse(int remoteVersion, int result, const std::string& newPackageName);
    static void ClearUpdateFlag();
    // True once per launch while an update is known.
    static bool ShouldShowUpdateThisSession();
    static bool IsUpdateRequired();
    static std::optional<std::string> GetUpdatePackageName();

    static void ResetForTest() { sessionMarked = false; }

  private:
    static inline bool sessionMarked = false;
};
