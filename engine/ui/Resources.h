// The app's packaged resources by path ("Sprites/General/star", "Prefabs/SFXManager"): a registry that the
// art loader, the game's templates (or a test) fill, and lookups that answer an empty sprite or template for
// a path nothing was registered under.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Template.h"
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
    static std::uint64_t SpriteLoadCount();  // LoadSprite calls so far in this process; for the benchmarks.

    // Templates (what a prefab is) by path; registered by static objects of the game at start-up.
    static void RegisterTemplate(std::string path, Template prefab);
    static Template LoadTemplate(std::string_view path);  // Empty when none was registered.

    static void Clear();  // Tests: sprites and templates.
};

}  // namespace engine
