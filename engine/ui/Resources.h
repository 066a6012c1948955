// The app's packaged resources by path ("Sprites/General/star"): a registry that the art loader (or a test)
// fills, and lookups that answer an empty sprite for a path nothing was registered under.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace engine {

class Resources {
  public:
    // Registers (or replaces) the sprite under path. Main thread, usually at start-up.
    static void RegisterSprite(std::string path, Sprite sprite);
    // Shorthand: a new sprite named after the last segment of the path.
    static Sprite RegisterSprite(std::string path, float width, float height);
    // The sprite registered under path, or an empty sprite.
    static Sprite LoadSprite(std::string_view path);
    static bool HasSprite(std::string_view path);
    static std::size_t SpriteCount();
    static void Clear();  // Tests.
};

}  // namespace engine
