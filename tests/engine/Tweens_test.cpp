// Tweens and delayed calls on the frame clock: end values, delays, loops, callback order, kills, dead
// targets, unscaled time and failing setters. Frames are 0.125 s so the times add up exactly.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Guard.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::Object;
using engine::Tween;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

// A power of two, which float and double hold exactly. A linear tween of 0.5 s from 0 to 1 takes
// four frames and moves by 0.25 in each.
constexpr double kFrame = 0.125;

TEST(Tweens, WidgetAndValueTweensReachTheirEndValues) {
    engine::Headless app(kFrame);
    Object* o = Object::Create("Cell");
    auto* rt = o->AddComponent<engine::RectTransform>();
    auto* image = o->AddComponent<engine::Image>();
    auto* label = o->CreateChild("Label")->AddComponent<engine::Text>();
    auto* group = o->AddComponent<engine::CanvasGroup>();
    // Starts full so that the tween to 0.3 has a distance to cover.
    image->SetFillAmount(1.0f);
    int counter = 2;
    Color tint = Color::White();

    Tweens::AnchorPos(rt, Vector2(100.0f, -50.0f), 0.5f).SetEase(Ease::OutBack);
    Tweens::Scale(rt, 2.0f, 0.25f).SetEase(Ease::InOutSine);
    // Three frames of delay and four of fading: it begins at 0.375 s and ends at 0.875 s, after
    // all the others.
    Tweens::Fade(image, 0.0f, 0.5f).SetDelay(0.375f);
    Tweens::Fade(label, 0.25f, 0.5f).SetEase(Ease::OutElastic);
    Tweens::Fade(group, 0.5f, 0.5f);
    Tweens::FillAmount(image, 0.3f, 0.5f).SetEase(Ease::OutBounce);
    Tweens::ToInt([&] { return counter; }, [&](int v) { counter = v; }, 7, 0.5f).SetEase(Ease::Linear);
    Tweens::ToColor([&] { return tint; }, [&](Color c) { tint = c; }, Color(0.33f, 0.25f, 0.04f, 1.0f), 0.5f);

    app.Step(2);            // 0.25 s: the linear counter is halfway, the delayed fade has not begun.
    // The exact value is 4.5, so the tie goes up; cutting off the fraction would give 4.
    EXPECT_EQ(counter, 5);  // 2 + 5 × 0.5 rounds to the nearest.
    EXPECT_EQ(image->Alpha(), 1.0f);
    // Its 0.25 s are over, and the single factor given to Scale applies to all three axes.
    EXPECT_EQ(rt->LocalScale(), Vector3(2.0f, 2.0f, 2.0f));
    // Eight tweens were made and the scale has ended. The fade still in its delay counts as
    // active.
    EXPECT_EQ(Tweens::ActiveCount(), 7u);

    app.Step(4);  // 0.75 s: all but the delayed fade are done.
    // Compared without a tolerance: a finished tween must hold the very end value it was given,
    // even after curves that overshoot or whose arithmetic only comes close to 1.
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(100.0f, -50.0f));
    EXPECT_EQ(label->Alpha(), 0.25f);
    EXPECT_EQ(group->Alpha(), 0.5f);
    EXPECT_EQ(image->FillAmount(), 0.3f);
    EXPECT_EQ(counter, 7);
    EXPECT_EQ(tint, Color(0.33f, 0.25f, 0.04f, 1.0f));
    EXPECT_GT(image->Alpha(), 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);

    // The seventh frame, 0.875 s, is the end of the delayed fade.
    app.Step(1);
    EXPECT_EQ(image->Alpha(), 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(Tweens, LoopsRestartOrYoyoAndEndOnTheirLastLoop) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        std::vector<float> expected;  // The value after each frame; the tween is over after the last.
    };
    // At 0.5 s a restarting tween shows 0.0, the start of its next loop, while a yoyo shows 1.0,
    // the turning point. On the last loop Restart stays at 1.0; a yoyo ends at 0.0 after an even
    // number of loops and at 1.0 after an odd one.
    const Case cases[] = {
        {"once", 1, LoopType::Restart, {0.25f, 0.5f, 0.75f, 1.0f}},
        {"restart twice", 2, LoopType::Restart, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {"yoyo twice", 2, LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}},
        {"yoyo three times",
         3,
         LoopType::Yoyo,
         {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Headless app(kFrame);
        float value = 0.0f;
        int completions = 0;
        Tween t = Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
        std::vector<float> seen;
        // One frame for each expected value, so the checks after the loop also prove that the
        // tween ends in exactly that frame and not later.
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            app.Step(1);
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_FALSE(t.IsActive());
        // Completion is told once for the whole tween, not once for each loop.
        EXPECT_EQ(completions, 1);
    }

    engine::Headless app(kFrame);
    float value = 0.0f;
    Tween forever = Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Yoyo);
    // Each loop takes four frames, so 100 frames make 25 loops and one frame goes into the next.
    // Odd loops run forwards and even ones backwards, hence 1 - 0.25.
    app.Step(101);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_EQ(value, 0.75f);  // 12.625 s: a quarter into the 26th loop, which runs backwards.
    // With -1 loops the tween never completes by itself, so it has to be killed.
    forever.Kill();
    EXPECT_FALSE(forever.IsActive());
}

