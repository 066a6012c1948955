// Input as the frame sees it: pointer presses at screen points (queued, dispatched to the UI layer's hit
// test at the start of the next frame), pointer gestures (down, move, up, wheel) for drags, keys by frame
// with an event when one goes down, and typed text for the focused text field.
#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"

namespace engine {

// Back is the Android back key (Escape in a window); the digits, arrows, Delete (Backspace or Delete) and
// Enter are a desktop keyboard's, for the game to bind (the keypad's digits, moving a selection, erasing,
// ending a text field's edit).
enum class KeyCode {
    Back,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Up,
    Down,
    Left,
    Right,
    Delete,
    Enter,
};
constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Enter) + 1;

// The digit 1..9 of a digit key, else 0.
constexpr int DigitOf(KeyCode key) {
    const int i = static_cast<int>(key) - static_cast<int>(KeyCode::Digit1);
    return i >= 0 && i < 9 ? i + 1 : 0;
}

enum class PointerPhase { Down, Move, Up };

class Input {
  public:
    // The frame's key state: down in the frame the key went down, held until it goes up, up in that frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // A control that acted on a key's press (a dialog's close control on the back key) takes it: GetKey and
    // GetKeyDown read false until the key goes up, so nothing under the control hears that press too.
    static void UseKey(KeyCode key);
    static bool IsKeyUsed(KeyCode key);

    // The window or the headless driver: queue device input for the next frame.
    static void PressPointer(float x, float y);  // Screen pixels, origin bottom left.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void TapKey(KeyCode key);  // Down in the next frame, up in the one after.
    static void TypeText(std::string text);
    // A window's mouse: the button going down, moving (held or not), going up, and wheel notches (up and
    // right positive) at the pointer. Screen pixels, origin bottom left.
    static void PointerEvent(PointerPhase phase, float x, float y);
    static void Wheel(float x, float y, float notchesX, float notchesY);

    // Raised in the frame a key goes down (after the frame's key state is set), through the guarded boundary.
    static Event<KeyCode>& KeyPressed();

    // The UI layer installs these: the hit test of pointer presses and the focused text field's input.
    // Without a handler, presses and text are dropped. The text handler's key handler hears the keys that
    // go down, in their order among the typed texts (so a Backspace typed between two letters takes the
    // first); KeyPressed still follows at the end of the frame.
    static void SetPointerHandler(std::function<void(float x, float y)> handler);
    static void SetTextHandler(std::function<void(const std::string& text)> handler,
                               std::function<void(KeyCode key)> keyHandler = {});

    // A text field taking typing asks for the device's text input (a window starts SDL's text input, a
    // phone would show its keyboard); the window reads it after every frame.
    static void SetTextInputActive(bool active);
    static bool IsTextInputActive();
    // The gestures (taps, drags, the wheel) of PointerEvent and Wheel; without one, they are dropped.
    static void SetGestureHandler(std::function<void(PointerPhase phase, float x, float y)> pointer,
                                  std::function<void(float x, float y, float nx, float ny)> wheel);

    // Application::Frame, at the start of the frame: applies the queued input and dispatches presses
    // and text through the guarded boundary.
    static void BeginFrame();
    static void Reset();  // Application::Reset (handlers stay; text input ends).
};

}  // namespace engine
