// An animation controller that keeps the state of what would be animated: parameters (triggers, bools,
// integers, floats), the current state, and the clip lengths registered for the states. It moves to the
// state of a trigger transition when the trigger is set, and tells its listeners when the clip of the
// current state has played for its length (each loop for a looping clip). Nothing is drawn.
//
// Timing: a state entered during a frame starts counting in the next frame, on scaled time unless the
// update mode is unscaled; an animator that is disabled (or on an inactive object) holds its state.
// When enabled again it returns to its default state (when one is set) with its triggers cleared; bools,
// integers and floats are kept.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {

class Animator : public Component {
  public:
    enum class UpdateMode { Normal, UnscaledTime };

    // Set-up, usually by the scene. A state plays its clip (the state's own name unless given).
    void AddState(std::string state, float clipLength, bool loop = false, std::string clip = {});
    // Registers (or changes) the length of a clip by name; states that play it use the new length.
    void SetClipLength(std::string clip, float seconds);
    float ClipLength(std::string_view clip) const;  // 0 when unknown.
    // Entered when the animator is enabled (at once when it is live and in no state yet).
    void SetDefaultState(std::string state);
    // Setting trigger while in fromState (any state when empty) moves to toState and consumes the trigger.
    void AddTransition(std::string trigger, std::string toState, std::string fromState = {});

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(std::string_view name) const;
    // Every trigger set since the animator was made, in order (for tests and diagnostics).
    const std::vector<std::string>& TriggerLog() const { return triggerLog_; }
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(std::string_view name) const;  // False when never set.
    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(std::string_view name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(std::string_view name) const;

    // Enters the state from its start. A state that was not added is entered all the same, with the clip
    // of its name when that clip's length is known, else with no clip (and no end notice).
    void Play(const std::string& state);
    const std::string& CurrentStateName() const { return state_; }
    bool IsInState(std::string_view state) const { return state_ == state; }
    float StateTime() const { return stateTime_; }  // Seconds the current state has played.
    // The current state's play time over its clip's length (1 = one play through); 0 without a clip.
    float NormalizedTime() const;

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    UpdateMode GetUpdateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }

    // Raised with the clip's name when the current state's clip reaches its length.
    Event<const std::string&>& ClipEnded() { return clipEnded_; }
    // Calls fn at the end of the named clip; remove with ClipEnded().Remove(token) or RemoveOwner(owner).
    EventToken OnClipEnd(std::string clip, std::function<void()> fn, const void* owner = nullptr);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    struct State {
        std::string clip;
        bool loop = false;
    };
    struct Transition {
        std::string trigger;
        std::string to;
        std::string from;
    };
    const State* FindState(std::string_view name) const;
    float CurrentClipLength() const;
    bool CurrentLoops() const;

    std::map<std::string, State, std::less<>> states_;
    std::map<std::string, float, std::less<>> clipLengths_;
    std::vector<Transition> transitions_;
    std::string defaultState_;

    std::vector<std::string> triggers_;  // Set and not yet consumed.
    std::vector<std::string> triggerLog_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;

    std::string state_;
    std::string clip_;  // The current state's clip; empty for none.
    float stateTime_ = 0.0f;
    float nextEnd_ = 0.0f;  // State time of the next end notice.
    bool ended_ = false;    // A clip that does not loop has told its end.
    long long enteredFrame_ = -1;
    float speed_ = 1.0f;
    UpdateMode updateMode_ = UpdateMode::Normal;
    Event<const std::string&> clipEnded_{"Animator clip end"};
};

}  // namespace engine
