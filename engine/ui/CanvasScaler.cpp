// Canvas scaling: the scale factor for a screen size.
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    if (!(match > 0.0f))
        match = 0.0f;
    if (match > 1.0f)
        match = 1.0f;
    match_ = match;
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize)
        return constantScale_ > 0.0f ? constantScale_ : 1.0f;
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution_.x <= 0.0f ||
        referenceResolution_.y <= 0.0f) {
        return 1.0f;
    }
    const float sx = screen.x / referenceResolution_.x;
    const float sy = screen.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::fmin(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::fmax(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending the logarithms keeps a screen twice as wide and half as tall at scale 1 for a 0.5 match.
    const float logScale = std::log2(sx) + (std::log2(sy) - std::log2(sx)) * match_;
    return std::exp2(logScale);
}

}  // namespace engine
