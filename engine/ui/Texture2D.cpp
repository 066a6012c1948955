// Pixels a sprite is cut from.
#include "engine/ui/Texture2D.h"

#include <algorithm>
#include <utility>

namespace engine {

Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color::Clear()) {}

std::size_t Texture2D::IndexOf(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Color::Clear();
    return pixels_[IndexOf(x, y)];
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[IndexOf(x, y)] = color;
}

bool Texture2D::SetPixels(std::vector<Color> pixels) {
    if (pixels.size() != pixels_.size())
        return false;
    pixels_ = std::move(pixels);
    return true;
}

}  // namespace engine
