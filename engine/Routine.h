// Routines: C++20 coroutines owned by a component, resumed by the frame loop. A routine body co_awaits
// WaitSeconds, WaitRealtime, NextFrame, WaitEndOfFrame, WaitUntil or another Routine (nested: the outer
// one goes on when the inner one ends). Started by Component::StartRoutine, which runs the body at once up
// to its first wait; stopped when the owner is disabled or destroyed, by handle, or all at once.
//
// Timing, with frames counted from the frame in which the routine waits:
//   NextFrame()        resumes in the next frame, after Update.
//   WaitSeconds(s)     resumes after Update in the first later frame whose scaled time since start has
//                      reached the waiting time plus s (a time scale of 0 holds it).
//   WaitRealtime(s)    the same on real time, whatever the time scale.
//   WaitUntil(pred)    tests pred after Update from the next frame on; resumes in the first frame it is true.
//   WaitEndOfFrame()   resumes after LateUpdate of the current frame (the next one when already past it).
// Lambdas that are coroutines must not capture: their captures die with the lambda object, before the
// routine ends. Use member functions or parameters, which the coroutine frame keeps.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;

struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
};
struct WaitRealtime {
    double seconds;
    explicit WaitRealtime(double s) : seconds(s) {}
};
struct NextFrame {};
struct WaitEndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};

// Identifies a started routine; empty when the start was refused.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    bool IsValid() const { return id_ != 0; }
    bool IsRunning() const;  // Started and neither finished nor stopped.
    std::uint64_t Id() const { return id_; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

  private:
    friend class RoutineRunner;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

class Routine;

namespace detail {

// What a suspended routine waits for; filled in by the awaiters below, read by the runner.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledTime, RealTime, EndOfFrame, Predicate, Nested };
    Kind kind = Kind::None;
    std::int64_t frame = 0;  // The frame in which the routine began to wait.
    double until = 0.0;
    std::function<bool()> predicate;
    std::uint64_t nested = 0;  // Id of the inner routine.
};

struct RoutinePromise {
    RoutineWait wait;
    std::exception_ptr failure;
    std::uint64_t id = 0;

    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }  // The runner destroys the frame.
    void return_void() noexcept {}
    void unhandled_exception() noexcept { failure = std::current_exception(); }

    struct WaitAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    // Fills in the wait; the runner decides when to resume.
    WaitAwaiter await_transform(WaitSeconds w);
    WaitAwaiter await_transform(WaitRealtime w);
    WaitAwaiter await_transform(NextFrame w);
    WaitAwaiter await_transform(WaitEndOfFrame w);
    WaitAwaiter await_transform(WaitUntil w);

    struct NestedAwaiter {
        Routine* inner;
        bool await_ready() const noexcept { return false; }
        // Starts the inner routine under the same owner; false (go on at once) when it ended at once.
        bool await_suspend(std::coroutine_handle<RoutinePromise> outer) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter await_transform(Routine&& inner) noexcept;
    NestedAwaiter await_transform(Routine& inner) noexcept;
};

}  // namespace detail

// The return type of a routine body. Owns the coroutine frame until it is started.
class Routine {
  public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Discard();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Discard(); }

    bool IsValid() const { return static_cast<bool>(handle_); }

  private:
    friend struct detail::RoutinePromise;
    friend class RoutineRunner;
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
    void Discard() {
        if (handle_)
            handle_.destroy();  // Never started: its body has not run.
        handle_ = {};
    }

    std::coroutine_handle<promise_type> handle_;
};

// Resumes routines; called by Component and the frame loop (and Application::Reset).
class RoutineRunner {
  public:
    // Component::StartRoutine: runs the body up to its first wait. Refused (empty handle, a warning) when
    // the owner is not active and enabled, or the routine is empty.
    static RoutineHandle Start(Component* owner, Routine routine);
    static void Stop(RoutineHandle handle);         // Harmless for an ended or empty handle.
    static void StopAllOf(const Component* owner);  // On OnDisable, destroy and StopAllRoutines.
    static void ResumeAfterUpdate();                // Application::Frame, after Update.
    static void ResumeEndOfFrame();                 // Application::Frame, after LateUpdate.
    static bool IsRunning(RoutineHandle handle);
    static std::size_t Count();  // Started and not ended (for tests).
    static void Reset();         // Application::Reset: drops every routine.

  private:
    friend struct detail::RoutinePromise;
    static std::uint64_t StartNested(std::uint64_t outer, Routine& inner);
};

}  // namespace engine
