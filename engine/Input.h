// Input as the frame sees it: pointer presses at screen points (queued, dispatched to the UI layer's hit
// test at the start of the next frame), the back key by frame, and typed text for the focused text field.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class KeyCode { Back };  // The Android back key; Escape and Backspace in a window.

class Input {
  public:
    // The frame's key state: down in the frame the key went down, held until it goes up, up in that frame.
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The window or the headless driver: queue device input for the next frame.
    static void PressPointer(float x, float y);  // Screen pixels, origin bottom left.
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void TapKey(KeyCode key);  // Down in the next frame, up in the one after.
    static void TypeText(std::string text);

    // The UI layer installs these: the hit test of pointer presses and the focused text field's input.
    // Without a handler, presses and text are dropped.
    static void SetPointerHandler(std::function<void(float x, float y)> handler);
    static void SetTextHandler(std::function<void(const std::string& text)> handler);

    // Application::Frame, at the start of the frame: applies the queued input and dispatches presses
    // and text through the guarded boundary.
    static void BeginFrame();
    static void Reset();  // Application::Reset (handlers stay).
};

}  // namespace engine
