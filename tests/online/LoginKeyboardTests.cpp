// Hiding the keyboard and restoring full screen on the Android user-interface thread: the insets
// controller from API level 30, the legacy immersive flags twice (120 ms apart) below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/TavrinLoginMgr.h"
#include "platform/AndroidBridge.h"
#include "platform/Settings.h"

namespace {

using platform::AndroidBridge;
using Calls = std::vector<std::string>;

// The argument decides whether full screen is restored. With false, the list must hold the two
// keyboard calls and nothing else; because whole lists are compared, an extra call fails the test
// as surely as a missing one.
TEST(LoginKeyboard, HidingAloneTouchesNoBars) {
    TavrinLoginMgr::ForceHideAndroidKeyboard(false);
    EXPECT_EQ(AndroidBridge::UiCallsForTest(), (Calls{"hideSoftInputFromWindow:0", "clearFocus"}));
}

TEST(LoginKeyboard, InsetsControllerFromApiLevel30) {
    // 30 is the lowest level that takes the insets route, and 29 in the next test is the highest
    // that takes the legacy one, so the pair pins both sides of the boundary.
    platform::Settings::SetForTest("device.sdkLevel", "30");
    TavrinLoginMgr::ForceHideAndroidKeyboard(true);
    EXPECT_EQ(AndroidBridge::UiCallsForTest(),
              (Calls{"hideSoftInputFromWindow:0", "clearFocus", "setDecorFitsSystemWindows:false",
                     "insets.hide:ime", "insets.hide:statusBars|navigationBars",
                     "insets.setSystemBarsBehavior:showTransientBarsBySwipe"}));
}

TEST(LoginKeyboard, LegacyFlagsTwiceBelowApiLevel30) {
    platform::Settings::SetForTest("device.sdkLevel", "29");
    TavrinLoginMgr::ForceHideAndroidKeyboard(true);
    const std::string flags =
        "setSystemUiVisibility:" + std::to_string(AndroidBridge::LEGACY_IMMERSIVE_FLAGS);
    EXPECT_EQ(AndroidBridge::UiCallsForTest(),
              (Calls{"hideSoftInputFromWindow:0", "clearFocus", flags, flags + "@120"}));
    // The expected text above is built from the constant itself and would follow any change to it,
    // so the literal pins its value separately.
    EXPECT_EQ(AndroidBridge::LEGACY_IMMERSIVE_FLAGS, 5894);
}

}  // namespace
