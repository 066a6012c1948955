// The board's play clock.
#include "board/Timer.h"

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
    return static_cast<int>(GetCurrentTime());
}
