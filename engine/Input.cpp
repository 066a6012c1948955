// Queued device input, applied at the start of each frame.
#include "engine/Input.h"

#include <array>
#include <variant>
#include <vector>

#include "engine/Guard.h"

namespace engine {
namespace {

// Device input piles up in one queue between frames, and BeginFrame turns it into key state and
// handler calls. The press, release, tap, text and gesture functions only append, so what they
// send shows up at the next BeginFrame. That pass first lets go of the last frame's taps, then
// works through the queue in arrival order, and raises KeyPressed last. The key queries read the
// arrays it leaves behind.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(kKeyCodeCount);

struct KeyEvent {
    enum class Kind { Down, Up, Tap };
    KeyCode key;
    Kind kind;
};
struct Press {
    float x;
    float y;
};
struct Gesture {
    PointerPhase phase;
    float x;
    float y;
};
struct WheelTurn {
    float x, y, nx, ny;
};
using Queued = std::variant<KeyEvent, Press, std::string, Gesture, WheelTurn>;

// held and used last from frame to frame, while down and up are edges that BeginFrame clears and
// works out again.
struct State {
    std::array<bool, kKeyCount> held{};
    std::array<bool, kKeyCount> down{};
    std::array<bool, kKeyCount> up{};
    std::array<bool, kKeyCount> used{};  // Taken by a control until the key goes up.
    std::vector<Queued> queue;
    std::vector<KeyCode> releaseNextFrame;  // The up half of the taps seen in the last frame.
    std::function<void(float, float)> pointerHandler;
    std::function<void(const std::string&)> textHandler;
    std::function<void(KeyCode)> textKeyHandler;
    bool textInputActive = false;
    std::function<void(PointerPhase, float, float)> gestureHandler;
    std::function<void(float, float, float, float)> wheelHandler;
    Event<KeyCode> keyPressed{"Input.KeyPressed"};
};

// Made on first use and never deleted, so input calls during static destruction still find it.
State& S() {
    static State* state = new State();
    return *state;
}

std::size_t Index(KeyCode key) {
    return static_cast<std::size_t>(key);
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    return S().down[Index(key)] && !S().used[Index(key)];
}
bool Input::GetKey(KeyCode key) {
    return S().held[Index(key)] && !S().used[Index(key)];
}
// Only a held key can be taken, so a key pressed and released within one queue is past taking.
// GetKeyUp ignores the mark.
void Input::UseKey(KeyCode key) {
    if (Index(key) < kKeyCount && S().held[Index(key)])
        S().used[Index(key)] = true;
}
bool Input::IsKeyUsed(KeyCode key) {
    return Index(key) < kKeyCount && S().used[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().up[Index(key)];
}

void Input::PressPointer(float x, float y) {
    S().queue.emplace_back(Press{x, y});
}
void Input::PressKey(KeyCode key) {
    S().queue.emplace_back(KeyEvent{key, KeyEvent::Kind::Down});
}
void Input::ReleaseKey(KeyCode key) {
    S().queue.emplace_back(KeyEvent{key, KeyEvent::Kind::Up});
}
void Input::TypeText(std::string text) {
    S().queue.emplace_back(std::move(text));
}

void Input::PointerEvent(PointerPhase phase, float x, float y) {
    S().queue.emplace_back(Gesture{phase, x, y});
}
void Input::Wheel(float x, float y, float notchesX, float notchesY) {
    S().queue.emplace_back(WheelTurn{x, y, notchesX, notchesY});
}
Event<KeyCode>& Input::KeyPressed() {
    return S().keyPressed;
}
void Input::SetGestureHandler(std::function<void(PointerPhase, float, float)> pointer,
                              std::function<void(float, float, float, float)> wheel) {
    S().gestureHandler = std::move(pointer);
    S().wheelHandler = std::move(wheel);
}

void Input::TapKey(KeyCode key) {
    S().queue.emplace_back(KeyEvent{key, KeyEvent::Kind::Tap});
}

void Input::SetPointerHandler(std::function<void(float x, float y)> handler) {
    S().pointerHandler = std::move(handler);
}
// Both handlers are replaced together: leaving out keyHandler clears the one set before.
void Input::SetTextHandler(std::function<void(const std::string& text)> handler,
                           std::function<void(KeyCode key)> keyHandler) {
    S().textHandler = std::move(handler);
    S().textKeyHandler = std::move(keyHandler);
}

void Input::SetTextInputActive(bool active) {
    S().textInputActive = active;
}
bool Input::IsTextInputActive() {
    return S().textInputActive;
}

void Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    std::vector<KeyCode> wentDown;
    auto apply = [&s, &wentDown](KeyCode key, bool down) {
        const std::size_t i = Index(key);
        if (i >= kKeyCount)
            return;
        // Only a change from up to down counts as a press. A repeated Down for a held key sets no
        // edge and leaves a used key used.
        if (down && !s.held[i]) {
            s.down[i] = true;
            s.used[i] = false;
            wentDown.push_back(key);
        }
        if (!down && s.held[i]) {
            s.up[i] = true;
            s.used[i] = false;
        }
        s.held[i] = down;
    };
    // Releases come before the queue so that a key tapped in two frames running goes up and down
    // again in the second. Otherwise that tap would find the key held and be no press.
    for (KeyCode key : s.releaseNextFrame)
        apply(key, false);
    s.releaseNextFrame.clear();
    std::vector<Queued> queue = std::move(s.queue);
    s.queue.clear();  // Input queued by the handlers below waits for the next frame.
    for (const Queued& q : queue) {
        if (const auto* k = std::get_if<KeyEvent>(&q)) {
            // Read before apply changes it, so the text key handler hears fresh presses only: of
            // two taps of one key in the same queue, it hears the first.
            const bool wasHeld = s.held[Index(k->key)];
            apply(k->key, k->kind != KeyEvent::Kind::Up);
            if (k->kind == KeyEvent::Kind::Tap)
                s.releaseNextFrame.push_back(k->key);
            auto handler = s.textKeyHandler;
            if (handler && k->kind != KeyEvent::Kind::Up && !wasHeld)
                Guarded("text key", [&] { handler(k->key); });
        } else if (const auto* p = std::get_if<Press>(&q)) {
            auto handler = s.pointerHandler;  // A copy: the handler may replace itself.
            if (handler)
                Guarded("pointer press", [&] { handler(p->x, p->y); });
        } else if (const auto* t = std::get_if<std::string>(&q)) {
            auto handler = s.textHandler;
            if (handler)
                Guarded("text input", [&] { handler(*t); });
        } else if (const auto* g = std::get_if<Gesture>(&q)) {
            auto handler = s.gestureHandler;
            if (handler)
                Guarded("pointer gesture", [&] { handler(g->phase, g->x, g->y); });
        } else if (const auto* w = std::get_if<WheelTurn>(&q)) {
            auto handler = s.wheelHandler;
            if (handler)
                Guarded("pointer wheel", [&] { handler(w->x, w->y, w->nx, w->ny); });
        }
    }
    // Listeners run after the whole queue, so GetKey may already read false for a key that was
    // also released in it. A key used by a handler above is still raised; IsKeyUsed tells.
    for (KeyCode key : wentDown)
        s.keyPressed.Raise(key);
}

// Held keys are dropped without an up edge, and queued input is never dispatched.
void Input::Reset() {
    State& s = S();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.used.fill(false);
    s.queue.clear();
    s.releaseNextFrame.clear();
    s.textInputActive = false;
    s.keyPressed.Clear();  // Its listeners belonged to the objects a reset drops.
}

}  // namespace engine
