// Work posted from other threads runs on the main thread, in order, when the frame loop drains the queue.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "core/MainThreadPump.h"
#include "engine/Headless.h"
#include "platform/MainThreadQueue.h"

namespace {

TEST(MainThreadQueue, WorkPostedFromOtherThreadsRunsInTheNextFrameOnTheMainThread) {
    engine::Headless app;
    MainThreadPump::EnsureRegistered();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> ran;  // Touched only on the main thread, so no lock.
    int offMain = 0;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                platform::MainThreadQueue::Post([&, t, i] {
                    offMain += std::this_thread::get_id() != main ? 1 : 0;
                    ran.push_back(t * 1000 + i);
                });
            }
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    EXPECT_TRUE(ran.empty());  // Nothing runs on the posting threads.
    EXPECT_EQ(platform::MainThreadQueue::PendingCount(), 400u);

    platform::MainThreadQueue::Post([] { throw std::runtime_error("one bad callback"); });
    platform::MainThreadQueue::Post([&] { platform::MainThreadQueue::Post([&] { ran.push_back(-1); }); });
    app.Step(1);
    EXPECT_EQ(ran.size(), 400u);
    EXPECT_EQ(offMain, 0);
    for (int t = 0; t < 4; ++t) {  // Each thread's work in its posting order.
        int last = -1;
        for (int value : ran) {
            if (value / 1000 == t) {
                EXPECT_GT(value, last);
                last = value;
            }
        }
    }
    app.Step(1);  // Posted while draining: the next frame.
    EXPECT_EQ(ran.back(), -1);
    EXPECT_EQ(platform::MainThreadQueue::PendingCount(), 0u);
}

}  // namespace
