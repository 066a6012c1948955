// The resource registry: maps from path to sprite and to template.
#include "engine/ui/Resources.h"

#include <map>

namespace engine {
namespace {

// Holds sprites and templates in two process-wide maps that registration fills or overwrites and
// lookups copy from. Each map is built on first use, so static objects in other source files can
// register before main. The transparent comparator lets a lookup take a string_view without
// building a string.
std::map<std::string, Sprite, std::less<>>& Sprites() {
    static std::map<std::string, Sprite, std::less<>> sprites;
    return sprites;
}

std::map<std::string, Template, std::less<>>& Templates() {
    static std::map<std::string, Template, std::less<>> templates;
    return templates;
}

}  // namespace

void Resources::RegisterSprite(std::string path, Sprite sprite) {
    Sprites()[std::move(path)] = std::move(sprite);
}

Sprite Resources::RegisterSprite(std::string path, float width, float height) {
    // "Sprites/General/star" gives the name "star"; a path without a slash is used whole. The path
    // is moved away only after this.
    const std::size_t slash = path.rfind('/');
    Sprite sprite = Sprite::Create(slash == std::string::npos ? path : path.substr(slash + 1), width, height);
    RegisterSprite(std::move(path), sprite);
    return sprite;
}

namespace {
std::uint64_t gSpriteLoads = 0;  // Main thread only, like the sprites.
}  // namespace

std::uint64_t Resources::SpriteLoadCount() {
    return gSpriteLoads;
}

Sprite Resources::LoadSprite(std::string_view path) {
    // Counted before the lookup, so misses count too; Clear does not reset it.
    ++gSpriteLoads;
    const auto it = Sprites().find(path);
    return it != Sprites().end() ? it->second : Sprite();
}

bool Resources::HasSprite(std::string_view path) {
    return Sprites().find(path) != Sprites().end();
}

std::size_t Resources::SpriteCount() {
    return Sprites().size();
}

void Resources::RegisterTemplate(std::string path, Template prefab) {
    Templates()[std::move(path)] = std::move(prefab);
}

Template Resources::LoadTemplate(std::string_view path) {
    const auto it = Templates().find(path);
    return it != Templates().end() ? it->second : Template();
}

void Resources::Clear() {
    Sprites().clear();
    Templates().clear();
}

}  // namespace engine
