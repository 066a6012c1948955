// The account scene's stored login state (the step reached, the mail to verify, the code, the action to
// confirm), kept so a sign-in survives a restart. What stands so far: clearing it, the reads the
// game-server client makes when it builds the verify-mail and verify-account requests, and the verdict of
// a verify-account reply. The scene itself comes with the account screens.
#pragma once

#include <optional>
#include <string>

class TavrinLoginMgr {
  public:
    TavrinLoginMgr() = delete;

    static constexpr const char* SP_STEP = "kvx.g_tvrL_001";
    static constexpr const char* SP_MAIL_TO_VERIFY = "kvx.g_tvrL_002";
    static constexpr const char* SP_MAIL_TO_VERIFY_CODE = "kvx.g_tvrL_003";
    static constexpr const char* SP_MAIL_CONFIRM_ACTION = "kvx.g_tvrL_006";

    // The server's verdict on the address, stored as its number.
    enum class ConfirmAction { NOTHING = 0, CREATE = 1, LOAD = 2, LINK = 3, DUPLICATED = 4 };

    // Deletes the four values in one call; never fails.
    static void ClearPrefs();

    static std::optional<std::string> GetMailToVerify();      // The stored address; nullopt when none.
    static std::optional<std::string> GetMailToVerifyCode();  // Its six-digit code; nullopt when none.
    // Stores the verdict of a verify-account reply: profileID is the game id the server holds for this
    // installation, profileAltID the one that owns the address (0 when none). An impossible pair (equal
    // ids, a negative one) stores NOTHING and is reported.
    static void SyncVerifyAccount(int profileID, int profileAltID);
    static ConfirmAction GetMailConfirmationAction();  // NOTHING when none is stored.
};
