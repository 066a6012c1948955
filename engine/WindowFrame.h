// Where the phone's screen lies in a desktop window of any shape: the portrait reference layout
// (1080 x 1920) fitted whole inside the window's pixels and centred, so a wide or short window shows the
// same screen smaller, never cut off or stretched. The engine's screen is that frame; the window's pointer
// is mapped into it.
#pragma once

namespace engine {

class WindowFrame {
  public:
    // In the window's pixels, from its top left corner.
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };

    // The frame inside a window of that many pixels (a window of no size gives a frame of 1 x 1).
    static Rect Fit(int windowWidth, int windowHeight);
    // A window pixel (from the top left) as a point of the engine's screen (from the frame's bottom left).
    // Points outside the frame map outside the screen, where nothing is hit.
    static void ToScreen(const Rect& frame, float windowX, float windowY, float* screenX, float* screenY);
};

}  // namespace engine
