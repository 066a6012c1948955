// Test support for the game-server client: a headless app, the fake game server as the "serverHost", and
// a record of the three call events in the order they came.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "online/WSEvents.h"
#include "platform/Settings.h"
#include "tests/core/LogTestSupport.h"
#include "tests/fixtures/FakeGameServer.h"

namespace pexla_test {

struct OnlineFixture : ::testing::Test {
    engine::Headless app;
    FakeGameServer server;
    LogCapture log;
    std::vector<std::string> events;  // "started:uu", "finished:uu:1", "callback:uu:0".

    void SetUp() override {
        platform::Settings::SetForTest("serverHost", server.Host());
        WSEvents::On_WebserviceStarted.Add(
            [this](const std::string& ws) { events.push_back("started:" + ws); }, this);
        WSEvents::On_WebserviceFinished.Add(
            [this](const std::string& ws, int result) {
                events.push_back("finished:" + ws + ":" + std::to_string(result));
            },
            this);
        WSEvents::On_WebserviceCallbackFinished.Add(
            [this](const std::string& ws, int code) {
                events.push_back("callback:" + ws + ":" + std::to_string(code));
            },
            this);
    }
    void TearDown() override {
        Tavrin::TEST_MODE = false;
        WSEvents::On_WebserviceStarted.RemoveOwner(this);
        WSEvents::On_WebserviceFinished.RemoveOwner(this);
        WSEvents::On_WebserviceCallbackFinished.RemoveOwner(this);
    }

    // Steps frames, bounded in real time, until the predicate holds.
    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(25)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            app.Step(1);
        }
        return true;
    }
    int CallbacksOf(const std::string& ws) const {
        int count = 0;
        for (const std::string& e : events) {
            if (e.rfind("callback:" + ws + ":", 0) == 0)
                ++count;
        }
        return count;
    }
    // Waits for the service's handler to have raised its event `count` times in all.
    bool WaitForReply(const std::string& ws, int count = 1) {
        return StepUntil([&] { return CallbacksOf(ws) >= count; });
    }
    // Every log line, of every level.
    std::vector<std::string> AllLines() const {
        std::vector<std::string> all;
        for (auto level :
             {platform::LogLevel::Debug, platform::LogLevel::Warning, platform::LogLevel::Error}) {
            for (std::string& line : log.Lines(level))
                all.push_back(std::move(line));
        }
        return all;
    }
};

}  // namespace pexla_test
