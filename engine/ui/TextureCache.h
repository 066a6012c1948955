// Decoded pictures of files, shared while something shows them: a picture that an image still holds is
// handed out again without reading or decoding its file, as long as the file has the same size and time
// of change. Nothing keeps a texture alive here; the last sprite that drops it frees it. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/Texture2D.h"

namespace engine {

class TextureCache {
  public:
    // The file's picture: the one in memory when it is still shown and the file unchanged, else the file
    // read and decoded now. Null, with the reason in *error (when given), when it cannot be read or decoded.
    static std::shared_ptr<const Texture2D> Load(const std::filesystem::path& path,
                                                 std::string* error = nullptr);
    static void Forget(const std::filesystem::path& path);  // The file was deleted or is being replaced.

    static std::size_t LiveCount();    // Pictures in memory that something still shows.
    static std::size_t DecodeCount();  // Files read and decoded since the start (or the last Clear).
    static void Clear();
};

}  // namespace engine
