// Routines: when each wait resumes, counted in frames of a fixed step; stopping with the owner, by handle
// and all at once; nested routines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/anim/Tweens.h"

namespace {

using engine::Object;

// Counts in frames when routines and delayed calls resume, and checks that they end with their
// owner. The tests start Runner's coroutines on the component, step a headless engine by 0.1 s a
// frame, then compare the log, the handle and the count of live routines. A routine runs up to its
// first wait inside StartRoutine, so part of a log can exist before any step.
class Runner : public engine::Component {
  public:
    std::vector<std::string> log;
    bool flag = false;

    // The text both selects the wait and opens the log line; text that matches no branch would log
    // "after 0" without waiting. It is passed by value because the coroutine reads it again after
    // suspending, when a caller's temporary would be gone.
    engine::Routine Wait(std::string what) {
        const std::int64_t begun = engine::Time::FrameCount();
        if (what == "NextFrame")
            co_await engine::NextFrame();
        if (what == "WaitSeconds(0.25)")
            co_await engine::WaitSeconds(0.25);
        if (what == "WaitSeconds(0.3)")
            co_await engine::WaitSeconds(0.3);
        if (what == "WaitSeconds(0)")
            co_await engine::WaitSeconds(0.0);
        if (what == "WaitRealtime(0.25)")
            co_await engine::WaitRealtime(0.25);
        // Capturing this makes each test read the current flag, so a change made between frames is
        // noticed.
        if (what == "WaitUntil(flag)")
            co_await engine::WaitUntil([this] { return flag; });
        if (what == "WaitEndOfFrame")
            co_await engine::WaitEndOfFrame();
        // Logs the distance in frames, not the frame number: begun in frame 1 and resumed in frame
        // 7 gives "after 6".
        log.push_back(what + " after " + std::to_string(engine::Time::FrameCount() - begun));
    }

    // What a predicate with a side effect may do: end its own routine while it is being tested.
    std::function<void()> onTest;
    bool StopFromPredicate() {
        if (onTest)
            onTest();
        // True even when onTest has just ended the routine, so only the stop itself can prevent
        // the resumption. With false the routine would merely go on waiting and the test would
        // prove nothing.
        return true;
    }
    engine::Routine WaitForStop(int* resumed) {
        co_await engine::WaitUntil([this] { return StopFromPredicate(); });
        ++*resumed;  // Outside the component: the destroy case frees it at the end of the frame.
    }

    // Has no end of its own. It logs before it waits, so there is one line at the start and one
    // for each later frame until it is stopped.
    engine::Routine Ticker() {
        for (;;) {
            log.push_back("tick " + std::to_string(engine::Time::FrameCount()));
            co_await engine::NextFrame();
        }
    }

