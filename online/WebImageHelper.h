// The server images' local cache: the images packaged with the app are copied into the cache folder on
// first start, one file a frame, so the screens find them without a download.
#pragma once

#include <filesystem>

#include "engine/Routine.h"

class WebImageHelper {
  public:
    WebImageHelper() = delete;

    static constexpr const char* CACHE_FOLDER = "image_cache";  // Under the data folder.
    static constexpr const char* BUNDLED_FOLDER = "cache";      // Under the packaged files.

    // A timed sequence: copies each packaged image the cache lacks; failures only log a warning.
    static engine::Routine EnsureBundledFilesReady();
    static std::filesystem::path CacheFolder();
};
