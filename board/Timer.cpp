// The board's play clock.
#include "board/Timer.h"

#include <climits>
#include <cmath>
#include <stdexcept>

void Timer::Awake() {
    instance = this;
}

void Timer::OnDestroy() {
    if (instance.Get() == this)
        instance = nullptr;
}

float Timer::GetCurrentTime() {
    if (Instance() == nullptr)
        throw std::logic_error("Timer::GetCurrentTime without a board clock");
    return Instance()->delay_time;
}

int Timer::GetTotalSeconds() {
    return ToWholeSeconds(GetCurrentTime());
}

int Timer::ToWholeSeconds(float seconds) {
    // The clock resumes from the board file's time, so it is outside input: no undefined conversion.
    if (std::isnan(seconds))
        return 0;
    if (seconds >= static_cast<float>(INT_MAX))
        return INT_MAX;
    if (seconds <= static_cast<float>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(seconds);
}
