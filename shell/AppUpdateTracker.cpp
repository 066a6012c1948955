// The update state carried across launches.
#include "shell/AppUpdateTracker.h"

#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"

// Turns each server reply into stored update flags that the dialog and menu read later, even in a
// later launch. A reply can raise the flags, clear them or leave them alone, and test mode clears
// them every time. Whether the dialog was already offered lives in memory and so starts afresh
// with the process.
void AppUpdateTracker::ProcessVersionResponse(int remoteVersion, int result,
                                              const std::string& newPackageName) {
    if (Tavrin::TEST_MODE) {
        ClearUpdateFlag();
        return;
    }
    // With an own version code of 50, a reply of 60 marks an update, 50 clears it, and 0 says
    // nothing and changes nothing unless the result demands an update.
    if (result == RESULT_UPDATE_REQUIRED || (remoteVersion > 0 && remoteVersion > Tavrin::TVR_VERSION_CODE)) {
        TavrinPrefs::SetBool(SP_UPDATE_KNOWN, true, true);
        // A later reply without the code lowers a required update to an optional one.
        if (result == RESULT_UPDATE_REQUIRED)
            TavrinPrefs::SetBool(SP_UPDATE_REQUIRED, true, true);
        else {
            TavrinPrefs::DeleteKey(SP_UPDATE_REQUIRED);
            TavrinPrefs::Save();
        }
        if (remoteVersion > 0)
            TavrinPrefs::SetString(SP_REMOTE_VERSION, std::to_string(remoteVersion), true);
        // An empty name does not erase one stored earlier; ClearUpdateFlag does that.
        if (!newPackageName.empty())
            TavrinPrefs::SetString(SP_NEW_PACKAGE, newPackageName, true);
    } else if (remoteVersion > 0) {
        ClearUpdateFlag();
    }
}

void AppUpdateTracker::ClearUpdateFlag() {
    TavrinPrefs::DeleteKeys({SP_UPDATE_KNOWN, SP_REMOTE_VERSION, SP_UPDATE_REQUIRED, SP_NEW_PACKAGE});
    TavrinPrefs::Save();
}

bool AppUpdateTracker::ShouldShowUpdateThisSession() {
    if (sessionMarked || !TavrinPrefs::GetBool(SP_UPDATE_KNOWN, false))
        return false;
    // Marked only once an update is known, so an early call that finds none does not use up this
    // launch's showing.
    sessionMarked = true;
    return true;
}

bool AppUpdateTracker::IsUpdateRequired() {
    return TavrinPrefs::GetBool(SP_UPDATE_REQUIRED, false);
}

std::optional<std::string> AppUpdateTracker::GetUpdatePackageName() {
    auto value = TavrinPrefs::GetString(SP_NEW_PACKAGE, std::nullopt);
    if (value && value->empty())
        return std::nullopt;
    return value;
}

namespace {
// Initialising this constant registers the reset during static initialisation, with no explicit
// call needed.
const bool kRunStateRegistered = RunState::Register(&AppUpdateTracker::ResetForTest);
}  // namespace
