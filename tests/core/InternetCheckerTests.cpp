// The connectivity checker against the tests' own server: answers by status, one event per change, and a
// device without any network.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

#include "core/InternetChecker.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "engine/Application.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "platform/HttpClient.h"
#include "platform/Settings.h"
#include "tests/fixtures/LoopbackServer.h"

namespace {

using engine::Object;

// Probes wait on the server in real time while frames are cheap: step with a bound in real time.
bool StepUntil(engine::Headless& app, const std::function<bool()>& done) {
    // The bound is real time on the steady clock, so a change of the system clock neither cuts the
    // wait short nor stretches it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is tested before any frame is stepped: a wait that is already satisfied
    // returns true and leaves the app where it was.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        app.Step(1);
    }
    return true;
}

// SetUp prepares the server, the probe address and the subscription but asks for no checker. A
// test can therefore still change settings or stop the server before its own first call of
// EnsureInstance or Instance, which is when probing is set going.
struct CheckerFixture : ::testing::Test {
    engine::Headless app;
    pexla_test::LoopbackServer server;
    // The route handler reads this on each probe while the test body writes it, so a plain
    // assignment changes the answer in the middle of a test.
    std::atomic<int> status{200};
    // Holds the announced states in order of arrival, so the size counts the changes and an index
    // picks one of them.
    std::vector<bool> events;

    void SetUp() override {
        InternetChecker::ResetForTest();  // A whole program may run in one process.
        server.Get("/probe",
                   [this](const httplib::Request&, httplib::Response& res) { res.status = status; });
        platform::Settings::SetForTest("probeUrl", server.Url("/probe"));
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
        // The fixture passes itself as owner, which is the handle by which TearDown finds this
        // subscription again.
        InternetChecker::OnStatusChange.Add([this](bool connected) { events.push_back(connected); }, this);
    }
    // OnStatusChange belongs to the class and outlives the fixture. Left subscribed, the lambda
    // would write into a destroyed vector when a later test raises the event.
    void TearDown() override { InternetChecker::OnStatusChange.RemoveOwner(this); }
    // Waits until the server saw `count` probes and the last one was answered (the next one has begun,
    // or its event arrived).
    bool StepUntilProbes(std::size_t count) {
        // The count runs from the start of the server, not from this call. StepUntilProbes(3)
        // waits for a fourth request, because only the start of the fourth shows that the third is
        // finished; callers in mid-test add what they have already seen.
        return StepUntil(app, [&] { return server.RequestCount() >= count + 1; });
    }
};

TEST_F(CheckerFixture, OneEventPerChangeOfTheAnswer) {
    InternetChecker::EnsureInstance();
    InternetChecker* checker = InternetChecker::Instance();
    ASSERT_NE(checker, nullptr);
    // The checker starts out offline, which makes the first 200 a change from false to true and so
    // worth one event.
    EXPECT_FALSE(checker->isConnected);

    ASSERT_TRUE(StepUntilProbes(3));  // Three answers of 200.
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_TRUE(InternetChecker::IsConnected());
    EXPECT_TRUE(checker->isChecking);

    status = 404;
    // A probe already under way may still bring the old 200, so the wait is for the event itself
    // and not for a number of requests.
    ASSERT_TRUE(StepUntil(app, [&] { return events.size() == 2; }));
    EXPECT_FALSE(events[1]);
    EXPECT_FALSE(checker->isConnected);

    status = 500;  // Still offline: nothing to announce.
    // With seen requests so far, the wait below ends at seen + 3. That leaves room for one probe
    // that was under way when the status changed, and still has later ones answered with 500.
    const std::size_t seen = server.RequestCount();
    ASSERT_TRUE(StepUntilProbes(seen + 2));
    EXPECT_EQ(events.size(), 2u);

    status = 200;
    ASSERT_TRUE(StepUntil(app, [&] { return events.size() == 3; }));
    EXPECT_TRUE(events[2]);
    // The route was registered through Get, yet each recorded request must have come as HEAD,
    // which asks for the status without a body.
    for (const auto& r : server.Requests())
        EXPECT_EQ(r.method, "HEAD");
}

TEST_F(CheckerFixture, ProbesAreFiveSecondsApart) {
    InternetChecker::Instance();
    // Waiting for the first request fixes the point from which the interval is measured; the 4.5
    // seconds then end just short of the next probe.
    ASSERT_TRUE(StepUntil(app, [&] { return server.RequestCount() == 1; }));
    app.StepSeconds(4.5);
    EXPECT_EQ(server.RequestCount(), 1u);
    ASSERT_TRUE(StepUntil(app, [&] { return server.RequestCount() == 2; }));
}

