// A handle to one running tween (or delayed call) of the tween runner (Tweens). Its setters shape the
// tween until it ends and return the handle, so calls chain:
//   Tweens::AnchorPos(rt, end, 0.08f).SetEase(Ease::OutQuad).OnComplete(next);
// A handle to a tween that ended (completed or killed) or an empty one ignores every call.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/Ease.h"

namespace engine {

class HandleTarget;

enum class LoopType {
    Restart,  // Each loop runs from the start value to the end value again.
    Yoyo,     // Loops alternate forwards and backwards.
};

class Tween {
  public:
    Tween() = default;

    bool IsValid() const { return id_ != 0; }
    // Created and neither completed nor killed (also while waiting out its delay).
    bool IsActive() const;

    Tween& SetEase(Ease ease);  // OutQuad unless set.
    // Seconds before the tween starts; its start values are read when it starts. Once, not per loop.
    Tween& SetDelay(float seconds);
    // How many times it runs: 1 by default, -1 forever (0 counts as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled time, so a paused game (time scale 0) does not hold it.
    Tween& SetUnscaled(bool unscaled = true);
    // Ties the tween to an object or component: it stops silently once the target is destroyed, and
    // Tweens::KillByTarget finds it. Widget shortcuts set their widget as the target.
    Tween& SetTarget(HandleTarget* target);

    // Callbacks, each through the guarded boundary: when the delay is over and the tween begins, after
    // every step (the last one included), and once at the end, after the last step.
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    // Ends the tween; with complete, it first jumps to its end values and tells OnComplete.
    void Kill(bool complete = false);

    float Duration() const;
    float Elapsed() const;  // Seconds run since it started (all loops, the delay not counted).
    std::uint64_t Id() const { return id_; }
    friend bool operator==(const Tween&, const Tween&) = default;

  private:
    friend class Tweens;
    explicit Tween(std::uint64_t id) : id_(id) {}
    std::uint64_t id_ = 0;
};

}  // namespace engine
