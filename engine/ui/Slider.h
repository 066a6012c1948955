// A value between a minimum and a maximum, shown by a fill rectangle and a handle whose anchors follow
// the value. Setting a new value raises onValueChanged. A tap through the event system does not move it;
// a pointer pressed on it and dragged does (PointerGestures), as a finger on a phone's slider.
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const { return value_; }
    void SetValue(float value) { Set(value, true); }  // Clamped to min..max, rounded for whole numbers.
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    void SetMinValue(float min);  // The value is clamped again (and its change raised).
    void SetMaxValue(float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    // 0..1 between min and max (0 when they are equal).
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // The value under a screen point, along the slider's direction over its rectangle (the pointer's
    // press and drag). Ignored while not interactable.
    void SetValueAtScreenPoint(Vector2 screen);

    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction);
    void SetFillRect(RectTransform* fill);
    void SetHandleRect(RectTransform* handle);
    RectTransform* FillRect() const { return fill_.Get(); }
    RectTransform* HandleRect() const { return handle_.Get(); }

    Event<float>& OnValueChanged() { return onValueChanged_; }

  private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Handle<RectTransform> fill_;
    Handle<RectTransform> handle_;
    Event<float> onValueChanged_{"Slider.onValueChanged"};
};

}  // namespace engine