TEST_F(CheckerFixture, WithoutANetworkNothingIsSentAndNothingRaised) {
    // Must be set before the checker is first asked for, or its first probe could go out while the
    // network still counts as reachable.
    platform::Settings::SetForTest("device.networkReachable", "false");
    InternetChecker* checker = InternetChecker::Instance();
    // Sixteen seconds span more than three probe intervals, so an empty request list cannot be put
    // down to too short a wait.
    app.StepSeconds(16.0);
    // The checking loop stays alive without a network; it is only the sending that is left out.
    EXPECT_TRUE(checker->isChecking);
    EXPECT_FALSE(checker->isConnected);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(CheckerFixture, AnAddressThatDoesNotAnswerIsOffline) {
    const std::string url = server.Url("/probe");
    // The address is taken first and the server stopped afterwards, so the probe goes to a port on
    // which this server no longer listens.
    server.Stop();
    platform::Settings::SetForTest("probeUrl", url);
    InternetChecker* checker = InternetChecker::Instance();
    app.StepSeconds(12.0);
    EXPECT_TRUE(checker->isChecking);
    EXPECT_FALSE(checker->isConnected);
    // A failed probe confirms the initial offline state, and a state that does not change raises
    // no event.
    EXPECT_TRUE(events.empty());
}

// A copy placed in a later scene goes; the first goes on probing.
TEST_F(CheckerFixture, ASecondCheckerDestroysItselfAndTheFirstKeepsProbing) {
    // The factory runs when the scene is loaded, so the registration has to come before the
    // LoadScene call below.
    engine::SceneManager::RegisterScene(
        static_cast<int>(MyScenes::MAIN_MENU), "MAIN_MENU",
        [](engine::Scene& s) { s.CreateObject("InternetChecker")->AddComponent<InternetChecker>(); });
    InternetChecker* first = InternetChecker::Instance();
    // The first checker must be online before the scene changes. Were it replaced by a new one,
    // the new one would start offline and announce itself with a second event.
    ASSERT_TRUE(StepUntil(app, [&] { return events.size() == 1; }));

    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
    // The empty lookup shows that the copy is gone; the comparison after it shows that the
    // survivor is the same instance and not a successor.
    EXPECT_EQ(Object::Find("InternetChecker"), nullptr);
    EXPECT_EQ(InternetChecker::Instance(), first);
    const std::size_t seen = server.RequestCount();
    // One of the two further requests may have been on its way during the load, the other shows
    // that probing really continues.
    ASSERT_TRUE(StepUntil(app, [&] { return server.RequestCount() >= seen + 2; }));
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace

namespace {

TEST_F(CheckerFixture, ProbingStopsWhileDisabledAndStartsAgainWhenEnabled) {
    InternetChecker::EnsureInstance();
    InternetChecker* checker = InternetChecker::Instance();
    ASSERT_TRUE(StepUntilProbes(1));
    // Disabling clears isChecking within the call, before another frame is stepped.
    checker->SetEnabled(false);
    EXPECT_FALSE(checker->isChecking);
    app.Step(1);
    // The baseline is taken one frame after disabling; from here on not a single request may be
    // added.
    const std::size_t seen = server.RequestCount();
    for (int i = 0; i < 4; ++i)
        app.Step(120);  // Well past a probe interval.
    EXPECT_EQ(server.RequestCount(), seen);

    checker->SetEnabled(true);
    // Enabling starts the loop at once, so the flag is already true before the next frame.
    EXPECT_TRUE(checker->isChecking);
    EXPECT_TRUE(StepUntilProbes(seen + 1));
}

TEST_F(CheckerFixture, QuittingAbandonsTheProbeInFlight) {
    // The answer is held back for ten seconds so that the probe is still open when the app shuts
    // down. The route is registered for HEAD because that is the method the probes use.
    server.RouteDelayed("HEAD", "/held", std::chrono::seconds(10),
                        [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    platform::Settings::SetForTest("probeUrl", server.Url("/held"));
    InternetChecker::EnsureInstance();
    ASSERT_TRUE(StepUntil(app, [&] { return server.RequestCount() >= 1; }));
    // Without exactly one request in flight here, the zero after the shutdown would prove nothing.
    ASSERT_EQ(platform::HttpClient::Instance().ActiveCount(), 1u);
    engine::Application::Shutdown();
    EXPECT_EQ(platform::HttpClient::Instance().ActiveCount(), 0u);
    // An abandoned probe counts neither as an answer nor as a failure, so listeners hear nothing.
    EXPECT_TRUE(events.empty());
}

}  // namespace
