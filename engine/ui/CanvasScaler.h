// How a root canvas scales to the screen: layouts are made for a reference resolution (1080 × 1920,
// portrait) and scaled by the screen's width, its height, or a blend of the two in log space.
#pragma once

#include "engine/Component.h"
#include "engine/ui/Vector2.h"

namespace engine {

class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    static constexpr Vector2 kReferenceResolution{1080.0f, 1920.0f};

    ScaleMode GetScaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { matchMode_ = mode; }
    // 0 follows the width, 1 the height; clamped to 0..1.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    // The scale of ConstantPixelSize.
    float ConstantScaleFactor() const { return constantScale_; }
    void SetConstantScaleFactor(float scale) { constantScale_ = scale; }

    // The canvas scale for a screen of that size in pixels (1 for a screen or reference of no size).
    float ComputeScaleFactor(Vector2 screen) const;

  private:
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_ = kReferenceResolution;
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float constantScale_ = 1.0f;
};

}  // namespace engine
