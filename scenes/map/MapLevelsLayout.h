// Sizes of the level map in the 1080 x 1920 reference layout.
#pragma once

#include "engine/ui/Color.h"

namespace map_layout {

inline constexpr float kPageWidth = 1080.0f;
inline constexpr float kPageHeight = 2536.0f;  // One map page; the layouts place buttons within it.
inline constexpr float kCloudHeight = 1500.0f;
inline constexpr float kCloudDrift = -18.0f;  // Units a second, leftwards.
inline constexpr float kShipWidth = 150.0f;
inline constexpr float kShipHeight = 110.0f;
inline constexpr float kBoatWidth = 90.0f;
inline constexpr float kBoatHeight = 66.0f;
inline constexpr float kSmokeSize = 200.0f;
inline constexpr float kCrystalWidth = 150.0f;
inline constexpr float kCrystalHeight = 184.0f;
inline constexpr float kTopBarHeight = 150.0f;
inline constexpr float kBackSize = 110.0f;

inline constexpr engine::Color kBlueBoat{0.35f, 0.60f, 0.95f};
inline constexpr engine::Color kGreenBoat{0.40f, 0.80f, 0.45f};
inline constexpr engine::Color kOrangeBoat{0.98f, 0.62f, 0.25f};
inline constexpr engine::Color kTopBar{1.0f, 1.0f, 1.0f, 0.82f};

}  // namespace map_layout