TEST(Tweens, CallbacksComeInOrderAndAChainedTweenStartsInTheNextFrame) {
    engine::Headless app(kFrame);
    std::vector<std::string> log;
    // Reads the frame count when a callback runs, not when the callback is made.
    auto frame = [] { return std::to_string(engine::Time::FrameCount()); };
    float a = 0.0f;
    float b = 0.0f;
    // The delay is used up exactly in frame 1, so the tween starts and updates there with no time
    // elapsed yet. Frame 2 is halfway, and frame 3 gives the last update followed by the
    // completion.
    Tweens::ToFloat([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.25f)
        .SetDelay(0.125f)
        .OnStart([&] { log.push_back("a start " + frame()); })
        .OnUpdate([&] { log.push_back("a update " + frame()); })
        .OnComplete([&] {
            log.push_back("a complete " + frame());
            // Made while frame 3 is being processed, it gets no share of that frame. Its whole
            // duration is one frame, so it both starts and completes in frame 4.
            Tweens::ToFloat([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.125f)
                .OnStart([&] { log.push_back("b start " + frame()); })
                .OnComplete([&] { log.push_back("b complete " + frame()); });
        });
    // Due in frame 2 like the second update of a, but made after it, so it is logged after it.
    Tweens::DelayedCall(0.25f, [&] { log.push_back("call " + frame()); });

    app.Step(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a start 1", "a update 1", "a update 2", "call 2", "a update 3",
                                             "a complete 3", "b start 4", "b complete 4"}));
    EXPECT_EQ(b, 1.0f);
}

