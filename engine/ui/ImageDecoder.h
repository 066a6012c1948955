// Decodes the bytes of a PNG, JPEG, GIF or WEBP file into 8-bit RGBA pixels, without any window or
// renderer (libpng, libjpeg-turbo, giflib, libwebp). The format is told by the bytes, not by a file name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ImageDecoder {
  public:
    enum class Format { Unknown, Png, Jpeg, Gif, Webp };

    // Pixels row by row from the top row down, four bytes (R, G, B, A) each.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    // Pictures larger than this on a side, or in all, are refused before any pixel memory is taken, so a
    // tiny file that claims a huge size cannot exhaust memory.
    static constexpr int MAX_SIDE = 16384;
    static constexpr std::int64_t MAX_PIXELS = 32 * 1024 * 1024;

    static Format DetectFormat(std::string_view bytes);

    // The picture's pixels, or nullopt with the reason in *error (when given). A GIF gives its first frame.
    static std::optional<Pixels> Decode(std::string_view bytes, std::string* error = nullptr);
};

}  // namespace engine
