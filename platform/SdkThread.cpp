// The simulated SDKs' callback thread: a locked queue and one worker.
#include "platform/SdkThread.h"

#include <exception>
#include <utility>

#include "platform/Log.h"

namespace platform {

// Runs posted callbacks one at a time, in posting order, on a worker thread that the first Post
// starts. Post, Run and WaitIdle share the queue and its flags under mutex_; wake_ signals work or
// stopping, idle_ an emptied queue.
SdkThread::SdkThread(std::string name) : name_(std::move(name)) {}

SdkThread::~SdkThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Refuses further posts, yet Run still finishes what is queued before the join returns.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SdkThread::Post(std::function<void()> work) {
    if (!work)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        pending_.push_back(std::move(work));
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void SdkThread::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    // running_ covers the callback already taken off the queue, so calling this from a callback
    // would never return.
    idle_.wait(lock, [this] { return pending_.empty() && !running_; });
}

void SdkThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty())
            return;  // Stopping with nothing left.
        std::function<void()> work = std::move(pending_.front());
        pending_.pop_front();
        running_ = true;
        // Unlocked so that a callback can itself call Post.
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Error, name_ + ": callback failed: " + e.what());
        } catch (...) {
            Log::Write(LogLevel::Error, name_ + ": callback failed");
        }
        lock.lock();
        running_ = false;
        if (pending_.empty())
            idle_.notify_all();
    }
}

}  // namespace platform