TEST(Tweens, KillByHandleOrTargetAndDeadTargetsStopSilently) {
    engine::Headless app(kFrame);
    Object* cell = Object::Create("Cell");
    auto* rt = cell->AddComponent<engine::RectTransform>();
    auto* other = Object::Create("Other")->AddComponent<engine::RectTransform>();
    int completions = 0;
    auto count = [&] { ++completions; };
    // Tweens made for a widget are tied to that widget without SetTarget, which is why the kill by
    // target finds this one and the scale.
    Tweens::AnchorPos(rt, Vector2(10.0f, 10.0f), 1.0f).OnComplete(count);
    Tweens::Scale(rt, 3.0f, 1.0f).OnComplete(count);
    Tween moving =
        Tweens::AnchorPos(other, Vector2(8.0f, 0.0f), 1.0f).SetEase(Ease::Linear).OnComplete(count);
    // A delayed call belongs to no widget by itself; only SetTarget lets a kill by target reach
    // it.
    Tween delayed = Tweens::DelayedCall(0.5f, count).SetTarget(rt);

    app.Step(1);
    // Taken after one frame, when the move is already under way: a kill without completion leaves
    // the widget where it is and does not put it back.
    const Vector2 frozen = rt->AnchoredPosition();
    EXPECT_TRUE(Tweens::IsTweening(rt));
    EXPECT_EQ(Tweens::KillByTarget(rt), 3u);  // Both tweens and the delayed call tied to it.
    EXPECT_FALSE(Tweens::IsTweening(rt));
    EXPECT_FALSE(delayed.IsActive());
    // Nine frames in all, 1.125 s: enough for the other object's move, and for the killed ones had
    // they still been running.
    app.Step(8);
    EXPECT_EQ(rt->AnchoredPosition(), frozen);
    EXPECT_EQ(completions, 1);  // Only the other object's move finished.

    Tween jump = Tweens::AnchorPos(other, Vector2(-4.0f, 2.0f), 1.0f).OnComplete(count);
    EXPECT_TRUE(Tweens::Kill(jump, true));  // Jumps to the end and tells its end.
    EXPECT_EQ(other->AnchoredPosition(), Vector2(-4.0f, 2.0f));
    EXPECT_EQ(completions, 2);
    // The handle's tween has already ended, so there is nothing to kill, and the completion is not
    // told a second time.
    EXPECT_FALSE(Tweens::Kill(jump));
    EXPECT_FALSE(moving.IsActive());

    Tweens::AnchorPos(rt, Vector2(50.0f, 50.0f), 1.0f).OnComplete(count);
    // Tied to the object itself, while the move above is tied to its component; destroying the
    // object must end both kinds.
    Tweens::ToFloat([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).SetTarget(cell).OnComplete(count);
    app.Step(1);
    engine::Destroy(cell);
    // 1.25 s, longer than either tween, so a surviving one would have raised the count of
    // completions.
    app.Step(10);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(Tweens, KillByTargetEndsItsTweensInTheOrderMadeWhateverOrderTheyWereTied) {
    engine::Headless app(kFrame);
    Object* a = Object::Create("A");
    Object* b = Object::Create("B");
    std::vector<std::string> heard;
    // Makes a callback that notes its name. It keeps only the pointer, which is enough because
    // string literals last for the whole run.
    const auto hear = [&heard](const char* what) { return [&heard, what] { heard.push_back(what); }; };
    Tween first = Tweens::DelayedCall(1.0f, hear("first"));
    Tweens::DelayedCall(1.0f, hear("second")).SetTarget(a);
    Tween third = Tweens::DelayedCall(1.0f, hear("third")).SetTarget(b);
    Tween moved = Tweens::DelayedCall(1.0f, hear("moved")).SetTarget(a);
    Tween untied = Tweens::DelayedCall(1.0f, hear("untied")).SetTarget(a);
    // The fourth one's end makes a fifth on the same target: not part of the kill under way.
    Tweens::DelayedCall(1.0f, [&] {
        heard.push_back("fourth");
        Tweens::DelayedCall(1.0f, hear("fifth")).SetTarget(a);
    }).SetTarget(a);
    first.SetTarget(a);  // Made first, tied last.
    third.SetTarget(a);  // From b to a.
    moved.SetTarget(b);  // From a to b.
    // A null target removes the tie but not the tween, which goes on until its time is up.
    untied.SetTarget(nullptr);

    // Four are tied to a at this moment: first, second, third and fourth. Passing true runs each
    // one's callback, and the fourth's adds the fifth during the kill.
    EXPECT_EQ(Tweens::KillByTarget(a, true), 4u);
    // They were tied to a in the order second, fourth, first, third, so this list can only follow
    // the order in which they were made.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third", "fourth"}));
    EXPECT_TRUE(Tweens::IsTweening(a));  // The fifth.
    EXPECT_TRUE(Tweens::IsTweening(b));
    EXPECT_TRUE(moved.IsActive());
    EXPECT_TRUE(untied.IsActive());
    // Killed without completion, so "moved" never reaches the list.
    EXPECT_EQ(Tweens::KillByTarget(b), 1u);
    EXPECT_FALSE(moved.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(b));

    // No frame has been stepped before this, so both are due at 1.0 s, in frame 8, and the one
    // made earlier is heard first.
    app.Step(10);  // The fifth and the untied one run out; nothing tied is left.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third", "fourth", "untied", "fifth"}));
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::KillByTarget(a), 0u);

    // A reset drops what was tied too.
    Tweens::DelayedCall(1.0f, hear("dropped")).SetTarget(a);
    Tweens::Reset();
    EXPECT_FALSE(Tweens::IsTweening(a));
    // Asks for completion, yet nothing is heard, since the reset has already dropped the call
    // without running it.
    EXPECT_EQ(Tweens::KillByTarget(a, true), 0u);
    EXPECT_EQ(heard.back(), "fifth");
}

// Many targets come and go (a wave over the board ties tweens to every cell): each kill by target still
// finds exactly its own tweens while targets are added, emptied and tied again.
TEST(Tweens, KillByTargetFindsEachTargetsOwnTweensAmongMany) {
    engine::Headless app(kFrame);
    std::vector<Object*> targets;
    for (int i = 0; i < 300; ++i)
        targets.push_back(Object::Create("T" + std::to_string(i)));
    int ended = 0;
    // The calls are due after 5 s, or 40 frames, and this test steps only one. So ended grows only
    // through kills that ask for completion.
    auto tie = [&](std::size_t i, int n) {
        for (int k = 0; k < n; ++k)
            Tweens::DelayedCall(5.0f, [&ended] { ++ended; }).SetTarget(targets[i]);
    };
    for (std::size_t i = 0; i < targets.size(); ++i)
        tie(i, static_cast<int>(i % 4));  // 0 to 3 each.
    // Even targets hold 0 or 2 calls, as 0 % 4 = 0 and 2 % 4 = 2, so a target that never had any
    // is asked too and must report 0.
    for (std::size_t i = 0; i < targets.size(); i += 2)
        EXPECT_EQ(Tweens::KillByTarget(targets[i], true), i % 4) << i;
    for (std::size_t i = 0; i < targets.size(); i += 2) {
        EXPECT_FALSE(Tweens::IsTweening(targets[i])) << i;
        tie(i, 1);  // Tied again after its list emptied.
    }
    // A destroyed target's tweens stop silently; targets made afterwards (perhaps where it was) own only
    // their own tweens.
    engine::Destroy(targets[1]);
    // The entries for 1 and 3 now point to destroyed objects, so the loop below has to skip them.
    // Their four calls must be gone by the final active count without raising ended.
    engine::Destroy(targets[3]);
    app.Step(1);
    for (int k = 0; k < 2; ++k) {
        targets.push_back(Object::Create("Late"));
        tie(targets.size() - 1, 2);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i == 1 || i == 3)
            continue;
        // The late targets have 2, even ones the single call tied again, and odd ones their first
        // share: 5 has 1 and 7 has 3.
        const std::size_t own = i >= 300 ? 2u : (i % 2 == 0 ? 1u : i % 4);
        EXPECT_TRUE(Tweens::IsTweening(targets[i])) << i;
        // No completion here, so ended keeps the value from the first round of kills.
        EXPECT_EQ(Tweens::KillByTarget(targets[i]), own) << i;
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    int expectedEnded = 0;
    // Repeats the sum of the completing kills: 75 targets with 2 calls give 150. The loop also
    // meets the late target 300, which adds 300 % 4 = 0.
    for (std::size_t i = 0; i < targets.size(); i += 2)
        expectedEnded += static_cast<int>(i % 4);
    EXPECT_EQ(ended, expectedEnded);
}

TEST(Tweens, ATweenWhoseOwnCallbackDestroysItsTargetSaysNoMore) {
    enum class Where { OnStart, Setter, OnUpdate };
    struct Case {
        const char* what;
        Where where;
        bool killComplete;  // Ended by Kill(complete) instead of by its one step.
        std::vector<std::string> expected;
    };
    // Each list stops at the callback that destroys the target, and "complete" is in none. Even a
    // kill before the first frame begins with "start".
    const Case cases[] = {
        {"OnStart", Where::OnStart, false, {"start"}},
        {"setter", Where::Setter, false, {"start", "set"}},
        {"OnUpdate", Where::OnUpdate, false, {"start", "set", "update"}},
        {"OnStart, kill(complete)", Where::OnStart, true, {"start"}},
        {"setter, kill(complete)", Where::Setter, true, {"start", "set"}},
    };
    for (const Case& c : cases) {
        engine::Headless app(kFrame);
        Object* cell = Object::Create("Cell");
        std::vector<std::string> heard;
        // Notes the call before destroying the cell, so the callback that does it is still in the
        // list.
        auto hear = [&](const char* what, Where where) {
            heard.push_back(what);
            if (where == c.where)
                engine::Destroy(cell);
        };
        // It lasts exactly one frame, so a single step would run start, setter, update and
        // completion in a row if the target stayed alive.
        Tween t = Tweens::ToFloat([] { return 0.0f; }, [&](float) { hear("set", Where::Setter); }, 1.0f,
                                  static_cast<float>(kFrame))
                      .SetTarget(cell)
                      .OnStart([&] { hear("start", Where::OnStart); })
                      .OnUpdate([&] { hear("update", Where::OnUpdate); })
                      .OnComplete([&] { heard.push_back("complete"); });
        if (c.killComplete) {
            Tweens::Kill(t, true);
        } else {
            app.Step(1);  // Its one step, which would also be its last.
        }
        EXPECT_EQ(heard, c.expected) << c.what;
        EXPECT_FALSE(t.IsActive()) << c.what;
    }
}

TEST(Tweens, ScaledTweensHoldWhilePausedAndUnscaledOnesRunOn) {
    engine::Headless app(kFrame);
    float scaled = 0.0f;
    float unscaled = 0.0f;
    std::vector<std::string> calls;
    Tweens::ToFloat([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    Tweens::ToFloat([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f).SetUnscaled();
    Tweens::DelayedCall(0.25f, [&] { calls.push_back("scaled"); });
    Tweens::DelayedCall(
        0.25f, [&] { calls.push_back("unscaled"); }, true);
    Tween killed = Tweens::DelayedCall(
        0.125f, [&] { calls.push_back("killed"); }, true);
    // Killed before any frame. Being unscaled and due in frame 1, it would otherwise be heard even
    // during the pause.
    killed.Kill();

    engine::Time::SetTimeScale(0.0f);
    // The frames still bring 0.5 s of unscaled time, all that the unscaled tween needs, while the
    // scaled clock stands still.
    app.Step(4);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"unscaled"});

    engine::Time::SetTimeScale(1.0f);
    // The scaled tween and call still have their full time ahead, since the pause used up none of
    // it: 0.25 s for the call and 0.5 s for the tween.
    app.Step(4);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST(Tweens, AFailingSetterIsReportedOnceAndEndsOnlyItsTween) {
    std::vector<std::string> reports;
    engine::SetExceptionReporter([&](const std::exception* e, std::string_view context) {
        // The exception pointer can be null, so it is checked before its message is read. The
        // context is only a view and is copied into the stored string.
        reports.push_back(std::string(context) + ": " + (e != nullptr ? e->what() : "?"));
    });
    engine::Headless app(kFrame);
    float value = 0.0f;
    bool completed = false;
    Tween broken = Tweens::ToFloat([] { return 0.0f; },
                                   [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 0.5f)
                       .OnComplete([&] { completed = true; });
    Tweens::ToFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
    // The setter throws in the first frame. Had its tween gone on, later frames would have added
    // more reports; the other tween, made after it, still gets the four frames it needs.
    app.Step(5);
    EXPECT_EQ(reports, std::vector<std::string>{"tween setter: setter broke"});
    EXPECT_FALSE(broken.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(value, 1.0f);
    // The reporter is global and refers to the local list, so it is taken out before that list
    // goes away.
    engine::SetExceptionReporter(nullptr);
}

}  // namespace
