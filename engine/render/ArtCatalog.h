// The game's own pictures: PNGs rendered at build time from the SVG sources in data/art, with a manifest
// (sprites.txt: resource path, width, height and the sliced border left, bottom, right, top per line).
// Loading registers each as a sprite under its resource path ("Sprites/board/cell"), named by that path,
// so that a renderer finds its PNG again; headless runs register them too, so that the game sees the same
// sprites with or without a window.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine {

class ArtCatalog {
  public:
    // Registers the sprites of the folder's manifest; returns how many (0, with a log line, when the
    // manifest is missing). Malformed lines are logged and skipped.
    static std::size_t Load(const std::filesystem::path& folder);
    // The folder last loaded (empty before), and the PNG of a sprite named by its resource path.
    static const std::filesystem::path& Folder();
    static std::filesystem::path PictureFile(std::string_view spritePath);
};

}  // namespace engine
