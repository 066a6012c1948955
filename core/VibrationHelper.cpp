// The vibrator through the Android bridge.
#include "core/VibrationHelper.h"

#include <cstdint>

#include "core/RunState.h"
#include "core/Tavrin.h"
#include "platform/AndroidBridge.h"

// Asks the bridge whether the device has a vibrator and keeps the answer, a no as well as a yes,
// so later calls do not ask again.
bool VibrationHelper::ObtainVibrator() {
    if (!vibratorObtained.has_value())
        vibratorObtained = platform::AndroidBridge::HasVibrator();  // "getSystemService" with "vibrator".
    return *vibratorObtained;
}

void VibrationHelper::Vibrate(long milliseconds) {
    // The first query is covered too. If it throws, the answer stays unset and the next call asks
    // again.
    try {
        if (!ObtainVibrator())
            return;
        platform::AndroidBridge::Vibrate(static_cast<std::int64_t>(milliseconds));
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "VibrationHelper.Vibrate");
    }
}

void VibrationHelper::ResetForTest() {
    vibratorObtained.reset();
}

namespace {
const bool kRunStateRegistered = RunState::Register(&VibrationHelper::ResetForTest);
}  // namespace
