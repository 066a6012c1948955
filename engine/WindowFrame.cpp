// The portrait frame of a window: the reference layout's shape, as large as fits, centred.
#include "engine/WindowFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/CanvasScaler.h"

namespace engine {

WindowFrame::Rect WindowFrame::Fit(int windowWidth, int windowHeight) {
    const int w = std::max(1, windowWidth);
    const int h = std::max(1, windowHeight);
    const double refW = CanvasScaler::kReferenceResolution.x;
    const double refH = CanvasScaler::kReferenceResolution.y;
    Rect frame;
    // Compared as products, so a window of exactly the reference shape fills whole.
    if (static_cast<double>(w) * refH > static_cast<double>(h) * refW) {
        frame.height = h;
        frame.width = std::clamp(static_cast<int>(std::lround(h * refW / refH)), 1, w);
    } else {
        frame.width = w;
        frame.height = std::clamp(static_cast<int>(std::lround(w * refH / refW)), 1, h);
    }
    frame.x = (w - frame.width) / 2;
    frame.y = (h - frame.height) / 2;
    return frame;
}

void WindowFrame::ToScreen(const Rect& frame, float windowX, float windowY, float* screenX, float* screenY) {
    *screenX = windowX - static_cast<float>(frame.x);
    *screenY = static_cast<float>(frame.y + frame.height) - windowY;
}

}  // namespace engine
