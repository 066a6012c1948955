// Makes the phone vibrate (the map's master-rank sequence). The vibrator is asked for once, on first use.
#pragma once

#include <optional>

class VibrationHelper {
  public:
    VibrationHelper() = delete;

    // Does nothing when the device gave no vibrator.
    static void Vibrate(long milliseconds);

  private:
    static bool ObtainVibrator();

    static inline std::optional<bool> vibratorObtained;  // Unset until first use.
};
