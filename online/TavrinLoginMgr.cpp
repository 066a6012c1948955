// Clearing the account scene's stored login state.
#include "online/TavrinLoginMgr.h"

#include "core/TavrinPrefs.h"

void TavrinLoginMgr::ClearPrefs() {
    TavrinPrefs::DeleteKeys({SP_STEP, SP_MAIL_TO_VERIFY, SP_MAIL_TO_VERIFY_CODE, SP_MAIL_CONFIRM_ACTION});
}
