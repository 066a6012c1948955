// The board's play clock and the back key.
#include "board/Timer.h"

#include <fmt/format.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/anim/Tweens.h"

void Timer::Awake() {
    if (Timer* earlier = instance.Get(); earlier != nullptr && earlier != this)
        engine::Destroy(earlier->GetObject());
    instance = this;
    if (!text_clock)
        text_clock = GetObject()->GetComponent<engine::Text>();
    const GameData& game = GameData::Instance();
    float saved = -1.0f;
    if (pendingRestore) {
        saved = *pendingRestore;
        pendingRestore.reset();
    } else {
        saved = ReadSavedTime(game);
    }
    if (saved < 0.0f || std::isnan(saved)) {
        delay_time = 0.0f;
        return;
    }
    delay_time = saved + engine::Time::DeltaTime();
    Redraw();
}

float Timer::ReadSavedTime(const GameData& game) {
    // Only the board file of the level being played holds this board's time. A file that does not read
    // starts the clock at zero; the board's restore sets such a file aside.
    try {
        if (LevelData::ReadData_Level_ID(game.mode) == game.levelID)
            return LevelData::ReadData_Time(game.mode);
    } catch (const std::exception& e) {
        Tavrin::LogW("Timer", std::string("Timer: the board file does not read: ") + e.what());
    }
    return -1.0f;
}

void Timer::OnDestroy() {
    if (instance.Get() == this) {
        instance = nullptr;
        pendingRestore.reset();
    }
}

void Timer::RestoreFromBoard(float savedSeconds) {
    const float value = std::isnan(savedSeconds) || savedSeconds < 0.0f ? 0.0f : savedSeconds;
    if (Timer* current = Instance()) {
        current->delay_time = value;
        current->Redraw();
    } else {
        pendingRestore = value;
    }
}

void Timer::Update() {
    if (GameData::Instance().gameStatus == GameData::GameStatus::PLAYING) {
        delay_time += engine::Time::DeltaTime();
        Redraw();
    }
    // Only a hold leaves: a tap shorter than the delay ends the wait and hides the fade again.
    const bool held = IsEscapeHeld();
    if (held && !leaving) {
        leaving = true;
        if (engine::Object* panel = fade_panel.Get())
            panel->SetActive(true);
        engine::Tweens::DelayedCall(
            BACK_KEY_LOAD_DELAY, [] { engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH)); })
            .SetUnscaled()
            .SetTarget(this);
    } else if (!held && leaving) {
        leaving = false;
        engine::Tweens::KillByTarget(this);
        if (engine::Object* panel = fade_panel.Get())
            panel->SetActive(false);
    }
}

void Timer::Redraw() {
    engine::Text* text = text_clock.Get();
    if (text == nullptr)
        return;
    const int whole = ToWholeSeconds(delay_time);
    if (whole == shownSeconds)
        return;
    shownSeconds = whole;
    text->SetText(GetFormattedTime(delay_time));
}

void Timer::Reset_Clock() {
    delay_time = 0.0f;
    shownSeconds = -1;
    if (engine::Text* text = text_clock.Get())
        text->SetText(GetFormattedTime(0.0f));
}

float Timer::GetCurrentTime() {
    if (Instance() == nullptr)
        throw std::logic_error("Timer::GetCurrentTime without a board clock");
    return Instance()->delay_time;
}

int Timer::GetTotalSeconds() {
    return ToWholeSeconds(GetCurrentTime());
}

std::string Timer::GetFormattedTime() {
    return GetFormattedTime(GetCurrentTime());
}

std::string Timer::GetFormattedTime(float timeInMillis) {
    const int total = std::max(0, ToWholeSeconds(timeInMillis));
    const int hours = total / 3600;
    const int minutes = total / 60 % 60;
    const int seconds = total % 60;
    if (hours == 0)
        return Leading_Zero(minutes) + ":" + Leading_Zero(seconds);
    // A board left open for days shows all its hours rather than dropping whole days.
    return std::to_string(hours) + ":" + Leading_Zero(minutes) + ":" + Leading_Zero(seconds);
}

std::string Timer::Leading_Zero(int n) {
    return fmt::format("{:0>2}", n);
}

bool Timer::IsEscapeHeld() {
    return engine::Input::GetKey(engine::KeyCode::Back);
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

void Timer::ResetForTest() {
    pendingRestore.reset();
}

namespace {
const bool kRunStateRegistered = RunState::Register(&Timer::ResetForTest);
}  // namespace
