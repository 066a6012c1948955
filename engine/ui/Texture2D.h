// Pixels a sprite is cut from: width × height colours, row by row from the bottom row up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {

class Texture2D {
  public:
    Texture2D(int width, int height);  // Every pixel clear (transparent black); negative sizes count as 0.

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Pixels outside the texture read as clear and are not written.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    const std::vector<Color>& GetPixels() const { return pixels_; }
    // Takes exactly Width() × Height() colours; false (nothing changed) for any other count.
    bool SetPixels(std::vector<Color> pixels);

    // Replaces size and pixels by the picture the bytes hold (PNG, JPEG, GIF or WEBP); false, with the
    // texture unchanged and the reason in *error when given, for bytes that do not decode.
    bool LoadImage(std::string_view bytes, std::string* error = nullptr);

    // Marks the pixels as changed: the renderer uploads them again when it next draws the texture.
    void Apply() { ++applyCount_; }
    int ApplyCount() const { return applyCount_; }

  private:
    std::size_t IndexOf(int x, int y) const;

    int width_;
    int height_;
    std::vector<Color> pixels_;
    int applyCount_ = 0;
};

}  // namespace engine
