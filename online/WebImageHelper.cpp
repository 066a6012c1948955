// Copying the packaged images into the image cache.
#include "online/WebImageHelper.h"

#include <string>
#include <system_error>
#include <vector>

#include "core/Tavrin.h"
#include "platform/Files.h"

std::filesystem::path WebImageHelper::CacheFolder() {
    return platform::DataFolder::Resolve(CACHE_FOLDER);
}

engine::Routine WebImageHelper::EnsureBundledFilesReady() {
    const std::filesystem::path source = platform::ResourceFolder::Resolve(BUNDLED_FOLDER);
    std::error_code error;
    if (!std::filesystem::is_directory(source, error))
        co_return;  // Nothing packaged.
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(source, error)) {
        if (entry.is_regular_file(error))
            names.push_back(entry.path().filename());
    }
    const std::filesystem::path cache = CacheFolder();
    std::filesystem::create_directories(cache, error);
    for (const auto& name : names) {
        if (std::filesystem::exists(cache / name, error))
            continue;
        const auto bytes = platform::Files::ReadAll(source / name);
        std::string why;
        if (!bytes) {
            Tavrin::LogW("WebImageHelper", "Error copiando " + name.string() + ": unreadable");
        } else if (!platform::Files::AtomicWrite(cache / name, *bytes, &why)) {
            Tavrin::LogW("WebImageHelper", "Error guardando " + name.string() + ": " + why);
        }
        co_await engine::NextFrame();
    }
}
