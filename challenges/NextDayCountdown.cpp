// The next-day countdown text.
#include "challenges/NextDayCountdown.h"

#include "challenges/DailyChallengeMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinTools.h"
#include "engine/Time.h"
#include "platform/Localization.h"

// Counts down to the next day between readings of the server clock. StartCountdown takes a fresh
// value from DailyChallengeMgr; Update lowers it by the frame time and rewrites the text once a
// second has built up. At zero or less the text asks to synchronize instead.
void NextDayCountdown::Start() {
    StartCountdown();
}

void NextDayCountdown::OnEnable() {
    // Removing first keeps a repeated enable from leaving two handlers for this owner.
    Tavrin::ServerTimeUpdated.RemoveOwner(this);
    Tavrin::ServerTimeUpdated.Add([this] { StartCountdown(); }, this);
    StartCountdown();
}

void NextDayCountdown::OnDisable() {
    Tavrin::ServerTimeUpdated.RemoveOwner(this);
}

void NextDayCountdown::StartCountdown() {
    currentMillis = DailyChallengeMgr::GetCountdownToNextDay();
    elapsedTime = 0.0f;
    WriteText();
}

void NextDayCountdown::Update() {
    // With no time left the count stays put until StartCountdown reads a new value.
    if (currentMillis <= 0) {
        WriteText();
        return;
    }
    const float delta = engine::Time::DeltaTime();
    currentMillis -= static_cast<std::int64_t>(delta * 1000.0f);
    elapsedTime += delta;
    if (elapsedTime >= 1.0f) {
        WriteText();
        elapsedTime = 0.0f;
    }
}

engine::Text* NextDayCountdown::TargetText() {
    if (!countdownText)
        countdownText = GetObject()->GetComponentInChildren<engine::Text>(true);
    return countdownText.Get();
}

void NextDayCountdown::WriteText() {
    engine::Text* text = TargetText();
    if (text == nullptr)
        return;
    if (currentMillis <= 0)
        text->SetText(platform::Localization::Translate("Error/synchronize", "Synchronize"));
    else
        text->SetText(TavrinTools::MillisToLocalTimeFormat(currentMillis));
}
