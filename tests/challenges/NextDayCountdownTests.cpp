// The next-day countdown: rewritten once a second as it ticks down, "Synchronize" once the server's day
// has run out, and read again when the server clock is set.
#include <gtest/gtest.h>

#include "challenges/NextDayCountdown.h"
#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "platform/CivilTime.h"

namespace {

std::int64_t UtcMs(int day, int hour, int minute, int second) {
    return platform::CivilTime{2027, 3, day, hour, minute, second}.ToUnixMs();
}

TEST(NextDayCountdown, TicksDownToSynchronizeAndFollowsTheServerClock) {
    engine::Headless app(0.5);
    app.SetDeviceDate(UtcMs(1, 23, 59, 57));
    Tavrin::SetServerTime(UtcMs(1, 23, 59, 57));
    engine::Object* root = engine::Object::Create("Countdown");
    root->SetActive(false);
    auto* text = root->CreateChild("Label")->AddComponent<engine::Text>();
    auto* countdown = root->AddComponent<NextDayCountdown>();  // Finds its text among the children.
    root->SetActive(true);
    EXPECT_EQ(text->GetText(), "00:03");

    app.Step(1);
    EXPECT_EQ(text->GetText(), "00:03");  // Written once a second.
    app.Step(1);
    EXPECT_EQ(text->GetText(), "00:02");
    app.Step(4);
    EXPECT_LE(countdown->CurrentMillis(), 0);
    EXPECT_EQ(text->GetText(), "Synchronize");

    Tavrin::SetServerTime(UtcMs(2, 10, 0, 0));
    EXPECT_EQ(text->GetText(), "14:00:00");
    root->SetActive(false);
    Tavrin::SetServerTime(UtcMs(2, 11, 0, 0));  // Not listening while disabled.
    EXPECT_EQ(text->GetText(), "14:00:00");
}

}  // namespace
