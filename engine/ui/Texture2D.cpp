// Pixels a sprite is cut from.
#include "engine/ui/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "engine/ui/ImageDecoder.h"

namespace engine {

// Holds a grid of colours in one array, with coordinates checked on single-pixel access and the
// whole array replaced only by data of the right count or a picture that decoded. The width,
// height and array length stay in step: the constructor and LoadImage set all three, while
// SetPixels accepts just the current count.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color::Clear()) {}

// Checks no bounds; callers test x and y first. In a texture 4 wide, (1, 2) is index 2 * 4 + 1 =
// 9.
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

bool Texture2D::LoadImage(std::string_view bytes, std::string* error) {
    std::optional<ImageDecoder::Pixels> decoded = ImageDecoder::Decode(bytes, error);
    if (!decoded)
        return false;
    const int w = decoded->width, h = decoded->height;
    std::vector<Color> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    constexpr float kScale = 1.0f / 255.0f;
    // With h = 3, y = 0 reads decoded row 2 and y = 2 reads row 0.
    for (int y = 0; y < h; ++y) {
        // The decoder gives the top row first; the texture keeps the bottom row first.
        const std::uint8_t* src = decoded->rgba.data() + static_cast<std::size_t>(h - 1 - y) * w * 4;
        Color* dst = pixels.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x, src += 4)
            dst[x] = Color(src[0] * kScale, src[1] * kScale, src[2] * kScale, src[3] * kScale);
    }
    // The apply count is left alone, so the caller marks the new pixels with Apply, as
    // TextureCache::Load does.
    width_ = w;
    height_ = h;
    pixels_ = std::move(pixels);
    return true;
}

}  // namespace engine
