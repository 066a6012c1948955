// Sizes and colours of the 1080 x 1920 reference layout shared by the scenes and their templates.
#pragma once

#include "engine/ui/Color.h"

namespace theme {

// Colours.
inline constexpr engine::Color kBackground{0.96f, 0.95f, 0.92f};
inline constexpr engine::Color kInk{0.13f, 0.16f, 0.24f};
inline constexpr engine::Color kInkSoft{0.36f, 0.40f, 0.48f};
inline constexpr engine::Color kAccent{0.20f, 0.45f, 0.85f};
inline constexpr engine::Color kAccentText = engine::Color::White();
inline constexpr engine::Color kPanel = engine::Color::White();
inline constexpr engine::Color kDimmer{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Color kBarTrack{0.85f, 0.86f, 0.90f};
inline constexpr engine::Color kWarning{0.90f, 0.45f, 0.10f};
inline constexpr engine::Color kError{0.80f, 0.15f, 0.15f};
inline constexpr engine::Color kHighlight{0.15f, 0.60f, 0.30f};

// Pictures: white, tinted by the image's colour; sliced, so their rounded corners keep their size.
inline constexpr const char* kPanelSprite = "Sprites/panels/panel";
inline constexpr const char* kButtonSprite = "Sprites/buttons/button";
inline constexpr const char* kCloseSprite = "Sprites/General/close";
inline constexpr const char* kStarSprite = "Sprites/General/star";

// Font sizes.
inline constexpr int kFontTitle = 96;
inline constexpr int kFontHeading = 64;
inline constexpr int kFontBody = 44;
inline constexpr int kFontButton = 52;
inline constexpr int kFontSmall = 34;

// Sizes and margins.
inline constexpr float kMargin = 60.0f;
inline constexpr float kButtonHeight = 160.0f;
inline constexpr float kWideButtonWidth = 760.0f;
inline constexpr float kTileSize = 300.0f;
inline constexpr float kIconSize = 96.0f;
inline constexpr float kBarWidth = 800.0f;
inline constexpr float kBarHeight = 36.0f;
inline constexpr float kDialogWidth = 900.0f;
inline constexpr float kDialogHeight = 1000.0f;
inline constexpr float kToastHeight = 140.0f;
inline constexpr float kHouseBannerHeight = 170.0f;  // The network banner's strip at the bottom.
inline constexpr float kHouseAdIconSize = 130.0f;
inline constexpr float kHouseAdPictureHeight = 760.0f;
inline constexpr float kHouseAdCloseSize = 120.0f;

// Sorting orders of the root canvases.
inline constexpr int kSortScene = 0;
inline constexpr int kSortHouseBanner = 5;  // Over the scene, under its dialogs.
inline constexpr int kSortDialogs = 10;
inline constexpr int kSortToasts = 20;
inline constexpr int kSortHouseInterstitial = 25;  // Full screen over everything but the loader.
inline constexpr int kSortLoader = 30;

}  // namespace theme
