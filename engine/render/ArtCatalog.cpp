// The art catalogue: reads the manifest and registers its sprites.
#include "engine/render/ArtCatalog.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/ui/Resources.h"
#include "engine/ui/Sprite.h"
#include "platform/Log.h"

namespace engine {
namespace {
std::filesystem::path& LoadedFolder() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::size_t ArtCatalog::Load(const std::filesystem::path& folder) {
    LoadedFolder() = folder;
    std::ifstream in(folder / "sprites.txt");
    if (!in) {
        platform::Log::Write(platform::LogLevel::Warning, "Art: no sprite manifest in '" + folder.string() +
                                                              "'; pictures show as placeholders");
        return 0;
    }
    std::size_t count = 0;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string path;
        float w = 0, h = 0;
        SpriteBorder border;
        if (!(fields >> path >> w >> h >> border.left >> border.bottom >> border.right >> border.top) ||
            w <= 0 || h <= 0) {
            platform::Log::Write(
                platform::LogLevel::Error,
                "Art: sprites.txt line " + std::to_string(number) + " is malformed: " + line);
            continue;
        }
        Resources::RegisterSprite(path, Sprite::Create(path, w, h, border));
        ++count;
    }
    return count;
}

const std::filesystem::path& ArtCatalog::Folder() {
    return LoadedFolder();
}

std::filesystem::path ArtCatalog::PictureFile(std::string_view spritePath) {
    return LoadedFolder() / (std::string(spritePath) + ".png");
}

}  // namespace engine
