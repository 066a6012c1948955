// A thread of a simulated SDK's own, for the callbacks a phone SDK makes off the main thread (paid-revenue
// events). Work posted to it runs there in order; the thread starts with the first post and is joined when
// the object ends (at the end of the process). Any thread may post.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class SdkThread {
  public:
    explicit SdkThread(std::string name);
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    void Post(std::function<void()> work);  // An empty function is ignored.
    void WaitIdle();                        // Returns once everything posted so far has run (tests).

  private:
    void Run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> pending_;
    bool running_ = false;  // The work item taken out is being run.
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
