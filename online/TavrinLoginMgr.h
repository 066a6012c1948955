// The account scene's stored login state (the step reached, the mail to verify, the code, the action to
// confirm), kept so a sign-in survives a restart. What stands so far: clearing it.
#pragma once

class TavrinLoginMgr {
  public:
    TavrinLoginMgr() = delete;

    static constexpr const char* SP_STEP = "kvx.g_tvrL_001";
    static constexpr const char* SP_MAIL_TO_VERIFY = "kvx.g_tvrL_002";
    static constexpr const char* SP_MAIL_TO_VERIFY_CODE = "kvx.g_tvrL_003";
    static constexpr const char* SP_MAIL_CONFIRM_ACTION = "kvx.g_tvrL_006";

    // Deletes the four values in one call; never fails.
    static void ClearPrefs();
};
