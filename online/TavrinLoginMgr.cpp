// The account scene's stored login state.
#include "online/TavrinLoginMgr.h"

#include <stdexcept>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"

void TavrinLoginMgr::ClearPrefs() {
    TavrinPrefs::DeleteKeys({SP_STEP, SP_MAIL_TO_VERIFY, SP_MAIL_TO_VERIFY_CODE, SP_MAIL_CONFIRM_ACTION});
}

std::optional<std::string> TavrinLoginMgr::GetMailToVerify() {
    return TavrinPrefs::GetString(SP_MAIL_TO_VERIFY, std::nullopt);
}

std::optional<std::string> TavrinLoginMgr::GetMailToVerifyCode() {
    return TavrinPrefs::GetString(SP_MAIL_TO_VERIFY_CODE, std::nullopt);
}

void TavrinLoginMgr::SyncVerifyAccount(int profileID, int profileAltID) {
    ConfirmAction action = ConfirmAction::NOTHING;
    if (profileID == 0 && profileAltID == 0) {
        action = ConfirmAction::CREATE;
    } else if (profileID == 0 && profileAltID > 0) {
        action = ConfirmAction::LOAD;
    } else if (profileID > 0 && profileAltID == 0) {
        action = ConfirmAction::LINK;
    } else if (profileID > 0 && profileAltID > 0 && profileID != profileAltID) {
        action = ConfirmAction::DUPLICATED;
    } else {
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error("Invalid Mail Account creation " +
                                                                           std::to_string(profileID) + "|" +
                                                                           std::to_string(profileAltID))));
    }
    TavrinPrefs::SetInt(SP_MAIL_CONFIRM_ACTION, static_cast<int>(action), true);
}

TavrinLoginMgr::ConfirmAction TavrinLoginMgr::GetMailConfirmationAction() {
    const int stored = TavrinPrefs::GetInt(SP_MAIL_CONFIRM_ACTION, 0);
    if (stored < 0 || stored > static_cast<int>(ConfirmAction::DUPLICATED))
        return ConfirmAction::NOTHING;
    return static_cast<ConfirmAction>(stored);
}
