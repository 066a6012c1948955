// The launch counter and the deferred sign-up prompt.
#include "shell/DeferredPopupTracker.h"

#include <string>

#include "core/RunState.h"
#include "core/TavrinPrefs.h"
#include "online/TavrinLoginMgr.h"

namespace {
// The counters are stored as decimal text; anything else reads as 0.
int ReadIntText(const char* key) {
    const std::string text = TavrinPrefs::GetString(key, "0");
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        // std::stoi stops at the first character that does not fit: "12x" gives 12 with 2 of 3
        // characters used, and the length test turns that into 0.
        return used == text.size() ? value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

void DeferredPopupTracker::InitSession() {
    // A positive id means this launch is already counted, so the other methods can call this
    // freely. A stored "4" makes this launch 5.
    if (currentLaunchId > 0)
        return;
    const int launch = ReadIntText(SP_LAUNCH_COUNTER) + 1;
    TavrinPrefs::SetString(SP_LAUNCH_COUNTER, std::to_string(launch), true);
    currentLaunchId = launch;
}

void DeferredPopupTracker::RequestSignUpPopup() {
    // Makes sure currentLaunchId is above 0, since TryConsumeSignUpPopup refuses a request stored
    // with 0.
    InitSession();
    TavrinPrefs::SetBool(SP_SIGNUP_REQUESTED, true, false);
    TavrinPrefs::SetString(SP_SIGNUP_LAUNCH, std::to_string(currentLaunchId), true);
    TavrinLoginMgr::ClearPrefs();
}

bool DeferredPopupTracker::TryConsumeSignUpPopup() {
    InitSession();
    if (!TavrinPrefs::GetBool(SP_SIGNUP_REQUESTED, false))
        return false;
    const int requestedIn = ReadIntText(SP_SIGNUP_LAUNCH);
    // A request from launch 5 is refused in launch 5 and granted from launch 6 on. An unreadable
    // launch number counts as 0 and is refused too; the request then stays stored.
    if (requestedIn <= 0 || requestedIn >= currentLaunchId)
        return false;  // Requested in this very launch.
    ClearSignUpPopup();
    return true;
}

void DeferredPopupTracker::ClearSignUpPopup() {
    TavrinPrefs::DeleteKeys({SP_SIGNUP_REQUESTED, SP_SIGNUP_LAUNCH});
    TavrinPrefs::Save();
}

namespace {
const bool kRunStateRegistered = RunState::Register(&DeferredPopupTracker::ResetForTest);
}  // namespace
