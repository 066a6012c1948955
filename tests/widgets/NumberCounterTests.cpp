// The animated number and the progress bar: steps and pauses of a count, rounding of the step count,
// writes while hidden, and a bar with equal bounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "widgets/NumberCounter.h"
#include "widgets/ProgressBar.h"

namespace {

// Exercises the counter and the bar through scripted frames, with no window and no real clock.
// Each test starts a Headless app first, then builds its objects, changes fields or values and
// lets app.Step move time on. This fixture puts a Text and a NumberCounter on one object and
// records every callback value in told, so tests can compare what is shown with what was reported.
// The callback captures this, so a Counter has to stay where it was built.
struct Counter {
    Counter() {
        object = engine::Object::Create("Counter");
        text = object->AddComponent<engine::Text>();
        counter = object->AddComponent<NumberCounter>();
        counter->SetCallback([this](int v) { told.push_back(v); });
    }
    engine::Object* object;
    engine::Text* text;
    NumberCounter* counter;
    std::vector<int> told;
};

}  // namespace

TEST(NumberCounter, CountsInThirtyStepsOneThirtiethOfASecondApart) {
    engine::Headless app(1.0 / 60.0);
    Counter c;
    c.counter->InitValue(0);
    // Drops anything InitValue reported, so that told holds the steps of the count alone.
    c.told.clear();
    c.counter->SetValue(300);
    EXPECT_EQ(c.text->GetText(), "10");  // The first step shows at once.
    std::vector<std::string> shown = {c.text->GetText()};
    // The first step shows at once, so 29 waits of two 1/60 s frames remain: 58 frames, and 70
    // leaves some slack.
    for (int frame = 0; frame < 70; ++frame) {
        app.Step(1);
        if (shown.back() != c.text->GetText())
            shown.push_back(c.text->GetText());
    }
    // A text is recorded only when it differs from the last one, so this counts distinct numbers,
    // 10 to 300.
    ASSERT_EQ(shown.size(), 30u);
    EXPECT_EQ(shown[1], "20");
    EXPECT_EQ(shown.back(), "300");
    EXPECT_EQ(c.told.size(), 30u);
    EXPECT_EQ(c.counter->Value(), 300);
}

TEST(NumberCounter, StepCountsRoundHalvesToEvenAndShortCountsTakeOneStep) {
    struct Case {
        int fps;
        float duration;
        std::size_t steps;
    };
    // 2 * 1.25 = 2.5 goes down to 2 while 2 * 1.75 = 3.5 goes up to 4, which neither rounding half
    // up nor truncation gives for both. Zero and negative products still take one step.
    const Case cases[] = {{2, 1.25f, 2}, {2, 1.75f, 4}, {30, 0.0f, 1}, {30, -3.0f, 1}, {0, 1.0f, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.duration);
        engine::Headless app(0.25);
        Counter c;
        c.counter->countFPS = k.fps;
        c.counter->duration = k.duration;
        c.counter->InitValue(0);
        c.told.clear();
        c.counter->SetValue(100);
        app.Step(40);
        EXPECT_EQ(c.told.size(), k.steps);
        EXPECT_EQ(c.told.back(), 100);
    }
}

TEST(NumberCounter, TheSameValueAgainChangesNothingAndAHiddenCounterCountsWhenShown) {
    engine::Headless app;
    Counter c;
    c.counter->SetValue(0);  // Never shown yet: written once.
    EXPECT_EQ(c.text->GetText(), "0");
    // A marker the counter would not write itself, so any later write shows up.
    c.text->SetText("untouched");
    c.counter->SetValue(0);
    EXPECT_EQ(c.text->GetText(), "untouched");

    c.object->SetActive(false);
    c.counter->SetValue(1234);
    app.Step(90);
    EXPECT_EQ(c.text->GetText(), "untouched");
    c.object->SetActive(true);
    app.Step(90);
    EXPECT_EQ(c.counter->Value(), 1234);
    EXPECT_EQ(c.text->GetText(), c.counter->FormatValue(1234));  // Grouped in the current culture.
}

TEST(ProgressBar, FillFollowsTheNumbersAndEqualBoundsKeepTheLastFill) {
    engine::Headless app;
    engine::Object* object = engine::Object::Create("Bar");
    auto* image = object->AddComponent<engine::Image>();
    auto* bar = object->AddComponent<ProgressBar>();
    // One image plays both parts, so fill amount and colour are read from the same place.
    bar->mask = image;
    bar->fill = image;
    bar->color = engine::Color::Red();
    bar->current = 25;
    app.Step(1);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_EQ(image->GetColor(), engine::Color::Red());
    // A range of zero width would mean dividing by zero; the 0.25 of the frame before has to
    // survive although current moved to 90.
    bar->minimum = bar->maximum = 50;
    bar->current = 90;
    app.Step(1);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
}
