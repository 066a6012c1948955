// Makes the phone vibrate (the map's master-rank sequence). The vibrator is asked for once, on first use.
#pragma once

#include <optional>

class VibrationHelper {
  public:
    VibrationHelper() = delete;

    // Does nothing when the device gave no vibrator.
    static void Vibrate(long milliseconds);

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    static bool ObtainVibrator();

    static inline std::optional<bool> vibratorObtained;  // Unset until first use.
};
