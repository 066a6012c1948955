// Counts a number up or down in a text and an optional slider, in fixed steps over a fixed time. Holds only
// what it shows: UI state.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Color.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class NumberCounter : public engine::Component {
  public:
    engine::Handle<engine::Text> text;      // Found on the same object when not set.
    engine::Handle<engine::Slider> slider;  // Found on the same object when not set.
    int countFPS = 30;                      // Counting steps per second.
    float duration = 1.0f;                  // Seconds of one count.
    std::string NumberFormat = "{0:N0}";    // Placeholder 0 is the value; N0 groups digits, no decimals.

    void InitValue(int value);  // Shows the value at once and tells both callbacks.
    int Value() const { return static_cast<int>(_value); }
    void SetValue(int value) { SetValueFloat(static_cast<float>(value)); }
    float ValueFloat() const { return _value; }
    // Counts to the value when active and enabled (stopping a running count); else when next enabled.
    void SetValueFloat(float value);
    void SetCallback(std::function<void(int)> callback) { _callBack = std::move(callback); }
    void SetCallbackFloat(std::function<void(float)> callback) { _callBackFloat = std::move(callback); }
    void SetTextColor(engine::Color color);
    engine::Color GetTextColor() const;  // White when there is no text.

    std::string FormatValue(float value) const;  // NumberFormat applied to the value.

  protected:
    void OnEnable() override;

  private:
    void FindParts();
    void Show(float value);
    engine::Routine CountTo(float target);

    float _value = 0.0f;
    float _pendingValue = 0.0f;
    bool _initialized = false;
    std::function<void(int)> _callBack;
    std::function<void(float)> _callBackFloat;
    engine::RoutineHandle count;
};
