// Animators: parameters, trigger transitions and end-of-clip notices.
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {
namespace {

// Runs a state machine on a clock of its own. Each Update first looks for a transition whose
// trigger is set, consumes that trigger and enters the target through Play, which restarts the
// clock and picks the clip. In a frame without an entry, it advances stateTime_ and raises
// clipEnded_ once a clip's length is reached. Listeners run inside Update and may call Play, so
// the clock fields are settled before each notice.
constexpr int kMaxLoopNoticesPerFrame =
    16;  // A tiny looping clip after a long frame tells a few, not thousands.

}  // namespace

void Animator::AddState(std::string state, float clipLength, bool loop, std::string clip) {
    if (clip.empty())
        clip = state;
    // Lengths are kept per clip, not per state: states that share a clip share one length, and the
    // last call wins.
    clipLengths_[clip] = clipLength;
    // clip is moved only now because the line above still needed it as a key.
    states_[std::move(state)] = State{std::move(clip), loop};
}

void Animator::SetClipLength(std::string clip, float seconds) {
    clipLengths_[std::move(clip)] = seconds;
}

float Animator::ClipLength(std::string_view clip) const {
    const auto it = clipLengths_.find(clip);
    return it != clipLengths_.end() ? it->second : 0.0f;
}

void Animator::SetDefaultState(std::string state) {
    defaultState_ = std::move(state);
    // Set up after it woke (a component added at run time wakes at once): enter it as enabling would have.
    if (state_.empty() && IsActiveAndEnabled())
        Play(defaultState_);
}

void Animator::AddTransition(std::string trigger, std::string toState, std::string fromState) {
    transitions_.push_back(Transition{std::move(trigger), std::move(toState), std::move(fromState)});
}

void Animator::SetTrigger(const std::string& name) {
    // The log takes repeated calls too, while triggers_ holds a name at most once.
    triggerLog_.push_back(name);
    if (!IsTriggerSet(name))
        triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(triggers_, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::GetBool(std::string_view name) const {
    const auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int Animator::GetInteger(std::string_view name) const {
    const auto it = ints_.find(name);
    return it != ints_.end() ? it->second : 0;
}

float Animator::GetFloat(std::string_view name) const {
    const auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

const Animator::State* Animator::FindState(std::string_view name) const {
    const auto it = states_.find(name);
    return it != states_.end() ? &it->second : nullptr;
}

void Animator::Play(const std::string& state) {
    state_ = state;
    const State* s = FindState(state);
    // An added state names its clip; otherwise the state's own name serves if a length is
    // registered under it.
    clip_ = s != nullptr ? s->clip : (clipLengths_.count(state) != 0 ? state : std::string());
    stateTime_ = 0.0f;
    // The first loop notice is due one length in. A later SetClipLength does not move it, only the
    // ones after it.
    nextEnd_ = CurrentClipLength();
    ended_ = false;
    enteredFrame_ = Time::FrameCount();
}

float Animator::NormalizedTime() const {
    const float length = CurrentClipLength();
    return length > 0.0f ? stateTime_ / length : 0.0f;
}

float Animator::CurrentClipLength() const {
    return clip_.empty() ? 0.0f : ClipLength(clip_);
}

bool Animator::CurrentLoops() const {
    const State* s = FindState(state_);
    return s != nullptr && s->loop;
}

EventToken Animator::OnClipEnd(std::string clip, std::function<void()> fn, const void* owner) {
    if (!fn)
        return {};
    // Listeners share one event, so each wrapper compares the name and ignores other clips.
    return clipEnded_.Add(
        [clip = std::move(clip), fn = std::move(fn)](const std::string& ended) {
            if (ended == clip)
                fn();
        },
        owner);
}

void Animator::OnEnable() {
    // Cleared before entering, so a trigger set while disabled cannot cause a transition now.
    triggers_.clear();
    if (!defaultState_.empty())
        Play(defaultState_);
}

void Animator::Update() {
    // Registration order is priority: if two transitions match, the one added first is taken.
    for (const Transition& t : transitions_) {
        if ((t.from.empty() || t.from == state_) && IsTriggerSet(t.trigger)) {
            ResetTrigger(t.trigger);
            Play(t.to);
            break;  // One transition a frame; a second trigger waits.
        }
    }
    if (enteredFrame_ == Time::FrameCount())
        return;  // Entered during this frame: counts from the next.

    const float dt = updateMode_ == UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // Advanced before the checks below, so time keeps growing after the end: 1.5 s into a 1 s
    // clip, NormalizedTime gives 1.5.
    stateTime_ += dt * speed_;
    const float length = CurrentClipLength();
    if (clip_.empty() || length <= 0.0f || ended_)
        return;
    const std::string clip = clip_;  // A listener may Play another state.
    const std::string state = state_;
    if (!CurrentLoops()) {
        if (stateTime_ < length)
            return;
        // Set before raising: a listener that calls Play resets it, and setting it afterwards
        // would silence the new state's end.
        ended_ = true;
        clipEnded_.Raise(clip);
        return;
    }
    // With a 0.5 s clip at 1.2 s, this tells the ends at 0.5 and 1.0 and leaves nextEnd_ at 1.5.
    // Ends beyond the cap stay due for later frames.
    for (int told = 0; stateTime_ >= nextEnd_ && told < kMaxLoopNoticesPerFrame; ++told) {
        // Moved on before raising, so a listener's Play leaves its own nextEnd_ untouched.
        nextEnd_ += length;
        clipEnded_.Raise(clip);
        if (state_ != state || IsDestroyed())
            return;
    }
}

}  // namespace engine
