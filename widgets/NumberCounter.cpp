// The animated number.
#include "widgets/NumberCounter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Culture.h"
#include "platform/Format.h"

// Counts from the shown value to a new one in timed steps, sending each step through Show to the
// text, the slider and the callbacks. _value is what is shown and _pendingValue is the target,
// which lets a value set while disabled wait for OnEnable. InitValue skips the counting and shows
// its value at once.
std::string NumberCounter::FormatValue(float value) const {
    // "N0" is a culture's grouped whole number; the rest of the pattern goes through the positional
    // formatter with the value truncated, as the counter shows whole numbers.
    std::string pattern = NumberFormat;
    const std::string grouped = platform::Culture::Current().FormatN0(static_cast<double>(value));
    for (std::size_t at = pattern.find("{0:N0}"); at != std::string::npos; at = pattern.find("{0:N0}", at)) {
        pattern.replace(at, 6, grouped);
        // Steps past the inserted number so the search goes on behind it.
        at += grouped.size();
    }
    if (pattern.find('{') == std::string::npos)
        return pattern;
    return platform::TryFormat(pattern, static_cast<long long>(value)).value_or(pattern);
}

void NumberCounter::FindParts() {
    if (!text)
        text = GetComponent<engine::Text>();
    if (!slider)
        slider = GetComponent<engine::Slider>();
}

void NumberCounter::Show(float value) {
    _value = value;
    if (engine::Text* t = text.Get())
        t->SetText(FormatValue(value));
    if (engine::Slider* s = slider.Get())
        s->SetValue(value);
    if (_callBack)
        _callBack(static_cast<int>(value));
    if (_callBackFloat)
        _callBackFloat(value);
}

void NumberCounter::InitValue(int value) {
    FindParts();
    StopRoutine(count);
    _pendingValue = static_cast<float>(value);
    _initialized = true;
    Show(static_cast<float>(value));
}

void NumberCounter::SetValueFloat(float value) {
    _pendingValue = value;
    if (!IsActiveAndEnabled())
        return;
    // Stops the running count first, so two routines don't write in turn; the new one starts from
    // the value last shown.
    StopRoutine(count);
    count = StartRoutine(CountTo(value));
}

void NumberCounter::OnEnable() {
    FindParts();
    if (_pendingValue != _value)
        count = StartRoutine(CountTo(_pendingValue));
}

engine::Routine NumberCounter::CountTo(float target) {
    const int fps = countFPS > 1 ? countFPS : 1;
    const float start = _value;
    int steps = static_cast<int>(std::nearbyint(std::max(duration, 0.01f) * static_cast<float>(fps)));
    if (steps < 2)
        steps = 1;
    // The tolerance grows with the numbers: about 1 at 1,000,000. The tiny floor keeps it above
    // zero, so 0 to 0 still counts as no change.
    const float threshold = std::max(0.000001f * std::max(std::fabs(start), std::fabs(target)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    if (std::fabs(target - start) < threshold) {
        if (!_initialized) {
            if (engine::Text* t = text.Get())
                t->SetText(FormatValue(_value));
            _initialized = true;
        }
        co_return;
    }
    for (int i = 1; i <= steps; ++i) {
        // Worked out from start each time, so rounding doesn't build up: 0 to 100 in 4 steps shows
        // 25, 50, 75, 100.
        Show(start + (target - start) * static_cast<float>(i) / static_cast<float>(steps));
        _initialized = true;
        if (i < steps)
            co_await engine::WaitSeconds(1.0 / fps);
    }
    _value = target;
    _pendingValue = target;
}

void NumberCounter::SetTextColor(engine::Color color) {
    if (engine::Text* t = text.Get())
        t->SetColor(color);
}

engine::Color NumberCounter::GetTextColor() const {
    const engine::Text* t = text.Get();
    return t != nullptr ? t->GetColor() : engine::Color::White();
}
