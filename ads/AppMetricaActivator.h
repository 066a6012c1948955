// Activates the second analytics SDK once at start-up; nothing else in the system calls that SDK.
// No state of its own.
#pragma once

#include <string>

class AppMetricaActivator {
  public:
    AppMetricaActivator() = delete;

    // The start-up hook (before the first scene's objects are created): activates the SDK with the API key
    // of the setting "secondAnalyticsApiKey", first-activation-as-update = IsUpdateInstall(), logs =
    // Tavrin::TEST_MODE. Later calls do nothing.
    static void Activate();
    // True when the stored version code of the last run ("sp1") is above 0 and this build's is at least it.
    static bool IsUpdateInstall();

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    static inline bool activated = false;
};
