// Carries pop-up decisions across launches: counts launches and holds a sign-up prompt requested in one
// launch for a later one. Stored in preferences; the launch number of this run is kept in memory.
#pragma once

class DeferredPopupTracker {
  public:
    DeferredPopupTracker() = delete;

    static constexpr const char* SP_SIGNUP_REQUESTED = "kvx.sst_DPT_001";
    static constexpr const char* SP_SIGNUP_LAUNCH = "kvx.sst_DPT_002";
    static constexpr const char* SP_LAUNCH_COUNTER = "kvx.sst_DPT_003";

    // Counts this launch, once per process.
    static void InitSession();
    // Asks for the sign-up prompt from the next launch on; also clears the account scene's login state.
    static void RequestSignUpPopup();
    // True, once, when a request from an earlier launch is waiting.
    static bool TryConsumeSignUpPopup();
    static void ClearSignUpPopup();

    static int CurrentLaunchId() { return currentLaunchId; }
    static void ResetForTest() { currentLaunchId = 0; }

  private:
    static inline int currentLaunchId = 0;  // 0 until the launch is counted.
};
