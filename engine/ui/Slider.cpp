// Sliders: clamping, whole numbers and the fill and handle anchors.
#include "engine/ui/Slider.h"

#include <algorithm>

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

// Keeps a value within its limits and mirrors it in the anchors of a fill and a handle. Changes of
// value go through Set, which clamps, stores, moves the anchors and only then raises the event, so
// listeners find the visuals already in step. A pointer position becomes a fraction from 0 to 1
// and then takes the same path. The limits may stand in either order, because Clamp sorts them
// first.
float Slider::Clamp(float value) const {
    const float lo = std::fmin(minValue_, maxValue_);
    const float hi = std::fmax(minValue_, maxValue_);
    float v = std::isnan(value) ? lo : std::fmin(std::fmax(value, lo), hi);
    if (wholeNumbers_)
        v = std::round(v);
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = Clamp(value);
    // An unchanged value stops here, so a listener that writes the same value back does not raise
    // the event again.
    if (v == value_)
        return;
    value_ = v;
    UpdateVisuals();
    if (notify)
        onValueChanged_.Raise(value_);
}

void Slider::SetMinValue(float min) {
    minValue_ = min;
    Set(value_, true);
    // Set returns early when the value still fits, yet its fraction has moved: with value 5 and
    // max 10, lowering min from 0 to -10 takes it from 0.5 to 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float max) {
    maxValue_ = max;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    if (maxValue_ == minValue_)
        return 0.0f;
    const float n = (value_ - minValue_) / (maxValue_ - minValue_);
    return std::fmin(std::fmax(n, 0.0f), 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue_ + (maxValue_ - minValue_) * normalized);
}

void Slider::SetValueAtScreenPoint(Vector2 screen) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr || !IsInteractable())
        return;
    const Rect r = rt->WorldRect();
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const float length = horizontal ? r.width : r.height;
    // Written as a negated test so that a NaN length is refused along with zero and negative ones.
    if (!(length > 0.0f))
        return;
    float t = horizontal ? (screen.x - r.x) / length : (screen.y - r.y) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    // The fraction was measured from the left or bottom edge, so reversed directions flip it: 0.25
    // becomes 0.75.
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom)
        t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::SetDirection(Direction direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const float n = NormalizedValue();
    // Writes only the axis the slider runs along; the anchors across it keep their values.
    auto setAxis = [vertical](Vector2& v, float value) { (vertical ? v.y : v.x) = value; };
    if (RectTransform* fill = fill_.Get()) {
        Vector2 min = fill->AnchorMin(), max = fill->AnchorMax();
        // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
        setAxis(min, reversed ? 1.0f - n : 0.0f);
        setAxis(max, reversed ? 1.0f : n);
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handle_.Get()) {
        Vector2 min = handle->AnchorMin(), max = handle->AnchorMax();
        setAxis(min, reversed ? 1.0f - n : n);
        setAxis(max, reversed ? 1.0f - n : n);
        handle->SetAnchors(min, max);
    }
}

}  // namespace engine