    engine::Routine Inner() {
        log.push_back("inner begins");
        co_await engine::NextFrame();
        log.push_back("inner ends");
    }
    engine::Routine InnerAtOnce() {
        log.push_back("inner at once");
        // This keyword is what makes the function a coroutine, although it never suspends.
        co_return;
    }
    engine::Routine Outer() {
        log.push_back("outer begins");
        co_await InnerAtOnce();
        log.push_back("outer after the immediate inner");
        co_await Inner();
        log.push_back("outer ends " + std::to_string(engine::Time::FrameCount()));
    }
};

TEST(Routines, EachWaitResumesInTheExpectedFrame) {
    struct Case {
        const char* wait;
        float timeScale;
        int frames;            // Frames stepped (0.1 s each).
        const char* expected;  // Empty: still waiting.
    };
    // With frames of 0.1 s, a wait of 0.25 s has seen 0.2 s after two frames and 0.3 s after
    // three, so it ends in frame 3; the two-frame row shows that it does not end early. At scale 0
    // only the realtime wait advances.
    const Case cases[] = {
        {"NextFrame", 1.0f, 1, "NextFrame after 1"},
        {"WaitSeconds(0.25)", 1.0f, 3, "WaitSeconds(0.25) after 3"},
        {"WaitSeconds(0.25)", 1.0f, 2, ""},
        {"WaitSeconds(0.3)", 1.0f, 3, "WaitSeconds(0.3) after 3"},  // 0.1 + 0.1 + 0.1 counts as 0.3.
        {"WaitSeconds(0)", 1.0f, 1, "WaitSeconds(0) after 1"},      // Never within the same frame.
        {"WaitSeconds(0.25)", 0.0f, 10, ""},                        // Game time stands still.
        {"WaitRealtime(0.25)", 0.0f, 3, "WaitRealtime(0.25) after 3"},
        {"WaitEndOfFrame", 1.0f, 1, "WaitEndOfFrame after 1"},  // Begun outside a frame: the next one's end.
    };
    for (const Case& c : cases) {
        // Each row has its own engine and runner, so a routine still waiting at the end of one row
        // cannot write into the next row's log.
        engine::Headless app(0.1);
        engine::Time::SetTimeScale(c.timeScale);
        auto* runner = Object::Create("R")->AddComponent<Runner>();
        runner->StartRoutine(runner->Wait(c.wait));
        app.Step(c.frames);
        // An empty expectation becomes an empty list, not a list holding one empty string.
        const std::vector<std::string> expected =
            *c.expected != '\0' ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
        EXPECT_EQ(runner->log, expected) << c.wait << " at scale " << c.timeScale << " over " << c.frames;
    }
}

TEST(Routines, WaitUntilTestsFromTheNextFrameOn) {
    engine::Headless app(0.1);
    auto* runner = Object::Create("R")->AddComponent<Runner>();
    runner->flag = true;  // Already true: still resumes only in the next frame.
    runner->StartRoutine(runner->Wait("WaitUntil(flag)"));
    EXPECT_TRUE(runner->log.empty());
    app.Step(1);
    EXPECT_EQ(runner->log, std::vector<std::string>{"WaitUntil(flag) after 1"});

    runner->log.clear();
    runner->flag = false;
    runner->StartRoutine(runner->Wait("WaitUntil(flag)"));
    // Starts in frame 1 and is tested in vain in frames 2 to 6. The flag set afterwards is seen in
    // frame 7, six frames after the start.
    app.Step(5);
    EXPECT_TRUE(runner->log.empty());
    runner->flag = true;
    app.Step(1);
    EXPECT_EQ(runner->log, std::vector<std::string>{"WaitUntil(flag) after 6"});
}

TEST(Routines, APredicateThatEndsItsOwnRoutineEndsItWithoutResuming) {
    struct Case {
        const char* what;
        std::function<void(Runner&, engine::RoutineHandle)> act;
    };
    const Case cases[] = {
        {"stop by handle", [](Runner& r, engine::RoutineHandle h) { r.StopRoutine(h); }},
        {"stop all", [](Runner& r, engine::RoutineHandle) { r.StopAllRoutines(); }},
        {"disable", [](Runner& r, engine::RoutineHandle) { r.SetEnabled(false); }},
        {"destroy", [](Runner& r, engine::RoutineHandle) { engine::Destroy(r.GetObject()); }},
    };
    for (const Case& c : cases) {
        engine::Headless app(0.1);
        auto* runner = Object::Create("R")->AddComponent<Runner>();
        int resumed = 0;
        const engine::RoutineHandle handle = runner->StartRoutine(runner->WaitForStop(&resumed));
        // Can be set only after StartRoutine, since it needs the handle. That is early enough
        // because the predicate is first tested in the next frame.
        runner->onTest = [runner, handle, &c] { c.act(*runner, handle); };
        app.Step(1);
        // From here on the runner is not touched: in the destroy case it was freed with the frame.
        EXPECT_EQ(resumed, 0) << c.what;
        EXPECT_FALSE(handle.IsRunning()) << c.what;
        EXPECT_EQ(engine::RoutineRunner::Count(), 0u) << c.what;
    }
}

TEST(Routines, StopWithTheirOwnerByHandleAndAllAtOnce) {
    engine::Headless app(0.1);
    Object* o = Object::Create("R");
    auto* runner = o->AddComponent<Runner>();

    const engine::RoutineHandle ticker = runner->StartRoutine(runner->Ticker());
    EXPECT_TRUE(ticker.IsRunning());
    app.Step(1);
    runner->StopRoutine(ticker);
    EXPECT_FALSE(ticker.IsRunning());
    app.Step(1);
    // "tick 0" was written inside StartRoutine and "tick 1" in the first step; the step after the
    // stop added nothing.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"tick 0", "tick 1"}));

    runner->log.clear();
    runner->StartRoutine(runner->Ticker());
    runner->SetEnabled(false);  // Disabling stops them, and enabling again does not restart them.
    runner->SetEnabled(true);
    app.Step(2);
    // Two frames have passed by now, so the start itself logs "tick 2". The two steps after
    // enabling again add no line.
    EXPECT_EQ(runner->log, std::vector<std::string>{"tick 2"});

    runner->log.clear();
    runner->StartRoutine(runner->Ticker());
    runner->StartRoutine(runner->Ticker());
    runner->StopAllRoutines();
    EXPECT_EQ(engine::RoutineRunner::Count(), 0u);

    const engine::RoutineHandle last = runner->StartRoutine(runner->Ticker());
    engine::Destroy(o);
    // Checked before any step, so the routine has to end at the Destroy call and not when the
    // object is freed.
    EXPECT_FALSE(last.IsRunning());
    app.Step(2);
    EXPECT_EQ(engine::RoutineRunner::Count(), 0u);

    // Refused on an inactive component: nothing runs, the handle is empty.
    auto* idle = Object::Create("Idle")->AddComponent<Runner>();
    idle->GetObject()->SetActive(false);
    EXPECT_FALSE(idle->StartRoutine(idle->Ticker()).IsValid());
    EXPECT_TRUE(idle->log.empty());
}

TEST(Routines, NestedRoutineIsAwaitedAndStopsWithTheOuter) {
    engine::Headless app(0.1);
    auto* runner = Object::Create("R")->AddComponent<Runner>();
    runner->StartRoutine(runner->Outer());
    // All four lines appear without a step: awaiting a routine that finishes at once does not
    // suspend the outer one, which runs on until Inner reaches its wait.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"outer begins", "inner at once",
                                                     "outer after the immediate inner", "inner begins"}));
    app.Step(1);
    EXPECT_EQ(runner->log.back(), "outer ends 1");  // In the frame the inner one ended.
    EXPECT_EQ(engine::RoutineRunner::Count(), 0u);

    runner->log.clear();
    const engine::RoutineHandle outer = runner->StartRoutine(runner->Outer());
    runner->StopRoutine(outer);
    EXPECT_EQ(engine::RoutineRunner::Count(), 0u);  // The inner one went with it.
    app.Step(2);
    // Two further frames would have been enough for both routines to finish, so this last line
    // shows that neither resumed.
    EXPECT_EQ(runner->log.back(), "inner begins");
}

TEST(Routines, DelayedCallsRunOnTheSameClockAndDieWithTheirOwner) {
    engine::Headless app(0.1);
    auto* runner = Object::Create("R")->AddComponent<Runner>();
    std::vector<std::string> calls;
    // Due at 0.25 s, which frames of 0.1 s first pass in frame 3.
    engine::Tweens::DelayedCall(
        0.25f, [&] { calls.push_back("scaled " + std::to_string(engine::Time::FrameCount())); });
    // SetTarget ties the call to the runner. It would be due in frame 2, but the runner is
    // destroyed before the first step.
    engine::Tweens::DelayedCall(0.15f, [&] { calls.push_back("owned"); }).SetTarget(runner);
    const auto cancelled = engine::Tweens::DelayedCall(0.1f, [&] { calls.push_back("cancelled"); });
    EXPECT_TRUE(engine::Tweens::Kill(cancelled));
    engine::Destroy(runner);
    // Three frames reach past all three delays, so the calls missing from the list were dropped
    // and are not merely late.
    app.Step(3);
    EXPECT_EQ(calls, std::vector<std::string>{"scaled 3"});
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0u);
}

}  // namespace
